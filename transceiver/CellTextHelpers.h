#pragma once

#include <cstdint>
#include <string>

// Small text steps shared by the cell value handlers.

// Removes in place every character that is neither a decimal digit nor in
// allowed (null: digits only). Returns the text.
char* KeepChars(char* text, const char* allowed);
void KeepCharsOf(std::string& text, const char* allowed);

// The leading decimal number of the text, as atof reads it in the "C" locale
// whatever locale the process runs in; 0 when the text holds none.
double DecimalValue(const std::string& text);

// Keeps digits, '.' and '-', cuts to 9 characters and rounds half away from
// zero: "2.5" gives 3, "2.4" gives 2, "12ab3" gives 123.
int32_t TextToRoundedInt(const std::string& text);

// The editor's starting text for a typed character: the character, caret after it.
class cmcCellCapsule;
void StartEditWithChar(cmcCellCapsule* record, int32_t code, int8_t* result);
// The editor's starting text: the record's Display, all of it selected.
void StartEditSelectAll(cmcCellCapsule* record, int8_t* result);
