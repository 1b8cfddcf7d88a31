#pragma once

// The two line arrays of the built-in text database. Each ends with the line
// "#End_Of_Ovl"; the counts include it.
extern const char* const MainTextLines[];
extern const int MainTextLineCount;
extern const char* const HelpTextLines[];
extern const int HelpTextLineCount;

// The pages of the help window. Name is the page's file name, by which pages
// link to each other; Context the help context number that the page answers,
// 0 for the pages that answer none (the contents and the guides).
struct BuiltinHelpPage {
    const char* Name;
    int Context;
    const char* Html;
};
extern const BuiltinHelpPage HelpPages[];
extern const int HelpPageCount;
