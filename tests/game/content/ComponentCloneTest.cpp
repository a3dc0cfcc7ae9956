// Every registered component type keeps all its designer fields in a clone (what pools make): each
// one, with every field set away from its default through its Reflect, is copied by Instantiate and
// the copy's dump, references written as paths inside the copy, equals the original's. The few types
// that must never be copied refuse it clearly.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Errors.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/content/GameContent.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {
// One per game by role: a copy would be a second process-wide instance (settings, features, stats),
// a second owner of the same pools, a second set of built hands, or a second listener that credits,
// counts or reports each level again or plays the music and ambient beds over it.
const std::set<std::string> kNeverCopied = {
    "GameSettings",     "FeaturesManager",      "SkinsManager",     "StatsTracker",
    "GenericPooler",    "AutoPooler",           "PoolingPreWarmer", "HandSet",
    "PlayerController", "LevelProgressHandler", "AnalyticsTracker", "GameAnalyticsIntegration",
    "MusicPlayer",      "AmbientPlayer"};

// Arrived with the win screen's stages, the leaderboard and the rate-us prompt, and not clonable
// yet: their runtime state still sits among their settings. Remove a type from here once it clones.
const std::set<std::string> kNotClonableYet = {
    "ScoresStage",     "UnlockFeatureStage", "UnlockSpellStage", "UnlockSingleFeatureUI",
    "UnlockFeatureUI", "LeaderboardUI",      "StarButton",       "RateUsScreen"};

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
    std::set<std::string> refusingSeen;
    for (const ComponentTypes::Entry& entry : types.components.entries()) {
        SCOPED_TRACE(entry.typeName);
        // Inactive, so that no lifecycle runs: the fields are all that is compared.
        GameObject* original = GameObject::Create(entry.typeName);
        original->SetActive(false);
        Component* component = entry.add(*original);
        entry.sample(*component);
        size_t index = 0;
        while (original->GetComponentAt(index) != component) ++index;
        if (kNeverCopied.contains(entry.typeName) || kNotClonableYet.contains(entry.typeName)) {
            refusingSeen.insert(entry.typeName);
            EXPECT_THROW(Instantiate(*original), NotImplementedError);
            Destroy(original);
            continue;
        }
        GameObject* copy = Instantiate(*original);
        Component* cloned = copy->GetComponentAt(index);
        EXPECT_EQ(typeid(*cloned), typeid(*component));  // not sliced to a base class
        EXPECT_EQ(DumpInside(*copy, *cloned, types.components),
                  DumpInside(*original, *component, types.components));
        Destroy(original);
        Destroy(copy);
    }
    std::set<std::string> refusing = kNeverCopied;
    refusing.insert(kNotClonableYet.begin(), kNotClonableYet.end());
    EXPECT_EQ(refusingSeen, refusing);  // each one is a registered type
    World::Reset();
}
