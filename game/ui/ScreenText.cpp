/*
 * Builds the text in one pass from left to right: "+{0}" with 250 gives "+250".
 */
#include "game/ui/ScreenText.h"

namespace UI::Screens {

std::string FormatNumber(std::string_view format, int64_t value) {
    std::string out;
    std::string number = std::to_string(value);
    for (size_t i = 0; i < format.size();) {
        // Near the end fewer than three characters remain, so a cut-off "{0" cannot match and is
        // copied.
        if (format.compare(i, 3, "{0}") == 0) {
            out += number;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace UI::Screens
