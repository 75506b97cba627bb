#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/preference_store.h"

namespace sky {

// The text form of a preference, one pair of writer and reader so that every line
// --print-prefs writes reads back through --set-pref: KEY=VALUE, the value an integer (-12) or a
// text in double quotes. Inside quotes \" \\ \n \r \t stand for themselves and \xHH for any other
// byte; the writer escapes quotes, backslashes and every control character. A key that is empty,
// starts with a quote, or holds '=' or a control character is quoted the same way.
struct PreferenceAssignment {
    std::string key;
    PreferenceStore::Value value;
};

// "say \"hi\"" for the text: say "hi"
std::string quotePreferenceText(std::string_view text);
// One line without its line break.
std::string formatPreference(std::string_view key, const PreferenceStore::Value& value);
// Every stored preference, one line each, sorted by key.
std::string formatPreferences(const PreferenceStore& store);
// KEY=VALUE as written above; nothing when the text is not of that form.
std::optional<PreferenceAssignment> parsePreferenceAssignment(std::string_view text);

}  // namespace sky
