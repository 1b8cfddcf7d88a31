#include "platform/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

#include <cstdio>
#include <deque>

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"
#include "platform/ScriptedBox.h"
#include "platform/WinControl.h"
#include "platform/WindowFrame.h"

namespace {

struct Script {
    bool Active = false;
    std::deque<int> Answers;
    std::vector<MessageBoxScript::Shown> Log;
    int NestedLoopMs = 20;
};

Script& TheScript()
{
    static Script script;
    return script;
}

struct ButtonSpec {
    QMessageBox::StandardButton Button;
    int Id;
};

std::vector<ButtonSpec> ButtonsOf(unsigned flags)
{
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// As on the original platform, Esc and the close button answer only a box
// that has Cancel (or only OK); a Yes/No question must be answered.
class ModalBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool Escapable = true;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!Escapable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!Escapable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// As on the original platform, a box is at least as wide as its caption
// needs: the caption in the title font (taken as the box's font in bold) and
// room for the window icon and three buttons on each side of it, since a
// window manager may centre the title between them. A button is as wide as
// the title bar is high, which the window manager tells when it can.
void WidenToCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics title(font);
    int button = title.height() + title.height() / 2;
    TFrameMargins frame;
    if (ExpectedFrame(&box, true, frame))
        button = std::max(button, frame.Top);
    const int width = std::min(title.horizontalAdvance(box.windowTitle()) + 2 * 3 * button, GetWorkArea().Width());
    const QMargins margins = grid->contentsMargins();
    // A row of its own under the rest, as wide as the box must be.
    grid->addItem(new QSpacerItem(std::max(0, width - margins.left() - margins.right()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

int RealBox(TWinControl* owner, const char* text, const char* title, unsigned flags)
{
    const std::vector<ButtonSpec> buttons = ButtonsOf(flags);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(title ? title : "").c_str(), AnsiToUtf8(text ? text : "").c_str());
        return buttons.front().Id;
    }
    ModalBox box(IconOf(flags), AnsiToQString(title), AnsiToQString(text), QMessageBox::NoButton,
                 OwnerWindowOf(owner));
    box.setTextFormat(Qt::PlainText);  // a "<" in a file name must not turn it into markup
    std::vector<QAbstractButton*> made;
    for (const ButtonSpec& button : buttons)
        made.push_back(box.addButton(button.Button));
    size_t defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex >= made.size())
        defaultIndex = 0;
    if (auto* push = qobject_cast<QPushButton*>(made[defaultIndex]))
        box.setDefaultButton(push);

    int cancelId = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].Id == IDCANCEL) {
            box.setEscapeButton(made[i]);
            cancelId = IDCANCEL;
        }
    }
    if (buttons.size() == 1)
        box.setEscapeButton(made[0]);
    else if (cancelId == 0)
        box.Escapable = false;

    WidenToCaption(box);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < made.size(); ++i)
        if (made[i] == clicked)
            return buttons[i].Id;
    // Closed without a button: what Esc would have given.
    return cancelId ? cancelId : buttons.front().Id;
}

}  // namespace

void LogScriptedBox(TWinControl* owner, const char* text, const char* title, unsigned flags)
{
    TheScript().Log.push_back({text ? text : "", title ? title : "", flags, owner});
}

int MessageBox(TWinControl* owner, const char* text, const char* title, unsigned flags)
{
    Script& script = TheScript();
    if (!script.Active)
        return RealBox(owner, text, title, flags);

    LogScriptedBox(owner, text, title, flags);
    int answer = ButtonsOf(flags).front().Id;
    if (!script.Answers.empty()) {
        answer = script.Answers.front();
        script.Answers.pop_front();
    }
    RunScriptedModalPause(script.NestedLoopMs);
    return answer;
}

void RunScriptedModalPause(int ms)
{
    if (!QCoreApplication::instance() || ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace MessageBoxScript {

void Begin()
{
    Script& script = TheScript();
    script.Active = true;
    script.Answers.clear();
    script.Log.clear();
}

void End()
{
    TheScript().Active = false;
}

bool Active()
{
    return TheScript().Active;
}

void PushAnswer(int id)
{
    TheScript().Answers.push_back(id);
}

void SetNestedLoopMs(int ms)
{
    TheScript().NestedLoopMs = ms;
}

const std::vector<Shown>& Log()
{
    return TheScript().Log;
}

}  // namespace MessageBoxScript
