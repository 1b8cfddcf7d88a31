#include "platform/Application.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/AnsiText.h"
#include "platform/TimerHost.h"
#include "platform/WindowInput.h"

TApplication* Application = nullptr;

namespace {

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

std::unique_ptr<QApplication> g_qt;
bool g_terminated = false;

std::vector<std::function<void()>>& EndHandlers()
{
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

// A window freed after the toolkit is gone (from the destructor of a global,
// after main has returned) crashes the exit, and whatever would have been
// freed after it, the settings among it, never is.
void FreeEveryWindow()
{
    auto& handlers = EndHandlers();
    while (!handlers.empty()) {
        std::function<void()> release = std::move(handlers.back());
        handlers.pop_back();
        release();
    }
    // Windows released with deferred freeing, and whatever they took with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window may take others with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
    WatchWindowInput();
    g_terminated = false;
    Application = this;
    AttachTimersToLoop();
}

void AtApplicationEnd(std::function<void()> release)
{
    EndHandlers().push_back(std::move(release));
}

TApplication::~TApplication()
{
    FreeEveryWindow();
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
