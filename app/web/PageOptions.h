#pragma once
// The page's address options as the game's command line: `?autoplay=1&seed=5&levels=1` is
// `--autoplay --seed 5 --levels 1`. Switches take 1 or nothing (on) or 0 (off); options that make no sense in
// a browser (where files and the window live) are refused.

#include <string>
#include <string_view>
#include <vector>

namespace Web {

// `query` is the address's search part, with or without its '?'. False with a one-line reason in
// `error` for an option the page does not take or a malformed one; values are passed on as they
// are (the game's option parser checks them).
bool QueryToArguments(std::string_view query, std::vector<std::string>& arguments, std::string& error);

}  // namespace Web
