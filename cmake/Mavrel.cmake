# mavrel_library(NAME [DEPS ...]): one static library from the .cpp files of the
# calling folder (an interface library while the folder holds none yet).
function(mavrel_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# mavrel_test_folder(LABEL [DEPS ...]): one GoogleTest executable from the .cpp
# files of the calling test folder, each test registered with ctest under LABEL.
function(mavrel_test_folder label)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target ${label}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE mavrel_testmain ${ARG_DEPS} GTest::gtest Qt6::Test)
    # Tests never see the user's display, settings or lock, however ctest is
    # run: the environment goes in through the launcher, which test discovery
    # uses too.
    set(home ${CMAKE_BINARY_DIR}/test-home)
    file(MAKE_DIRECTORY ${home}/config ${home}/runtime)
    file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
        "/usr/bin/env;QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/runtime")
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${label}
        TEST_PREFIX "${label}.")
endfunction()

# mavrel_fuzz_target(NAME SOURCES ... [DEPS ...]): a libFuzzer executable, only
# in a clang build with MAVREL_FUZZ (tools/fuzz.sh makes one). The code under
# test is listed among the sources so that it carries the fuzzer's coverage
# instrumentation.
function(mavrel_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT MAVREL_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
