// Program entry: one instance, one main window, one message loop.
#include <exception>

#include "app/TForm1.h"
#include "environ/indEnviron.h"
#include "app/indMain.h"
#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/FileSizeSignal.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    // A second instance ends at once: no window, no message, no settings.
    if (!Environ.IsFirstInstance())
        return 0;

    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);
    try {
        TForm1 form(&MainCtl);
        application.MainForm = &form;
        application.Run();
        application.MainForm = nullptr;
    } catch (const std::exception& error) {
        // Shown, then the global objects still go down in order and the settings are saved.
        MessageBox(nullptr, error.what(), GTex.GetText("GI_Sys_AppTitle").c_str(), MB_OK | MB_ICONERROR);
    }
    return 0;
}
