#pragma once

// Platform-internal: 8-bit ANSI texts of the program to and from the toolkit's
// strings, in the current ANSI code page.
#include <QString>

#include <string>
#include <string_view>

QString AnsiToQString(std::string_view ansi);
QString AnsiToQString(const char* ansi);        // null gives an empty string
std::string QStringToAnsi(const QString& text); // unmappable characters become '?'
