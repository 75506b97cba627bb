#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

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

// Names the cases of a table of indices after what each index means: a name for every index.
template <std::size_t N>
struct NamedIndex {
    const char* names[N];
    std::string operator()(const ::testing::TestParamInfo<int>& info) const {
        return names[info.param];
    }
};

// The game's modes by their stored number ("SelectedMode").
inline const NamedIndex<3> kModeNames{{"Career", "FreeRide", "Tutorial"}};

// A screen's size as a name: "2340x1080".
inline std::string sizeName(glm::vec2 size) {
    return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
}

struct NamedBySize {
    std::string operator()(const ::testing::TestParamInfo<glm::vec2>& info) const {
        return sizeName(info.param);
    }
};

// Names a case by a prefix and its index: "Bike0", "Bike1", ...
struct NamedWithPrefix {
    const char* prefix;
    std::string operator()(const ::testing::TestParamInfo<int>& info) const {
        return prefix + std::to_string(info.param);
    }
};

}  // namespace sky::test
