#include "platform/Application.h"

#include <QApplication>

#include <memory>

#include "platform/AnsiText.h"
#include "platform/TimerHost.h"

TApplication* Application = nullptr;

namespace {

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

std::unique_ptr<QApplication> g_qt;
bool g_terminated = false;

}  // namespace

const std::vector<std::string>& CommandLineArguments()
{
    return Arguments();
}

void SetCommandLineArguments(int argc, char** argv)
{
    auto& arguments = Arguments();
    arguments.clear();
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
}

TApplication::TApplication(int& argc, char** argv)
{
    if (Arguments().empty())
        SetCommandLineArguments(argc, argv);
    g_qt = std::make_unique<QApplication>(argc, argv);
    // The program ends when its main form closes, not when some window does.
    QApplication::setQuitOnLastWindowClosed(false);
    g_terminated = false;
    Application = this;
    AttachTimersToLoop();
}

TApplication::~TApplication()
{
    DetachTimersFromLoop();
    Application = nullptr;
    g_qt.reset();
}

std::string TApplication::ExeName() const
{
    QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty() && !Arguments().empty())
        return Arguments().front();
    return QStringToAnsi(path);
}

int TApplication::Run()
{
    if (g_terminated)
        return 0;
    QApplication::exec();
    g_terminated = true;
    return 0;
}

void TApplication::Terminate()
{
    g_terminated = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
