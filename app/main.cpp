// Program entry; the shell's start-up grows here.
#include "app/environ/indEnviron.h"
#include "core/Globals.h"
#include "platform/Application.h"
#include "platform/Form.h"

int main(int argc, char** argv)
{
    // A second instance ends at once: no window, no message, no settings.
    if (!Environ.IsFirstInstance())
        return 0;

    SetCommandLineArguments(argc, argv);
    AttachBuiltinTexts();
    TApplication application(argc, argv);
    application.Title = GTex.GetText("GI_Sys_AppTitle");

    TForm mainForm;
    application.MainForm = &mainForm;
    mainForm.SetCaption(application.Title);
    mainForm.SetBounds(mainForm.Left(), mainForm.Top(), Environ.Width, Environ.Height);
    mainForm.Show();

    int exitCode = application.Run();
    application.MainForm = nullptr;
    return exitCode;
}
