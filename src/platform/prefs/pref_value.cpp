/*
 * Turns preferences into KEY=VALUE lines and such lines back into a key and a typed value. The
 * writer quotes every text value, but a key only when a bare one would be misread. On the way
 * back, a quote right after the '=' means a text and anything else has to be an integer. readKey()
 * and readQuoted() cut what they consumed off the front of the caller's view, so parsing has to go
 * key, '=', value.
 */
#include "platform/prefs/pref_value.h"

#include <charconv>

namespace sky {

namespace {

// Takes an unsigned char because bytes from 0x80 up, as in UTF-8 text, could be negative as a
// plain char and would then pass for control characters.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool isPlainKey(std::string_view key) {
    if (key.empty() || key.front() == '"') return false;
    for (unsigned char c : key)
        if (c == '=' || isControl(c)) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text from the front of `text` and drops it from there.
std::optional<std::string> readQuoted(std::string_view& text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string out;
    std::size_t i = 1;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
            // The view is cut only on success, closing quote included; a failure leaves it as it
            // was.
            text.remove_prefix(i);
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= text.size()) return std::nullopt;
        const char e = text[i++];
        switch (e) {
            case '"':
            case '\\':
                out += e;
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // Each digit is fetched only if it is inside the text, so an escape cut off at the
                // end fails instead of reading past it. For \x1f, high is 1 and low is 15, which
                // gives 31.
                const int high = i < text.size() ? hexDigit(text[i]) : -1;
                const int low = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
                if (high < 0 || low < 0) return std::nullopt;
                out += char(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote
}

std::optional<std::string> readKey(std::string_view& text) {
    if (!text.empty() && text.front() == '"') return readQuoted(text);
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = text.substr(0, eq);
    if (!isPlainKey(key)) return std::nullopt;
    // The '=' stays at the front for the caller to check, just as after a quoted key.
    text.remove_prefix(eq);
    return std::string(key);
}

std::optional<PreferenceStore::Value> readValue(std::string_view text) {
    if (!text.empty() && text.front() == '"') {
        std::optional<std::string> s = readQuoted(text);
        // readQuoted() has cut off the quoted part, so whatever remains is text after the closing
        // quote.
        if (!s || !text.empty()) return std::nullopt;
        return PreferenceStore::Value(std::move(*s));
    }
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The number has to fill the whole text: 12x stops early at the x, and a number too large for
    // int sets `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return PreferenceStore::Value(n);
}

}  // namespace

std::string quotePreferenceText(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (isControl(c)) {
                    out += "\\x";
                    // The two halves of the byte become two digits: 0x1b gives 1 and 11, written
                    // \x1b.
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string formatPreference(std::string_view key, const PreferenceStore::Value& value) {
    std::string line = isPlainKey(key) ? std::string(key) : quotePreferenceText(key);
    line += '=';
    if (const int* n = std::get_if<int>(&value)) {
        line += std::to_string(*n);
    } else {
        line += quotePreferenceText(std::get<std::string>(value));
    }
    return line;
}

std::string formatPreferences(const PreferenceStore& store) {
    std::string out;
    store.forEachSorted([&](const std::string& key, const PreferenceStore::Value& value) {
        out += formatPreference(key, value);
        out += '\n';
    });
    return out;
}

std::optional<PreferenceAssignment> parsePreferenceAssignment(std::string_view text) {
    std::optional<std::string> key = readKey(text);
    // A quoted key may be followed by anything, so the '=' is checked here for both kinds of key.
    if (!key || text.empty() || text.front() != '=') return std::nullopt;
    text.remove_prefix(1);
    std::optional<PreferenceStore::Value> value = readValue(text);
    if (!value) return std::nullopt;
    return PreferenceAssignment{std::move(*key), std::move(*value)};
}

}  // namespace sky
