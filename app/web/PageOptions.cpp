/*
 * Splits the query at '&' and each pair at its first '=', decodes both halves and looks the name
 * up in two lists: a switch becomes one argument, a value option two, in the order of the query.
 * The first bad option ends the parse; the arguments gathered before it stay in the output, so
 * they mean something only when the result is true.
 */
#include "app/web/PageOptions.h"

#include <algorithm>
#include <array>

namespace Web {

namespace {
// The refusal message in QueryToArguments spells these names out again, so a change to either list
// needs one there too.
constexpr std::array<std::string_view, 2> kSwitches = {"autoplay", "log-signals"};
constexpr std::array<std::string_view, 3> kValues = {"seed", "levels", "frames"};

bool IsIn(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the address's %XX escapes and '+' for space; false for a broken escape.
bool Decode(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text. In "%41" the last index, 2, is below the size,
            // 3, and the digits give 4 * 16 + 1 = 65, an 'A'; "%4" gets -1 here and is refused.
            int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
            if (low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return true;
}
}  // namespace

bool QueryToArguments(std::string_view query, std::vector<std::string>& arguments, std::string& error) {
    arguments.clear();
    if (query.starts_with('?')) query.remove_prefix(1);
    while (!query.empty()) {
        // With no '&' left, find gives npos and the pair is the whole rest. The clamp on
        // remove_prefix does the same when there is no '&' to skip.
        size_t end = std::min(query.find('&'), query.size());
        std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        // A doubled '&' is harmless.
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string name, value;
        // Decoded only after the split, so an escaped '&' or '=' (%26, %3D) stays part of its name
        // or value. Without an '=' the whole pair is the name and the value is empty.
        if (!Decode(pair.substr(0, eq), name) ||
            !Decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1), value)) {
            error = "the page option '" + std::string(pair) + "' has a broken %-escape";
            return false;
        }
        if (IsIn(name, kSwitches)) {
            if (!value.empty() && value != "1" && value != "0") {
                error = "the page option " + name + " takes 1 or 0, got '" + value + "'";
                return false;
            }
            // A switch set to 0 is accepted but adds nothing.
            if (value != "0") arguments.push_back("--" + name);
        } else if (IsIn(name, kValues)) {
            // An empty value is still passed as an argument of its own, so the option after it is
            // not taken for the value.
            arguments.push_back("--" + name);
            arguments.push_back(value);
        } else {
            error = "the page takes no option '" + name +
                    "' (it takes autoplay, log-signals, seed, levels, frames)";
            return false;
        }
    }
    return true;
}

}  // namespace Web
