#pragma once

#include <string>

#include "core/GTexReader.h"

// The help-topic database: the same reader as cmcGTex over the help lines
// (item name to topic, topic to help context), without GetText.
class cmcHelpGTex {
public:
    cmcHelpGTex() = default;
    cmcHelpGTex(const cmcHelpGTex&) = delete;
    cmcHelpGTex& operator=(const cmcHelpGTex&) = delete;

    int SetLineArray(const char* const* lines, int count) { return m_reader.SetLineArray(lines, count); }
    std::string GetLine(const std::string& key, int n) { return m_reader.GetLine(key, n); }

private:
    GTexReader m_reader;
};
