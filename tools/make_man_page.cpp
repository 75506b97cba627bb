// Writes the man page at build time from its template and the command line's own words, so that
// the page's synopsis and options are always those --help prints:
//   skyshift_make_man_page TEMPLATE OUT
// The template's line `.\" SYNOPSIS` becomes the usage's synopsis and `.\" OPTIONS` one entry
// per option.
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace {

// The placeholders of the options' values: NAME, FILE, N …
bool isPlaceholder(const std::string& word) {
    static const std::regex capitals("[A-Z]+");
    for (const sky::OptionWords& o : sky::optionWords()) {
        const std::string value(o.value);
        for (std::sregex_iterator m(value.begin(), value.end(), capitals), end; m != end; ++m)
            if (m->str() == word) return true;
    }
    return false;
}

std::string italic(const std::string& word) {
    return isPlaceholder(word) ? "\\fI" + word + "\\fR" : word;
}

// Option names in bold with troff's minus signs, placeholders (NAME, and W and H of WxH) in
// italics.
std::string troff(const std::string& text) {
    static const std::regex words("--[a-z0-9-]+|[A-Za-z]+");
    static const std::regex size("([A-Z]+)x([A-Z]+)");
    std::string out;
    std::size_t at = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), words), end; m != end; ++m) {
        const std::string word = m->str();
        std::smatch sides;
        out += text.substr(at, m->position() - at);
        if (word.starts_with("--"))
            out += "\\fB" + std::regex_replace(word, std::regex("-"), "\\-") + "\\fR";
        else if (std::regex_match(word, sides, size))
            out += italic(sides[1].str()) + "x" + italic(sides[2].str());
        else
            out += italic(word);
        at = m->position() + word.size();
    }
    return out + text.substr(at);
}

std::string synopsis() {
    std::istringstream lines(sky::usageSynopsis());
    std::string out = ".nf\n", line;
    const std::string usage = "usage: ";
    while (std::getline(lines, line)) {
        // The usage's own lines are indented to follow "usage: "; the page has no such prefix.
        line.erase(0, line.starts_with(usage) ? usage.size() : std::min(usage.size(), line.size()));
        line = troff(line);
        const std::size_t name = line.find("skyshift");
        if (name != std::string::npos) line.replace(name, 8, "\\fBskyshift\\fR");
        out += line + "\n";
    }
    return out + ".fi\n";
}

std::string options() {
    std::string out;
    for (const sky::OptionWords& o : sky::optionWords()) {
        out += ".TP\n" + troff(std::string(o.name) + (o.value.empty() ? "" : " ")) + "\\fI" +
               std::string(o.value) + "\\fR\n" + troff(std::string(o.help)) + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyshift_make_man_page TEMPLATE OUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "skyshift_make_man_page: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream page;
    int filled = 0;
    for (std::string line; std::getline(in, line);) {
        if (line == ".\\\" SYNOPSIS" || line == ".\\\" OPTIONS") {
            page << (line.ends_with("SYNOPSIS") ? synopsis() : options());
            ++filled;
        } else {
            page << line << "\n";
        }
    }
    if (filled != 2) {
        std::fprintf(stderr, "skyshift_make_man_page: %s lacks the SYNOPSIS or OPTIONS line\n",
                     argv[1]);
        return 1;
    }
    std::ofstream out(argv[2]);
    out << page.str();
    if (!out.flush()) {
        std::fprintf(stderr, "skyshift_make_man_page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
