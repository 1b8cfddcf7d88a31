#pragma once

// The two line arrays of the built-in text database. Each ends with the line
// "#End_Of_Ovl"; the counts include it.
extern const char* const MainTextLines[];
extern const int MainTextLineCount;
extern const char* const HelpTextLines[];
extern const int HelpTextLineCount;
