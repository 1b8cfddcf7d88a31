// Build-time tool: turns the text families into C++ line arrays.
// Usage: mavrel_embed_texts OUT.cpp --main FILE... --help FILE...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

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
        if (line == "#End_Of_Ovl") {
            std::cerr << path << ": the closing header is added by the build, not written in a family\n";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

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
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void WriteArray(std::ostream& out, const char* name, std::vector<std::string> lines)
{
    lines.push_back("#End_Of_Ovl");
    out << "const char* const " << name << "Lines[] = {\n";
    for (const auto& line : lines)
        out << "    " << Literal(line) << ",\n";
    out << "};\nconst int " << name << "LineCount = " << lines.size() << ";\n\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::vector<std::string> mainLines, helpLines;
    std::vector<std::string>* target = nullptr;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--main")
            target = &mainLines;
        else if (arg == "--help")
            target = &helpLines;
        else if (!target || !ReadLines(arg, *target))
            return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated from texts/; edit the families there.\n#include \"texts/BuiltinTexts.h\"\n\n";
    WriteArray(out, "MainText", mainLines);
    WriteArray(out, "HelpText", helpLines);
    return out ? 0 : 1;
}
