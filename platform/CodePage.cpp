#include "platform/CodePage.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/AnsiText.h"

namespace {

int g_codePage = 1252;

// A name marked by FileNameText sits between a shift-out and a shift-in: no
// text of the program holds these bytes, and neither code page takes them
// as the trail byte of a pair.
constexpr char FileNameStart = '\x0E';
constexpr char FileNameEnd = '\x0F';

const char* CodecName()
{
    // windows-31j keeps 0x5C a backslash and knows the vendor extensions.
    return g_codePage == 932 ? "windows-31j" : "windows-1252";
}

}  // namespace

bool IsLeadByte(unsigned char byte)
{
    if (g_codePage != 932)
        return false;
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

TMbcsByteType StrByteType(const char* text, int index)
{
    if (!text || index < 0)
        return mbSingleByte;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < index) {
        if (bytes[i] == 0)
            return mbSingleByte;  // past the end: nothing pairs up there
        if (IsLeadByte(bytes[i]) && bytes[i + 1] != 0) {
            if (i + 1 == index)
                return mbTrailByte;
            i += 2;
        } else {
            ++i;
        }
    }
    if (IsLeadByte(bytes[index]) && bytes[index + 1] != 0)
        return mbLeadByte;
    return mbSingleByte;
}

void SetAnsiCodePage(int codePage)
{
    g_codePage = codePage == 932 ? 932 : 1252;
}

int AnsiCodePage()
{
    return g_codePage;
}

namespace {

QString CodePageToQString(std::string_view ansi)
{
    if (ansi.empty())
        return QString();
    QStringDecoder decoder(CodecName());
    return decoder(QByteArrayView(ansi.data(), qsizetype(ansi.size())));
}

}  // namespace

QString AnsiToQString(std::string_view ansi)
{
    QString text;
    for (;;) {
        const size_t start = ansi.find(FileNameStart);
        text += CodePageToQString(ansi.substr(0, start));
        if (start == std::string_view::npos)
            return text;
        ansi.remove_prefix(start + 1);
        const size_t end = ansi.find(FileNameEnd);
        const std::string_view name = ansi.substr(0, end);
        text += QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
        if (end == std::string_view::npos)
            return text;
        ansi.remove_prefix(end + 1);
    }
}

QString AnsiToQString(const char* ansi)
{
    return ansi ? AnsiToQString(std::string_view(ansi)) : QString();
}

std::string QStringToAnsi(const QString& text)
{
    if (text.isEmpty())
        return std::string();
    {
        QStringEncoder encoder(CodecName());
        QByteArray bytes = encoder(text);
        if (!encoder.hasError())
            return std::string(bytes.constData(), size_t(bytes.size()));
    }
    // The codec substitutes its own byte for what it cannot map; we want '?'.
    std::string result;
    result.reserve(size_t(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder encoder(CodecName());
        QByteArray bytes = encoder(text.mid(i, length));
        if (encoder.hasError() || bytes.isEmpty())
            result += '?';
        else
            result.append(bytes.constData(), size_t(bytes.size()));
        i += length;
    }
    return result;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    QByteArray utf8 = AnsiToQString(ansi).toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    return QStringToAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string FileNameText(const std::string& name)
{
    // Plain ASCII reads the same in every code page.
    bool plain = true;
    for (unsigned char byte : name)
        plain = plain && byte >= 0x20 && byte < 0x7F;
    if (plain)
        return name;
    std::string text(1, FileNameStart);
    for (char byte : name)
        text += byte == FileNameStart || byte == FileNameEnd ? '?' : byte;
    return text + FileNameEnd;
}
