// Build-time tool: turns the text families into C++ line arrays.
// Usage: mavrel_embed_texts OUT.cpp --main FILE... --help FILE... --pages FILE...
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Appends to lines, so the files of one family join in command-line order. On failure the lines
// already added stay, and the caller has to give up.
bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Tested after the carriage return is gone, so files with either line ending are caught. A
        // closing line here would stand before the lines of later files.
        if (line == "#End_Of_Ovl") {
            std::cerr << path << ": the closing header is added by the build, not written in a family\n";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

// Returns the text as a quoted C++ literal in plain ASCII. The loop variable is unsigned so that
// bytes from 0x80 up compare as large values, not negative ones.
std::string Literal(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            // Three octal digits end the escape even when a digit follows: byte 0xE9 before the
            // character 1 gives \3511, read back as two characters. A hex escape would swallow the
            // 1.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Takes the lines by value, so the added closing line stays out of the caller's list. It also
// keeps the array from being empty when a family has no lines.
void WriteArray(std::ostream& out, const char* name, std::vector<std::string> lines)
{
    lines.push_back("#End_Of_Ovl");
    out << "const char* const " << name << "Lines[] = {\n";
    for (const auto& line : lines)
        out << "    " << Literal(line) << ",\n";
    out << "};\nconst int " << name << "LineCount = " << lines.size() << ";\n\n";
}

struct Page {
    std::string Name;  // the file name, which links between pages use
    int Context = 0;   // from a name that begins with the number and a dash
    std::string Html;
};

bool ReadPage(const std::string& path, std::vector<Page>& pages)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    Page page;
    // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    page.Name = path.substr(path.find_last_of('/') + 1);
    size_t digits = 0;
    while (digits < page.Name.size() && std::isdigit(static_cast<unsigned char>(page.Name[digits])))
        ++digits;
    // 120-files.html gets context 120; guide.html and 120.html keep 0, since the dash is required.
    if (digits > 0 && digits < page.Name.size() && page.Name[digits] == '-')
        page.Context = std::stoi(page.Name.substr(0, digits));
    std::ostringstream text;
    text << in.rdbuf();
    page.Html = text.str();
    for (unsigned char c : page.Html)
        if (c >= 0x80) {
            std::cerr << path << ": write other characters as HTML entities\n";
            return false;
        }
    if (page.Html.find("<title>") == std::string::npos) {
        std::cerr << path << ": a page needs a <title>\n";
        return false;
    }
    pages.push_back(page);
    return true;
}

// A page that names no page, or two pages for one help context, fail the
// build: the help window would show an empty page.
bool CheckPages(const std::vector<Page>& pages)
{
    std::set<std::string> names;
    std::set<int> contexts;
    bool good = true;
    for (const Page& page : pages) {
        names.insert(page.Name);
        // Context 0 may occur on many pages, so it is left out of the duplicate test.
        if (page.Context != 0 && !contexts.insert(page.Context).second) {
            std::cerr << page.Name << ": help context " << page.Context << " has a page already\n";
            good = false;
        }
    }
    // A second pass, because a page may link to one that comes later in the list. All errors are
    // printed before the build fails.
    for (const Page& page : pages)
        for (size_t at = page.Html.find("href=\""); at != std::string::npos; at = page.Html.find("href=\"", at + 1)) {
            size_t start = at + 6;
            std::string target = page.Html.substr(start, page.Html.find('"', start) - start);
            // Drops the anchor: a.html#top is looked up as a.html, and #top becomes empty, which
            // passes as a link within the page.
            target = target.substr(0, target.find('#'));
            if (!target.empty() && !names.count(target)) {
                std::cerr << page.Name << ": the link to " << target << " names no page\n";
                good = false;
            }
        }
    return good;
}

void WritePages(std::ostream& out, const std::vector<Page>& pages)
{
    out << "const BuiltinHelpPage HelpPages[] = {\n";
    for (const Page& page : pages) {
        out << "    {" << Literal(page.Name) << ", " << page.Context << ",\n";
        std::istringstream lines(page.Html);
        std::string line;
        // Each line becomes its own literal without a comma, and the compiler joins them into one
        // string. getline removes the newline, so it is put back, also after a last line that had
        // none.
        while (std::getline(lines, line))
            out << "     " << Literal(line + "\n") << "\n";
        out << "    },\n";
    }
    out << "};\nconst int HelpPageCount = " << pages.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::vector<std::string> mainLines, helpLines;
    std::vector<Page> pages;
    std::vector<std::string>* target = nullptr;
    bool readingPages = false;
    // An option sets where the following files go until the next option; a file before the first
    // option ends the run with 1.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--main" || arg == "--help") {
            target = arg == "--main" ? &mainLines : &helpLines;
            readingPages = false;
        } else if (arg == "--pages") {
            readingPages = true;
        } else if (readingPages) {
            if (!ReadPage(arg, pages))
                return 1;
        } else if (!target || !ReadLines(arg, *target)) {
            return 1;
        }
    }
    if (!CheckPages(pages))
        return 1;
    // Opened only after all input is read and checked, so a bad input leaves the previous output
    // as it was.
    std::ofstream out(argv[1], std::ios::binary);
    // The generated file needs this include for more than the page type: const objects have
    // internal linkage unless declared extern first, and other units could not link to the arrays.
    out << "// Generated from texts/; edit the families there.\n#include \"texts/BuiltinTexts.h\"\n\n";
    WriteArray(out, "MainText", mainLines);
    WriteArray(out, "HelpText", helpLines);
    WritePages(out, pages);
    return out ? 0 : 1;
}
