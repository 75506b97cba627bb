#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace sky::test {

// A test name from any text: letters and digits kept; a minus starting a word spelt "minus", "="
// spelt "eq" and a quote "quote", so that cases differing only there keep different names; every
// other run of characters one '_'.
inline std::string caseName(std::string_view text) {
    std::string name;
    auto word = [&](const char* w) {
        if (!name.empty() && name.back() != '_') name += '_';
        name += w;
        name += '_';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool startsWord = i == 0 || text[i - 1] == ' ';
        const bool nextIsDash = i + 1 < text.size() && text[i + 1] == '-';
        if (std::isalnum(c)) {
            name += char(c);
        } else if (c == '-' && startsWord && !nextIsDash && i + 1 < text.size()) {
            word("minus");
        } else if (c == '=') {
            word("eq");
        } else if (c == '\'' || c == '"') {
            word("quote");
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "empty" : name;
}

// Names each case of a table by what its PrintTo says of it, so that a failing case reads as
// its meaning, not as its index or its bytes.
struct NamedByPrintTo {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace sky::test
