#pragma once
// The designer-data types of the hands: the hand configurations and spell data, the skins, the hand
// controllers, aim boxes, touch regions and powers the rig's hand entries are made of, the beam and
// line effects, and the features manager's defaults; also the renderers hand models and beams draw
// with.

namespace Content {
struct GameContentTypes;
}

namespace Hands {

void RegisterHandsContent(Content::GameContentTypes& types);

}  // namespace Hands
