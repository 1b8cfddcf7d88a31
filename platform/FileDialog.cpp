#include "platform/FileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/ScriptedBox.h"
#include "platform/WinControl.h"

namespace {

struct Script {
    bool Active = false;
    std::deque<std::optional<std::string>> Answers;  // nullopt: cancel
    std::vector<FileDialogScript::Shown> Log;
};

Script& TheScript()
{
    static Script script;
    return script;
}

std::vector<std::string> SplitBars(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

QString FromFileSystem(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

std::string ToFileSystem(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Patterns within one filter pair are separated by ';'.
std::vector<std::string> SplitPatterns(const std::string& text)
{
    std::vector<std::string> patterns;
    size_t start = 0;
    for (;;) {
        size_t semicolon = text.find(';', start);
        std::string one = Trimmed(text.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        while (!one.empty() && one.front() == ' ')
            one.erase(0, 1);
        if (!one.empty())
            patterns.push_back(one);
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    return patterns;
}

}  // namespace

std::string UserDocumentsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return ToFileSystem(documents);
    return ToFileSystem(QDir::homePath());
}

std::string ToolkitFilter(const std::string& filter)
{
    if (filter.empty())
        return std::string();
    const std::vector<std::string> parts = SplitBars(filter);
    std::string result;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        // The description's own pattern list is replaced by the real one.
        size_t open = description.rfind('(');
        if (open != std::string::npos && description.back() == ')')
            description = Trimmed(description.substr(0, open));
        std::string patterns;
        for (const std::string& pattern : SplitPatterns(parts[i + 1])) {
            if (!patterns.empty())
                patterns += ' ';
            // "*.*" means every file, extension or not.
            patterns += pattern == "*.*" ? "*" : pattern;
        }
        if (!result.empty())
            result += ";;";
        result += description + " (" + patterns + ")";
    }
    return result;
}

TFileDialog::TFileDialog(Kind kind, TWinControl* owner) : m_kind(kind), m_owner(owner) {}

std::string TFileDialog::WithDefaultExt(const std::string& chosen) const
{
    if (DefaultExt.empty() || chosen.empty())
        return chosen;
    size_t slash = chosen.rfind('/');
    std::string name = chosen.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name.find('.', 1) != std::string::npos)
        return chosen;
    // An existing file of the bare name is what the user picked.
    if (m_kind == dkOpen && Exists(chosen))
        return chosen;
    return chosen + "." + DefaultExt;
}

bool TFileDialog::Execute()
{
    Script& script = TheScript();
    if (script.Active || MessageBoxScript::Active()) {
        script.Log.push_back({m_kind, DefaultExt, Filter, FileName, InitialDir, Options, m_owner});
        std::optional<std::string> answer;
        if (!script.Answers.empty()) {
            answer = script.Answers.front();
            script.Answers.pop_front();
        }
        RunScriptedModalPause(20);
        if (!answer)
            return false;
        FileName = WithDefaultExt(*answer);
        return true;
    }

    QFileDialog dialog(OwnerWindowOf(m_owner));
    if (!Title.empty())
        dialog.setWindowTitle(AnsiToQString(Title));
    dialog.setAcceptMode(m_kind == dkSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(m_kind == dkSave || !(Options & ofFileMustExist) ? QFileDialog::AnyFile
                                                                         : QFileDialog::ExistingFile);
    if (m_kind == dkSave && !(Options & ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = AnsiToQString(ToolkitFilter(Filter)).split(";;", Qt::SkipEmptyParts);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!DefaultExt.empty())
        dialog.setDefaultSuffix(AnsiToQString(DefaultExt));
    dialog.setDirectory(FromFileSystem(IsFolder(InitialDir) ? InitialDir : UserDocumentsFolder()));
    if (!FileName.empty())
        dialog.selectFile(FromFileSystem(FileName));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    FileName = WithDefaultExt(ToFileSystem(chosen.first()));
    return true;
}

namespace FileDialogScript {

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

void PushChoice(const std::string& path)
{
    TheScript().Answers.emplace_back(path);
}

void PushCancel()
{
    TheScript().Answers.emplace_back(std::nullopt);
}

const std::vector<Shown>& Log()
{
    return TheScript().Log;
}

}  // namespace FileDialogScript
