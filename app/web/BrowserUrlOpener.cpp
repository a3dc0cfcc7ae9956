#include "app/web/BrowserUrlOpener.h"

#include <emscripten/emscripten.h>

namespace {
EM_JS(void, spellrail_open_url, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
}  // namespace

namespace Web {

void BrowserUrlOpener::Open(const std::string& url) {
    spellrail_open_url(url.c_str());
}

}  // namespace Web
