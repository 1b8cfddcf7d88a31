#include "platform/HelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/AnsiText.h"
#include "platform/MessageBox.h"

namespace {

struct Script {
    bool Active = false;
    bool Succeeds = true;
    std::vector<std::string> Opened;
};

Script& TheScript()
{
    static Script script;
    return script;
}

bool OpenWithDesktop(const std::string& path)
{
    Script& script = TheScript();
    if (script.Active) {
        script.Opened.push_back(path);
        return script.Succeeds;
    }
    // A file URL, never a command line: the name cannot turn into arguments.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(AnsiToQString(path)));
}

std::string ContextLine(int context)
{
    return context ? "\n\nHelp context: " + std::to_string(context) : std::string();
}

}  // namespace

THelpOutcome ShowHelpFile(TWinControl* owner, const std::string& path, int context, const std::string& title)
{
    if (!QFileInfo(AnsiToQString(path)).isFile()) {
        const std::string text = "The help file was not found:\n" + path + ContextLine(context);
        MessageBox(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
        return hoMissing;
    }
    if (!OpenWithDesktop(path)) {
        const std::string text = "The help file could not be opened:\n" + path +
                                 "\n\nNo program on this desktop opens this kind of file." + ContextLine(context);
        MessageBox(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
        return hoNotOpened;
    }
    return hoOpened;
}

namespace HelpViewerScript {

void Begin()
{
    Script& script = TheScript();
    script.Active = true;
    script.Succeeds = true;
    script.Opened.clear();
}

void End()
{
    TheScript().Active = false;
}

void SetOpenSucceeds(bool succeeds)
{
    TheScript().Succeeds = succeeds;
}

const std::vector<std::string>& Opened()
{
    return TheScript().Opened;
}

}  // namespace HelpViewerScript
