#pragma once
// Fills the "{0}" of a designer format string ("LEVEL {0}", "Level {0} completed!") with a number.

#include <cstdint>
#include <string>
#include <string_view>

namespace UI::Screens {

// Every "{0}" in `format` replaced by `value`; the rest as it stands.
std::string FormatNumber(std::string_view format, int64_t value);

}  // namespace UI::Screens
