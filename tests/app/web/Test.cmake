# The browser build's pieces that are plain C++ are tested natively, with the game's option parser.
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/web/PageOptions.cpp ${PROJECT_SOURCE_DIR}/app/spellrail/Options.cpp)
