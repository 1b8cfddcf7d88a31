#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "core/cmcBuff.h"
#include "platform/Colour.h"

class cmcGTex;
class TCanvas;
class TControl;
class TFont;

// Functions returning char* give a malloc'd copy that the caller frees; hold it
// in a CStr to have it freed.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using CStr = std::unique_ptr<char, FreeDeleter>;

// A copy; null gives a new empty string.
char* StrDup(const char* text);
// A copy of at most n bytes, stopping at a NUL; null gives a new empty string.
char* StrNDup(const char* text, int n);

// Field n (from 0) split at the separator byte; a trail byte of a double-byte
// character is never a separator. Null for a null text or too few fields.
char* SplitField(const char* text, char separator, int n);
// The same with any byte of the set as separator.
char* SplitFieldBySet(const char* text, const char* separators, int n);

// The first byte that is neither a space nor a tab.
const char* SkipBlanks(const char* text);
char* SkipBlanks(char* text);
// In place: spaces and tabs off both ends / everywhere. Return the text.
char* TrimBlanks(char* text);
char* RemoveBlanks(char* text);

// The section's lines joined with "\n", up to the first line starting with "#".
std::string GetSectionText(cmcGTex& database, const std::string& key);

// Hexadecimal digit pairs to bytes; other bytes are skipped, an odd last digit
// is a high nibble.
cmcBuff HexTextToBuff(const char* text);

// Widest line and sum of the line heights on the canvas with its current font.
void MultiLineTextExtent(TCanvas* canvas, const std::string& text, int& width, int& height);

// 1 for 32 to 126, else 0.
int IsPrintable(int code);

// The destination takes the source's attributes and its height in pixels.
void CopyFont(TFont* destination, const TFont* source);

// 0 and the colour stored when the name is known (exact case), else 1 and the
// colour unchanged.
int ColourFromName(const char* name, TColor& colour);

// Applies "charset,name,colour,height,size,style,pitch" (what follows "Font=").
void ParseFontSpec(const char* fontText, TFont* font);

// Centres the control over the form, then keeps it in the work area.
void CentreOverForm(TControl* control, TControl* form);
void ClampToWorkArea(TControl* control);
