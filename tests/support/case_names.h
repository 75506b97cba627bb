#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace sky::test {

// A test name from any text: letters and digits kept, a minus before a digit spelt "minus",
// every other run of characters one '_'.
inline std::string caseName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            name += char(c);
        } else if (c == '-' && i + 1 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            name += "minus";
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
