#include "platform/Settings.h"

#include "platform/AnsiText.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>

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

std::unique_ptr<QSettings> OpenStore(std::string_view key)
{
    std::vector<std::string> parts = KeyParts(key);
    QString application = parts.empty() ? QStringLiteral("Settings") : AnsiToQString(parts.back());
    QString organisation = parts.size() >= 2 ? AnsiToQString(parts[parts.size() - 2]) : application;
    auto store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation, application);
    // Only this key's own file counts: no organisation-wide or system-wide values.
    store->setFallbacksEnabled(false);
    return store;
}

QString ValueKey(std::string_view subkey, std::string_view name)
{
    return AnsiToQString(subkey) + QLatin1Char('/') + AnsiToQString(name);
}

// The stored text of a value, or why there is none.
TSettingsRead StoredText(const QSettings& store, const QString& key, QString& text)
{
    QVariant stored = store.value(key);
    if (!stored.isValid())
        return TSettingsRead::Missing;
    if (stored.typeId() != QMetaType::QString)
        return TSettingsRead::WrongType;
    text = stored.toString();
    return TSettingsRead::Ok;
}

}  // namespace

TSettings::TSettings(std::string_view key) : Store(OpenStore(key)) {}

TSettings::~TSettings() = default;

TSettingsRead TSettings::ReadDword(std::string_view subkey, std::string_view name, std::uint32_t& value) const
{
    QString text;
    TSettingsRead result = StoredText(*Store, ValueKey(subkey, name), text);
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
    TSettingsRead result = StoredText(*Store, ValueKey(subkey, name), text);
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
    TSettingsRead result = StoredText(*Store, ValueKey(subkey, name), text);
    if (result != TSettingsRead::Ok)
        return result;
    // Not through the code page: a home folder's letters may lie outside it.
    const QByteArray path = QFile::encodeName(text.startsWith(StringPrefix) ? text.mid(StringPrefix.size()) : text);
    value.assign(path.constData(), size_t(path.size()));
    return TSettingsRead::Ok;
}

void TSettings::WriteDword(std::string_view subkey, std::string_view name, std::uint32_t value)
{
    Store->setValue(ValueKey(subkey, name),
                    DwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')));
}

void TSettings::WriteString(std::string_view subkey, std::string_view name, std::string_view value)
{
    Store->setValue(ValueKey(subkey, name), StringPrefix + AnsiToQString(value));
}

bool TSettings::Sync()
{
    Store->sync();
    return Store->status() == QSettings::NoError;
}

std::string TSettings::FileName() const
{
    return Store->fileName().toStdString();
}

std::string TSettings::FileNameForKey(std::string_view key)
{
    return OpenStore(key)->fileName().toStdString();
}
