#pragma once
// The designer-data types of sound: sound events and the pooled player that plays them, the music
// settings and player, and the ambient player of the levels' sound sets.

namespace Content {
struct GameContentTypes;
}

namespace FX {

void RegisterFxContent(Content::GameContentTypes& types);

}  // namespace FX
