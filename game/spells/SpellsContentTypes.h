#pragma once
// The content types of spells and gestures: spell data, spell books, gesture patterns and the
// drawing surface's components.

namespace Content {
struct GameContentTypes;
}

namespace Spells {

void RegisterSpellsContent(Content::GameContentTypes& t);

}  // namespace Spells
