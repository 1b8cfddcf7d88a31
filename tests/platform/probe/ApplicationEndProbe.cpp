// Leaves windows and end handlers behind when its application object goes,
// and prints what happened to them, one line each, in order.
#include <QCoreApplication>
#include <QWidget>

#include <cstdio>
#include <string>

#include "platform/Application.h"

namespace {

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

const char* ApplicationState()
{
    return QCoreApplication::instance() ? "while the application lives" : "after the application is gone";
}

// A window nobody frees; its destructor tells when it ran.
class LeftWindow : public QWidget {
public:
    LeftWindow(const char* name, QWidget* parent = nullptr) : QWidget(parent), m_name(name) {}
    ~LeftWindow() override { Say(std::string("freed ") + m_name + " " + ApplicationState()); }

private:
    const char* m_name;
};

}  // namespace

int main(int argc, char** argv)
{
    {
        TApplication application(argc, argv);
        (new LeftWindow("shown window"))->show();
        new LeftWindow("hidden window");
        auto* owner = new LeftWindow("owner window");
        new LeftWindow("child window", owner);
        AtApplicationEnd([] { Say(std::string("first handler ran ") + ApplicationState()); });
        AtApplicationEnd([] { Say(std::string("second handler ran ") + ApplicationState()); });
        application.ProcessMessages();
        // Its freeing asked for, but no loop runs after.
        (new LeftWindow("deferred window"))->deleteLater();
        Say("application ends");
    }
    Say("main returns");
    return 0;
}
