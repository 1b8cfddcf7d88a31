#include "transceiver/cmcZcfFile.h"

#include "transceiver/MemoryMap.h"
#include "transceiver/cmcEeprom.h"

#include "platform/FileReplacement.h"
#include "platform/PlainFileReading.h"

#include <algorithm>
#include <cstring>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int32_t HexNumber(const char* digits, int count)
{
    int32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 16 + HexValue(digits[i]);
    return value;
}

// One chunk of a line as a text-mode stream on a CR LF system hands it over:
// at most LineBufferSize - 1 bytes, a CR LF pair arriving as one LF, a longer
// line cut into chunks. length counts up to the first NUL, as a C string
// does; holdsNul tells that bytes followed it. False at the end of the file or
// on a read error, with nothing read.
bool ReadChunk(std::FILE* file, char* buffer, size_t& length, bool& holdsNul)
{
    size_t n = 0;
    while (n < cmcZcfFile::LineBufferSize - 1) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[n] = 0;
    length = std::strlen(buffer);
    holdsNul = length < n;
    return n > 0;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Lines always end with CR LF, whatever the platform's own convention.
const char LineEnd[] = "\r\n";

// What pads a save in place after the last line: comment lines, short enough
// to be read whole, the last one without its line end where fewer than three
// bytes are left.
std::string CommentFiller(size_t length)
{
    constexpr size_t FillerLine = 64;
    std::string filler;
    filler.reserve(length);
    while (length - filler.size() >= 3) {
        const size_t line = std::min(FillerLine, length - filler.size());
        filler += '#';
        filler.append(line - 3, ' ');
        filler += LineEnd;
    }
    filler.append(length - filler.size(), '#');
    return filler;
}

}  // namespace

void cmcZcfFile::SetImage(cmcEeprom* image)
{
    Image = image;
    AllocBitmaps();
    if (Image)
        SetBits(Required, 0, Image->GetSize(), true);
}

void cmcZcfFile::AllocBitmaps()
{
    Required.clear();
    Loaded.clear();
    BitmapBytes = 0;
    if (!Image)
        return;
    BitmapBytes = (Image->GetSize() + 7) / 8;
    Required.assign(static_cast<size_t>(BitmapBytes), 0);
    Loaded.assign(static_cast<size_t>(BitmapBytes), 0);
}

void cmcZcfFile::SetBits(std::vector<uint8_t>& bitmap, int32_t first, int32_t count, bool set)
{
    // Within the bitmap only; whole bytes at once, as ranges span thousands of addresses.
    const int64_t begin = std::max<int64_t>(first, 0);
    const int64_t end = std::min<int64_t>(int64_t(first) + count, int64_t(bitmap.size()) * 8);
    auto one = [&](int64_t a) {
        const uint8_t mask = static_cast<uint8_t>(1u << (a % 8));
        if (set)
            bitmap[size_t(a / 8)] |= mask;
        else
            bitmap[size_t(a / 8)] &= static_cast<uint8_t>(~mask);
    };
    int64_t a = begin;
    for (; a < end && a % 8 != 0; ++a)
        one(a);
    for (; a + 8 <= end; a += 8)
        bitmap[size_t(a / 8)] = set ? 0xFF : 0x00;
    for (; a < end; ++a)
        one(a);
}

void cmcZcfFile::ClearLoaded()
{
    std::fill(Loaded.begin(), Loaded.end(), 0);
}

bool cmcZcfFile::IsRangeInImage(const datAddrRange& range) const
{
    return !range.IsEnd() && Image && Image->IsValidAddress(range.First) && Image->IsValidAddress(range.Last);
}

void cmcZcfFile::BuildRequired(const datAddrRange* ranges)
{
    std::fill(Required.begin(), Required.end(), 0);
    for (const datAddrRange* r = ranges; IsRangeInImage(*r); ++r)
        SetBits(Required, r->First, r->Last - r->First + 1, true);
}

int cmcZcfFile::Finish(int result)
{
    if (ShowErrors)
        ShowFileError(result);
    return result;
}

int cmcZcfFile::Save(const char* fileName, const datAddrRange* ranges)
{
    TFileReplacement replacement(fileName);
    replacement.SetFiller(CommentFiller);
    if (!replacement.File())
        return Finish(FE_FileOpen);
    int result = WriteLines(replacement.File(), ranges);
    if (result == FE_None && !replacement.Commit())
        result = FE_FileAccess;
    return Finish(result);
}

int cmcZcfFile::WriteLines(std::FILE* file, const datAddrRange* ranges)
{
    if (std::fprintf(file, "%04X%04X%s", static_cast<unsigned>(ModelCode), static_cast<unsigned>(MapRevision),
                     LineEnd) < 0)
        return FE_FileAccess;
    if (std::fprintf(file, "#%s%s", Comment.c_str(), LineEnd) < 0)
        return FE_FileAccess;
    if (!ranges)
        return FE_None;
    for (const datAddrRange* r = ranges; IsRangeInImage(*r); ++r) {
        for (int32_t a = r->First; a <= r->Last;) {
            int32_t n = BytesPerLine - a % BytesPerLine;
            if (r->Last - a + 1 < n)
                n = r->Last - a + 1;
            if (std::fprintf(file, "%04X%02X", static_cast<unsigned>(a), static_cast<unsigned>(n)) < 0)
                return FE_FileAccess;
            for (int32_t i = 0; i < n; ++i) {
                if (std::fprintf(file, "%02X", static_cast<unsigned>(Image->GetByte(a + i))) < 0)
                    return FE_FileAccess;
            }
            if (std::fputs(LineEnd, file) < 0)
                return FE_FileAccess;
            a += n;
        }
    }
    return FE_None;
}

int cmcZcfFile::Save(std::FILE* file, const datAddrRange* ranges)
{
    int result = WriteLines(file, ranges);
    if (std::fflush(file) != 0 && result == FE_None)
        result = FE_FileAccess;
    return Finish(result);
}

int cmcZcfFile::Load(const char* fileName, const datAddrRange* ranges)
{
    ClearLoaded();
    int result = FE_FileOpen;
    if (std::FILE* file = OpenPlainFileForReading(fileName)) {
        result = ReadImage(file, ranges);
        std::fclose(file);
    }
    return Finish(result);
}

int cmcZcfFile::Load(std::FILE* file, const datAddrRange* ranges)
{
    ClearLoaded();
    return Finish(ReadImage(file, ranges));
}

int cmcZcfFile::ReadImage(std::FILE* file, const datAddrRange* ranges)
{
    cmcEeprom backup;
    if (Image)
        backup.Assign(*Image);
    const int result = ReadLines(file, ranges);
    if (result != FE_None && Image)
        Image->Assign(backup);
    return result;
}

int cmcZcfFile::ReadLines(std::FILE* file, const datAddrRange* ranges)
{
    char line[LineBufferSize];
    size_t length = 0;
    bool holdsNul = false;
    if (!ReadChunk(file, line, length, holdsNul)) {
        // A stream that fails at its first read could not be opened for reading.
        return std::ferror(file) ? FE_FileOpen : FE_Format;
    }
    if (length != 9)
        return FE_Format;
    for (int i = 0; i < 8; ++i) {
        if (!IsDecimalDigit(line[i]))
            return FE_Format;
    }
    if (HexNumber(line, 4) != ModelCode)
        return FE_Model;
    if (HexNumber(line + 4, 4) != MapRevision)
        return FE_Extra;

    while (ReadChunk(file, line, length, holdsNul)) {
        if (length == 0 || line[0] == '#')
            continue;
        // A data line that a NUL cuts short is not the whole line: its rest
        // would be lost unread.
        if (holdsNul)
            return FE_Format;
        // A last line may lack its line end; its last digit still counts.
        if (line[length - 1] == '\n')
            --length;
        const int lineResult = ParseDataLine(line, length);
        if (lineResult != FE_None)
            return lineResult;
    }
    if (std::ferror(file))
        return FE_FileAccess;
    return ranges ? CheckCoverage(ranges) : FE_None;
}

int cmcZcfFile::ParseDataLine(const char* line, size_t length)
{
    if (length < 8 || length > 516)
        return FE_Format;
    for (size_t i = 0; i < length; ++i) {
        if (HexValue(line[i]) < 0)
            return FE_Format;
    }
    const int32_t address = HexNumber(line, 4);
    const int32_t count = HexNumber(line + 4, 2);
    if (length != static_cast<size_t>(6 + 2 * count))
        return FE_Format;
    // Every address is tested first, so a refused line changes nothing.
    if (!Image || !Image->IsValidAddress(address) || !Image->IsValidAddress(address + count - 1))
        return FE_Data;
    for (int32_t i = 0; i < count; ++i) {
        const char* digits = line + 6 + 2 * i;
        Image->SetByte(address + i, static_cast<uint8_t>(HexNumber(digits, 2)));
    }
    SetBits(Loaded, address, count, true);
    return FE_None;
}

int cmcZcfFile::CheckCoverage(const datAddrRange* ranges)
{
    if (!ranges || Required.empty())
        return FE_Coverage;
    BuildRequired(ranges);
    if (Loaded == Required)
        return FE_None;
    for (size_t i = 0; i < Loaded.size(); ++i) {
        if ((Loaded[i] & ~Required[i]) != 0)
            return FE_Data;
    }
    return FE_Coverage;
}

std::string cmcZcfFile::CommentFromImage(const cmcEeprom& image)
{
    std::string comment;
    for (int32_t a = MemoryMap::Comment; a < MemoryMap::Comment + MemoryMap::CommentSize; ++a) {
        const uint8_t c = image.IsValidAddress(a) ? image.GetByte(a) : ' ';
        comment += (c >= 32 && c <= 126) ? static_cast<char>(c) : ' ';
    }
    comment.erase(comment.find_last_not_of(' ') + 1);
    return comment;
}
