#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

// Every option the game takes is named wherever a player reads about options: --help's synopsis
// and list, the man page's synopsis and options, and the README's synopsis and option table; and
// none of those names an option the game does not take. The option table in
// src/app/command_line.cpp is the source: --help and the man page are made from it, the README
// is written by hand and checked here.

namespace sky::test {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the line `heading` to the next heading of its level or above (empty when the
// heading is missing, so that every option is then reported missing from it).
std::string section(const std::string& text, const std::string& heading, const std::string& next) {
    const std::size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    const std::size_t end = text.find("\n" + next, start + heading.size() + 2);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string readmeCommandLine() {
    std::string text = fileText(std::string(SKYSHIFT_SOURCE_DIR) + "/README.md");
    std::string part = section(text, "## Command line", "## ");
    return part.substr(0, part.find("\n### "));
}

std::string readmeSynopsis() {
    const std::string part = readmeCommandLine();
    const std::size_t open = part.find("```\n");
    if (open == std::string::npos) return "";
    return part.substr(open, part.find("```", open + 4) - open);
}

// The first column of every row of the option table.
std::string readmeTable() {
    std::istringstream lines(readmeCommandLine());
    std::string firstColumns;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("| `-")) firstColumns += line.substr(0, line.find('|', 1)) + "\n";
    return firstColumns;
}

#ifdef SKYSHIFT_MAN_PAGE
// A section of the man page as it reads: troff's minus signs and font changes undone.
std::string manSection(const std::string& name) {
    std::string part = section(fileText(SKYSHIFT_MAN_PAGE), ".SH " + name, ".SH ");
    part = std::regex_replace(part, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(part, std::regex(R"(\\-)"), "-");
}
#endif

struct Place {
    const char* caseName;
    const char* name;  // where a reader finds it, as a failure names it
    std::function<std::string()> text;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.name;
}

const std::vector<Place>& places() {
    static const std::vector<Place> list = {
        {"HelpSynopsis", "--help's synopsis (usageSynopsis in src/app/command_line.cpp)",
         usageSynopsis},
        {"HelpList", "--help's list of options",
         [] { return usage().substr(usageSynopsis().size()); }},
#ifdef SKYSHIFT_MAN_PAGE
        {"ManSynopsis", "the man page's SYNOPSIS (" SKYSHIFT_MAN_PAGE ")",
         [] { return manSection("SYNOPSIS"); }},
        {"ManOptions", "the man page's OPTIONS (" SKYSHIFT_MAN_PAGE ")",
         [] { return manSection("OPTIONS"); }},
#endif
        {"ReadmeSynopsis", "README.md's synopsis (the block under \"## Command line\")",
         readmeSynopsis},
        {"ReadmeTable", "README.md's option table (its first column, under \"## Command line\")",
         readmeTable},
    };
    return list;
}

std::set<std::string> optionsNamedIn(const std::string& text) {
    static const std::regex option("--[a-z][a-z0-9-]*");
    std::set<std::string> named;
    for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m)
        named.insert(m->str());
    return named;
}

std::set<std::string> optionsTheGameTakes() {
    std::set<std::string> taken;
    for (const OptionWords& o : optionWords())
        taken.insert(std::string(o.name));
    return taken;
}

class OptionDocs : public ::testing::TestWithParam<Place> {};

TEST_P(OptionDocs, NamesEveryOptionTheGameTakesAndNoOther) {
    const Place& place = GetParam();
    const std::set<std::string> named = optionsNamedIn(place.text());
    const std::set<std::string> taken = optionsTheGameTakes();
    std::string problems;
    for (const std::string& option : taken)
        if (!named.contains(option))
            problems += option +
                        " (in the option table of src/app/command_line.cpp) is missing "
                        "from " +
                        place.name + "\n";
    for (const std::string& option : named)
        if (!taken.contains(option))
            problems += std::string(place.name) + " names " + option +
                        ", which is not in the option table of src/app/command_line.cpp\n";
    EXPECT_TRUE(problems.empty()) << problems;
}

INSTANTIATE_TEST_SUITE_P(Places, OptionDocs, ::testing::ValuesIn(places()),
                         [](const auto& info) { return std::string(info.param.caseName); });

TEST(OptionDocs, EveryOptionIsDescribedAndTheUsageFitsATerminalOfEightyColumns) {
    for (const OptionWords& o : optionWords())
        EXPECT_FALSE(o.help.empty()) << o.name << " has no words for --help and the man page";
    std::istringstream lines(usage());
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << "--help prints a line wider than a terminal:\n" << line;
}

}  // namespace
}  // namespace sky::test
