#pragma once
// The designer-data types of the level props: crates, hydrants, electricity towers, death zones.

namespace Content {
struct GameContentTypes;
}

namespace Envirnoment {

void RegisterEnvironmentContent(Content::GameContentTypes& types);

}  // namespace Envirnoment
