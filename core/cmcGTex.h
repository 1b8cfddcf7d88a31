#pragma once

#include <string>

#include "core/GTexReader.h"

// The main text database: keyed sections of a built-in line array. A key that
// is not there is a fatal internal error.
class cmcGTex {
public:
    cmcGTex() = default;
    cmcGTex(const cmcGTex&) = delete;
    cmcGTex& operator=(const cmcGTex&) = delete;

    // Attaches the lines (the count includes the closing "#End_Of_Ovl"); a
    // second attach is refused with 0.
    int SetLineArray(const char* const* lines, int count) { return m_reader.SetLineArray(lines, count); }

    // Line 0 of the section.
    std::string GetText(const std::string& key) { return m_reader.GetLine(key, 0); }
    // Line n of the section; past its end the lines after it come as they stand,
    // and any read past the array's last line gives "#End_Of_Ovl" again.
    std::string GetLine(const std::string& key, int n) { return m_reader.GetLine(key, n); }

private:
    GTexReader m_reader;
};
