// Program entry; the shell's start-up grows here.
#include "platform/Application.h"
#include "platform/Form.h"

int main(int argc, char** argv)
{
    SetCommandLineArguments(argc, argv);
    TApplication application(argc, argv);

    TForm mainForm;
    application.MainForm = &mainForm;
    mainForm.SetCaption("Mavrel");
    mainForm.SetBounds(mainForm.Left(), mainForm.Top(), 800, 600);
    mainForm.Show();

    int exitCode = application.Run();
    application.MainForm = nullptr;
    return exitCode;
}
