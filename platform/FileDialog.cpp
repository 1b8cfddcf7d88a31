/*
 * Asks for one file name, through a Qt dialog or from scripted answers, and changes FileName only
 * on success. Both ways end alike: WithDefaultExt completes the name, Refuses tests it against the
 * disk, and a refusal shows a box and asks again. Qt's own widgets are checked inside accept,
 * before the dialog closes, while a native dialog is checked after exec returns. Paths go through
 * the file system encoding, but the title, filter and suffix go through the ANSI conversion, so
 * the two must not be mixed. The script's state is shared between dialogs.
 */
#include "platform/FileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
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

// Empty parts are kept, since the caller pairs parts by position: "a||b" gives "a", "" and "b",
// and an empty text gives one empty part.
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
    // The error_code overload reports failure as false instead of throwing, so an unreachable path
    // counts as no folder.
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
        // Blanks around a pattern are dropped and empty patterns skipped: "*.a; *.b;" gives "*.a"
        // and "*.b".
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

std::string NamePart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file this user may not write, as the save will meet it: the effective
// rights count, so root may write a file without write bits.
bool IsReadOnlyFile(const std::string& path)
{
    struct stat info {};
    // A name that does not exist yet fails the stat and so is not read-only, which lets a save
    // create it. Folders are left out as well.
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

const char ReadOnlyTail[] = " is read-only.\nPlease choose another name.";

// The toolkit's own save dialog, which refuses a name that the caller does
// not take and stays open for another.
class RefusingFileDialog : public QFileDialog {
public:
    RefusingFileDialog(QWidget* parent, std::function<bool(const std::string&)> refuses)
        : QFileDialog(parent), Refuses(std::move(refuses))
    {
    }

    void accept() override
    {
        // A native dialog has closed already: its answer is looked at after it.
        const bool ownWidgets = findChild<QDialogButtonBox*>() != nullptr;
        const QStringList files = selectedFiles();
        // Returning without the base accept is what keeps the dialog open with the user's folder
        // and name still in place.
        if (ownWidgets && !files.isEmpty() && Refuses(ToFileSystem(files.first()))) {
            RefuseBox(this, files.first());
            return;
        }
        QFileDialog::accept();
    }

    static void RefuseBox(QWidget* parent, const QString& path)
    {
        QMessageBox box(QMessageBox::Warning, parent->windowTitle(),
                        FromFileSystem(NamePart(ToFileSystem(path))) + QString::fromLatin1(ReadOnlyTail),
                        QMessageBox::Ok, parent);
        // A file name may hold characters that look like markup; plain text shows them as they
        // are.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

private:
    std::function<bool(const std::string&)> Refuses;
};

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
    // A last part without a partner is dropped: "A|*.a|B" yields only "A (*.a)".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        // The description's own pattern list is replaced by the real one.
        size_t open = description.rfind('(');
        // The search comes first, so back() is never called on an empty description. "Data files
        // (*.zcf)" is cut to "Data files" here and gets its list back below.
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
    // The search starts at the second character, so a leading dot is no extension: with "zcf",
    // ".plan" becomes ".plan.zcf" and "plan" becomes "plan.zcf", while "plan.txt" and "plan."
    // stay. A path ending in a slash has no name to extend.
    if (name.empty() || name.find('.', 1) != std::string::npos)
        return chosen;
    // An existing file of the bare name is what the user picked.
    if (m_kind == dkOpen && Exists(chosen))
        return chosen;
    return chosen + "." + DefaultExt;
}

bool TFileDialog::Refuses(const std::string& chosen) const
{
    // The test needs the name that will really be written: "plan" may be free while "plan.zcf" is
    // read-only. Completing a name twice is harmless, because after the first time it has a dot
    // and comes back unchanged.
    return m_kind == dkSave && (Options & ofNoReadOnlyReturn) && IsReadOnlyFile(WithDefaultExt(chosen));
}

bool TFileDialog::Execute()
{
    Script& script = TheScript();
    if (script.Active || MessageBoxScript::Active()) {
        // Logged before an answer is taken, so FileName here is the proposed name and not the
        // chosen one.
        script.Log.push_back({m_kind, DefaultExt, Filter, FileName, InitialDir, Options, m_owner});
        RunScriptedModalPause(20);
        // A refused name is said so, and the dialog takes the next answer.
        for (;;) {
            std::optional<std::string> answer;
            // Each round uses up one answer and an empty queue counts as a cancel, so repeated
            // refusals cannot loop forever.
            if (!script.Answers.empty()) {
                answer = script.Answers.front();
                script.Answers.pop_front();
            }
            if (!answer)
                return false;
            const std::string chosen = WithDefaultExt(*answer);
            if (!Refuses(chosen)) {
                FileName = chosen;
                return true;
            }
            const std::string title = Title.empty() ? std::string(m_kind == dkSave ? "Save As" : "Open") : Title;
            const std::string text = FileNameText(NamePart(chosen)) + ReadOnlyTail;
            MessageBox(m_owner, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
        }
    }

    RefusingFileDialog dialog(OwnerWindowOf(m_owner), [this](const std::string& name) { return Refuses(name); });
    if (!Title.empty())
        dialog.setWindowTitle(AnsiToQString(Title));
    dialog.setAcceptMode(m_kind == dkSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog with ofFileMustExist insists on an existing file; a save must be able to
    // name a new one.
    dialog.setFileMode(m_kind == dkSave || !(Options & ofFileMustExist) ? QFileDialog::AnyFile
                                                                         : QFileDialog::ExistingFile);
    if (m_kind == dkSave && !(Options & ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // An empty filter splits into no entries, and the dialog then keeps its default.
    const QStringList filters = AnsiToQString(ToolkitFilter(Filter)).split(";;", Qt::SkipEmptyParts);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!DefaultExt.empty())
        dialog.setDefaultSuffix(AnsiToQString(DefaultExt));
    dialog.setDirectory(FromFileSystem(IsFolder(InitialDir) ? InitialDir : UserDocumentsFolder()));
    // Comes after the folder is set, so a full path in FileName can still move the dialog to its
    // own folder.
    if (!FileName.empty())
        dialog.selectFile(FromFileSystem(FileName));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return false;
        // Completed here again, since FileName must hold the same name that the refusal test looks
        // at.
        const std::string name = WithDefaultExt(ToFileSystem(chosen.first()));
        if (!Refuses(name)) {
            FileName = name;
            return true;
        }
        // Only a native dialog gets here: say so and show it again.
        RefusingFileDialog::RefuseBox(&dialog, chosen.first());
        dialog.selectFile(chosen.first());
    }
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
    // Answers and log stay until the next Begin, so a test can read the log after ending the
    // script. Answers left over are still taken if a message box script makes Execute run
    // scripted.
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
