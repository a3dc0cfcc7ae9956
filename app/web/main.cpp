// spellrail in the browser: the page's address options are the command line (?autoplay=1&seed=5);
// the save folder is loaded from IndexedDB before the game starts. Prints to the browser's console.
#include <emscripten/emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/spellrail/Options.h"
#include "app/web/IndexedDbFileSystem.h"
#include "app/web/PageOptions.h"
#include "app/web/PageStatus.h"
#include "app/web/WebGame.h"

int main() {
    std::vector<std::string> arguments;
    std::string error;
    Spellrail::Options options;
    if (!Web::QueryToArguments(emscripten_run_script_string("location.search"), arguments, error) ||
        !Spellrail::ParseOptions(arguments, options, error)) {
        std::cerr << "spellrail: " << error << "\n";
        Web::ReportFailure(error);
        return 1;
    }
    options.content = "/content";
    Web::IndexedDbFileSystem::Mount(Web::WebGame::kDataFolder, [options] { Web::WebGame::Start(options); });
    return 0;
}
