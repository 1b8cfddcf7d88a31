/*
 * Writes the error to stderr first, then shows it in a box unless one was reported already, and
 * ends the process. A script turns the box into a log entry, and without an Application or a
 * script there is no box.
 */
#include "platform/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/ScriptedBox.h"

namespace {

bool g_boxScripted = false;

std::string ExeFileName()
{
    std::string path = Application ? Application->ExeName() : std::string();
    if (path.empty() && !CommandLineArguments().empty())
        path = CommandLineArguments().front();
    // Either separator counts, and a bare name passes unchanged: /opt/a/run gives run.
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void FatalAppError(const char* text)
{
    static bool reported = false;
    const char* message = text ? text : "";
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    // A second fatal error from inside the first box's loop only ends the process.
    if (!reported) {
        reported = true;
        std::string title = ExeFileName();
        if (g_boxScripted || MessageBoxScript::Active())
            LogScriptedBox(nullptr, message, title.c_str(), MB_OK | MB_ICONERROR);
        else if (Application)
            MessageBox(nullptr, message, title.c_str(), MB_OK | MB_ICONERROR);
    }
    // _Exit does not flush the standard streams, so buffered output would be lost without this.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(3);
}

void SetFatalBoxScripted(bool scripted)
{
    g_boxScripted = scripted;
}
