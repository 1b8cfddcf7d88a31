#include "platform/Settings.h"

#include "platform/AnsiText.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Constant-initialised: the program's settings are loaded before main, before
// any dynamically initialised global of this library exists.
constexpr QLatin1String DwordPrefix("dword:");
constexpr QLatin1String StringPrefix("string:");

std::vector<std::string> KeyParts(std::string_view key)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : key) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// The per-user file of the key, where QSettings' user scope keeps it.
QString StorePath(std::string_view key)
{
    std::vector<std::string> parts = KeyParts(key);
    QString application = parts.empty() ? QStringLiteral("Settings") : AnsiToQString(parts.back());
    QString organisation = parts.size() >= 2 ? AnsiToQString(parts[parts.size() - 2]) : application;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organisation +
           QLatin1Char('/') + application + QStringLiteral(".ini");
}

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return "a file of another kind";
}

// What the file is when it is there but is not a regular file; empty when it
// is one, or is missing (a first start), or cannot be reached (the store then
// finds no values, as before). QSettings would block for good opening a FIFO,
// and its write renames a new file over whatever the name or its link leads
// to, a device node too. Looked at just before QSettings opens it: what is put
// in its place in between is not seen.
std::string OtherKindAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (lstat(name.constData(), &entry) != 0)
        return std::string();
    const bool link = S_ISLNK(entry.st_mode);
    struct stat target = entry;
    // A link to nothing yet: the write makes the file it names.
    if (link && stat(name.constData(), &target) != 0)
        return std::string();
    const std::string prefix = link ? "a link to " : "";
    if (!S_ISREG(target.st_mode))
        return prefix + KindOf(target.st_mode);
    // The last look, as a reader sees it, without waiting should it now be a FIFO.
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    struct stat opened {};
    const bool regular = fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode);
    close(fd);
    if (regular)
        return std::string();
    return prefix + KindOf(opened.st_mode);
}

QString ValueKey(std::string_view subkey, std::string_view name)
{
    return AnsiToQString(subkey) + QLatin1Char('/') + AnsiToQString(name);
}

// The stored text of a value, or why there is none.
TSettingsRead StoredText(const QSettings* store, const QString& key, QString& text)
{
    if (!store)
        return TSettingsRead::Missing;
    QVariant stored = store->value(key);
    if (!stored.isValid())
        return TSettingsRead::Missing;
    if (stored.typeId() != QMetaType::QString)
        return TSettingsRead::WrongType;
    text = stored.toString();
    return TSettingsRead::Ok;
}

}  // namespace

TSettings::TSettings(std::string_view key)
{
    const QString path = StorePath(key);
    Path = path.toStdString();
    OtherKind = OtherKindAt(path);
    if (OtherKind.empty())
        Store = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

TSettings::~TSettings() = default;

TSettingsRead TSettings::ReadDword(std::string_view subkey, std::string_view name, std::uint32_t& value) const
{
    QString text;
    TSettingsRead result = StoredText(Store.get(), ValueKey(subkey, name), text);
    if (result != TSettingsRead::Ok)
        return result;
    if (!text.startsWith(DwordPrefix))
        return TSettingsRead::WrongType;
    QString digits = text.mid(DwordPrefix.size());
    if (digits.isEmpty() || digits.size() > 8)
        return TSettingsRead::WrongType;
    for (QChar c : digits) {
        char16_t u = c.unicode();
        bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return TSettingsRead::WrongType;
    }
    bool ok = false;
    uint parsed = digits.toUInt(&ok, 16);
    if (!ok)
        return TSettingsRead::WrongType;
    value = parsed;
    return TSettingsRead::Ok;
}

TSettingsRead TSettings::ReadString(std::string_view subkey, std::string_view name, std::string& value) const
{
    QString text;
    TSettingsRead result = StoredText(Store.get(), ValueKey(subkey, name), text);
    if (result != TSettingsRead::Ok)
        return result;
    if (!text.startsWith(StringPrefix))
        return TSettingsRead::WrongType;
    value = QStringToAnsi(text.mid(StringPrefix.size()));
    return TSettingsRead::Ok;
}

TSettingsRead TSettings::ReadFileName(std::string_view subkey, std::string_view name, std::string& value) const
{
    QString text;
    TSettingsRead result = StoredText(Store.get(), ValueKey(subkey, name), text);
    if (result != TSettingsRead::Ok)
        return result;
    // Not through the code page: a home folder's letters may lie outside it.
    const QByteArray path = QFile::encodeName(text.startsWith(StringPrefix) ? text.mid(StringPrefix.size()) : text);
    value.assign(path.constData(), size_t(path.size()));
    return TSettingsRead::Ok;
}

void TSettings::WriteDword(std::string_view subkey, std::string_view name, std::uint32_t value)
{
    if (!Store)
        return;
    Store->setValue(ValueKey(subkey, name),
                    DwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')));
}

void TSettings::WriteString(std::string_view subkey, std::string_view name, std::string_view value)
{
    if (!Store)
        return;
    Store->setValue(ValueKey(subkey, name), StringPrefix + AnsiToQString(value));
}

bool TSettings::Sync()
{
    if (!Store)
        return false;
    Store->sync();
    return Store->status() == QSettings::NoError;
}

std::string TSettings::FileName() const
{
    return Path;
}

// Without opening the file: it may be a FIFO.
std::string TSettings::FileNameForKey(std::string_view key)
{
    return StorePath(key).toStdString();
}
