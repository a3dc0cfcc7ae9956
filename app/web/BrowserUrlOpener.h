#pragma once
// Opens URLs in a new browser tab, cut off from the game's page.

#include "engine/runtime/Application.h"

namespace Web {

class BrowserUrlOpener final : public Engine::IUrlOpener {
public:
    void Open(const std::string& url) override;
};

}  // namespace Web
