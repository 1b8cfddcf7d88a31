#include "platform/Settings.h"

#include "platform/AnsiText.h"
#include "platform/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
// and a save would put a regular file in the place of a device node. Looked
// at just before QSettings opens it: what is put in its place in between is
// not seen.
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
TSettingsRead StoredText(const QSettings* store, const std::map<std::string, std::string>& changes,
                         const QString& key, QString& text)
{
    if (!store)
        return TSettingsRead::Missing;
    const auto changed = changes.find(key.toStdString());
    if (changed != changes.end()) {
        text = QString::fromStdString(changed->second);
        return TSettingsRead::Ok;
    }
    QVariant stored = store->value(key);
    if (!stored.isValid())
        return TSettingsRead::Missing;
    if (stored.typeId() != QMetaType::QString)
        return TSettingsRead::WrongType;
    text = stored.toString();
    return TSettingsRead::Ok;
}

// The file's new text, as QSettings writes it. Its own write takes a short
// write (a disk that fills up part way, a file size limit) for a whole one
// and puts the cut file in place; so it writes a scratch file, which is read
// back under another name (under its own, QSettings gives back what it meant
// to write) and taken only when it holds every value.
bool IniText(const QSettings& store, const std::map<std::string, std::string>& changes, const QString& fileName,
             QByteArray& text)
{
    const QString pattern = QDir::tempPath() + QLatin1Char('/') + fileName + QStringLiteral(".XXXXXX");
    QTemporaryFile written(pattern);
    QTemporaryFile reread(pattern);
    if (!written.open() || !reread.open())
        return false;
    written.close();
    reread.close();
    QMap<QString, QVariant> values;
    {
        QSettings scratch(written.fileName(), QSettings::IniFormat);
        for (const QString& key : store.allKeys())
            scratch.setValue(key, store.value(key));
        for (const auto& [key, value] : changes)
            scratch.setValue(QString::fromStdString(key), QString::fromStdString(value));
        scratch.sync();
        if (scratch.status() != QSettings::NoError)
            return false;
        for (const QString& key : scratch.allKeys())
            values.insert(key, scratch.value(key));
    }
    if (rename(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(reread.fileName()).constData()) != 0)
        return false;
    const QSettings check(reread.fileName(), QSettings::IniFormat);
    if (check.status() != QSettings::NoError || check.allKeys().size() != values.size())
        return false;
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        if (check.value(value.key()) != value.value())
            return false;
    }
    QFile file(reread.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

std::int64_t Milliseconds(const timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// QSettings keeps what it read of a file while the file's size and time (in
// milliseconds) stay the same: a new file of the old size written within the
// old one's millisecond would read as the old one in this process.
void KeepApartFromOld(const std::string& name, const struct stat& old)
{
    struct stat now {};
    if (stat(name.c_str(), &now) != 0 || now.st_size != old.st_size ||
        Milliseconds(now.st_mtim) != Milliseconds(old.st_mtim))
        return;
    const std::int64_t later = Milliseconds(old.st_mtim) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1000000}};
    utimensat(AT_FDCWD, name.c_str(), times, 0);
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
    TSettingsRead result = StoredText(Store.get(), Changes, ValueKey(subkey, name), text);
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
    TSettingsRead result = StoredText(Store.get(), Changes, ValueKey(subkey, name), text);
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
    TSettingsRead result = StoredText(Store.get(), Changes, ValueKey(subkey, name), text);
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
    Changes[ValueKey(subkey, name).toStdString()] =
        (DwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'))).toStdString();
}

void TSettings::WriteString(std::string_view subkey, std::string_view name, std::string_view value)
{
    if (!Store)
        return;
    Changes[ValueKey(subkey, name).toStdString()] = (StringPrefix + AnsiToQString(value)).toStdString();
}

bool TSettings::Sync()
{
    if (!Store)
        return false;
    const QString path = QString::fromStdString(Path);
    QByteArray text;
    if (!IniText(*Store, Changes, QFileInfo(path).fileName(), text))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside it and renamed over it, or in place where it must be,
    // through a link to the file it names; never over what is not a regular file.
    const std::string name = QFile::encodeName(path).toStdString();
    struct stat old {};
    const bool existed = stat(name.c_str(), &old) == 0;
    TFileReplacement replacement(name);
    if (!replacement.File())
        return false;
    if (std::fwrite(text.constData(), 1, size_t(text.size()), replacement.File()) != size_t(text.size()) ||
        !replacement.Commit())
        return false;
    if (existed)
        KeepApartFromOld(replacement.TargetName(), old);
    return true;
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
