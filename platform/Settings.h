#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QSettings;

enum class TSettingsRead { Ok, Missing, WrongType };

// The per-user settings store that stands in for a registry key. A key such as
// "Software\Zelk\Mavrel" is the INI file $XDG_CONFIG_HOME/Zelk/Mavrel.ini (its
// last two parts: organisation and program; a key of one part uses it for both);
// each subkey is a group of the file. Every value keeps its type in the text:
//   [Global]
//   QXJ=dword:000b811f            (a DWORD: "dword:" and 1 to 8 hex digits)
//   Current%20Directory=string:/home/me/radio   (a string: "string:" and the text)
// Spaces in group and value names are written %20, as the INI format escapes them.
// Strings are the program's ANSI texts; the file holds them in UTF-8.
// Nothing is written but by Sync, and it writes all of the file or none of it.
// A file there that is not a regular file (a FIFO, a device, a socket, a
// folder, or a link to one) is left alone: nothing is read from it, so every
// value is missing, and Sync writes nothing through it or over it.
class TSettings {
public:
    explicit TSettings(std::string_view key);
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    TSettingsRead ReadDword(std::string_view subkey, std::string_view name, std::uint32_t& value) const;
    TSettingsRead ReadString(std::string_view subkey, std::string_view name, std::string& value) const;
    // For paths a person writes by hand (the port mappings): a string with or
    // without its "string:" prefix, in the bytes the file system names it by.
    TSettingsRead ReadFileName(std::string_view subkey, std::string_view name, std::string& value) const;
    void WriteDword(std::string_view subkey, std::string_view name, std::uint32_t value);
    void WriteString(std::string_view subkey, std::string_view name, std::string_view value);

    // Writes the changes to the file; false when it could not be written.
    bool Sync();

    std::string FileName() const;  // UTF-8
    static std::string FileNameForKey(std::string_view key);

    // Empty, or what the file is when it is not a regular file, such as
    // "a FIFO" or "a link to a character device".
    const std::string& NotARegularFile() const { return OtherKind; }

private:
    std::string Path;
    std::string OtherKind;
    std::unique_ptr<QSettings> Store;  // none when the file is left alone; only read
    std::map<std::string, std::string> Changes;  // the values written, by key
};
