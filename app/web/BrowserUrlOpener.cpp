/*
 * Passes the engine's URL requests to a function in the page's script.
 */
#include "app/web/BrowserUrlOpener.h"

// In page-library.js.
extern "C" void spellrail_open_url(const char* url);

namespace Web {

void BrowserUrlOpener::Open(const std::string& url) {
    spellrail_open_url(url.c_str());
}

}  // namespace Web
