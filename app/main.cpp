// Program entry; the shell's start-up grows here.
#include "platform/Application.h"

int main(int argc, char** argv)
{
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);
    return application.Run();
}
