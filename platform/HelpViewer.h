#pragma once

#include <string>
#include <vector>

#include "platform/Font.h"

class TWinControl;

// One page of a help book: its name, by which pages link to each other
// (href="name"), and its text in the rich-text subset of HTML.
struct HelpPageSource {
    std::string Name;
    const char* Html = "";
};

struct HelpBook {
    std::vector<HelpPageSource> Pages;
    std::string Contents;     // the page the Contents button goes to
    std::string Title;        // the window title, before the page's own title
    TFont Font;               // the text's font; headings are sized from it
};

// The help window: one window of linked pages with Back, Forward and
// Contents, over the owner's window but not blocking it. The first call makes
// it, every later one turns it to the page and brings it forward; it goes
// with its owner. A name that no page has shows the contents.
void ShowHelpWindow(TWinControl* owner, const HelpBook& book, const std::string& page);
void CloseHelpWindow();

// What the help window shows, for tests: none open gives empty texts.
namespace HelpWindowProbe {
bool IsOpen();
std::string Page();       // the name of the page shown
std::string PageTitle();  // the page's own title
std::string WindowTitle();
// The names of the pages that the page shown links to, in the page's order.
std::vector<std::string> Links();
// Follows a link of the page shown as a click on it does; false when it has none of that name.
bool FollowLink(const std::string& name);
bool GoBack();
bool GoForward();
void GoContents();
}  // namespace HelpWindowProbe
