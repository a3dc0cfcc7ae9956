// Every registered component type that can be cloned keeps all its designer fields in a clone (what
// pools make): each one, with every field set away from its default through its Reflect, is copied by
// Instantiate and the copy's dump, references written as paths inside the copy, equals the original's.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/content/GameContent.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {
std::string DumpInside(const GameObject& root, const Component& component, const ComponentTypes& types) {
    DumpScope scope(root, [&types](const Component& c) {
        auto* entry = types.EntryOf(c);
        return entry ? entry->typeName : std::string();
    });
    return types.EntryOf(component)->dump(component);
}
}  // namespace

TEST(RegisteredComponents, ACloneDumpsLikeItsOriginal) {
    World::Reset();
    Content::GameContentTypes types;
    Content::RegisterGameContent(types);
    ASSERT_FALSE(types.components.entries().empty());
    for (const ComponentTypes::Entry& entry : types.components.entries()) {
        SCOPED_TRACE(entry.typeName);
        // Inactive, so that no lifecycle runs: the fields are all that is compared.
        GameObject* original = GameObject::Create(entry.typeName);
        original->SetActive(false);
        Component* component = entry.add(*original);
        entry.sample(*component);
        size_t index = 0;
        while (original->GetComponentAt(index) != component) ++index;
        GameObject* copy = nullptr;
        try {
            copy = Instantiate(*original);
        } catch (const NotImplementedError&) {
            // A type that is never copied (singletons, screens, hands) says so clearly.
            Destroy(original);
            continue;
        }
        Component* cloned = copy->GetComponentAt(index);
        EXPECT_EQ(DumpInside(*copy, *cloned, types.components),
                  DumpInside(*original, *component, types.components));
        Destroy(original);
        Destroy(copy);
    }
    World::Reset();
}
