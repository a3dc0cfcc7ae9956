#pragma once
// The designer-data types of enemies and their effects: the animation, ragdoll, navigation and
// particle components their templates are made of, the pooled particle effects, and the animator
// controller assets (checked when the pack loads).

namespace Content {
struct GameContentTypes;
}

namespace Enemies {

void RegisterEnemyContent(Content::GameContentTypes& types);

}  // namespace Enemies
