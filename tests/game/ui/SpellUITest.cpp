// The spell runes: shown for owned spells, lit up by casts and fading along their curve, cleared by
// the level's start and progress.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/SpellUI.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using Data::Hub;
using Profile::PlayerProfile;
using TestSupport::SetField;

// Builds spell runes and their SpellUI by hand, then drives them with Hub signals for casts,
// unlocks and level events. Results are read from each rune's active flag and from the alpha of
// its highlight image. The spells a, b and c are made in SetUp, and MakeUI takes runes that
// MakeRune has already built.
class SpellRunes : public ::testing::Test {
protected:
    void SetUp() override {
        harness.headless().Boot();
        // The profile is static and outlives a test, so it is reset here and again in the
        // destructor; otherwise an unlocked spell would leak into the next test.
        PlayerProfile::Reset();
        for (const char* id : {"a", "b", "c"}) {
            // Held by pointer so that a spell's address stays the same when the vector grows; the
            // runes are built from those addresses.
            auto& spell = spells.emplace_back(std::make_unique<SpellDataBase>());
            spell->Set(id, 1);
        }
    }
    ~SpellRunes() override { PlayerProfile::Reset(); }

    UI::SpellRune* MakeRune(std::vector<const SpellDataBase*> of) {
        Engine::ObjectTreeBuild build;
        Engine::GameObject* go = Engine::GameObject::Create("Rune");
        auto* image = Engine::GameObject::Create("Highlight", go->transform())->AddComponent<Engine::Image>();
        // Glow() indexes this list, so its argument is the order of creation and not the position
        // in a SpellUI.
        images.push_back(image);
        auto* rune = go->AddComponent<UI::SpellRune>();
        std::vector<Engine::Assets::AssetRef<SpellDataBase>> refs(of.begin(), of.end());
        SetField(*rune, "m_SpellData", refs);
        SetField(*rune, "m_HighlightImage", Engine::Ref<Engine::Image>(image));
        SetField(*rune, "m_HighlightTime", 0.5f);
        // The curve runs over 0 to 1 of the highlight time. With 0.5 s, the peak of 1 falls at
        // 0.25 s and the end value 0.25 at 0.5 s.
        SetField(*rune, "m_HighlightCurve", Engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0.25f}}));
        return rune;
    }
    UI::SpellUI* MakeUI(std::vector<UI::SpellRune*> runes, bool resetAll) {
        Engine::ObjectTreeBuild build;
        auto* ui = Engine::GameObject::Create("SpellUI")->AddComponent<UI::SpellUI>();
        SetField(*ui, "m_Runes", std::vector<Engine::Ref<UI::SpellRune>>(runes.begin(), runes.end()));
        SetField(*ui, "m_ResetAllOnHighlight", resetAll);
        return ui;
    }
    static void Cast(const char* id) { Hub::CastSpell.OnNext({id, {}}); }
    float Glow(size_t rune) const { return images[rune]->color().a; }

    TestSupport::GameHarness harness;
    std::vector<std::unique_ptr<SpellDataBase>> spells;
    std::vector<Engine::Image*> images;
};

// One owned spell is enough: b shows the rune that lists a and b. A rune with no spells stays
// hidden.
TEST_F(SpellRunes, ARuneIsShownOnceOneOfItsSpellsIsOwnedAndWhenOneIsUnlockedMidLevel) {
    UI::SpellRune* ab = MakeRune({spells[0].get(), spells[1].get()});
    UI::SpellRune* c = MakeRune({spells[2].get()});
    UI::SpellRune* none = MakeRune({});
    MakeUI({ab, c, none}, false);
    PlayerProfile::UnlockedSpells().Add("b");
    Hub::LevelGenerationStarted.OnNext(nullptr);
    EXPECT_TRUE(ab->gameObject()->activeSelf());
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_FALSE(none->gameObject()->activeSelf());
    // The profile still holds just b, so the signal alone has to show the rune.
    Hub::SpellUnlocked.OnNext(spells[2].get());
    EXPECT_TRUE(c->gameObject()->activeSelf());
}

TEST_F(SpellRunes, ACastLightsItsRuneAlongTheCurveAndTheLastValueStays) {
    UI::SpellRune* rune = MakeRune({spells[0].get()});
    MakeUI({rune}, false);
    harness.Frame();
    Cast("a");
    harness.Seconds(0.25);
    EXPECT_NEAR(Glow(0), 1, 0.08f);
    harness.Seconds(1);
    // 1.25 s is well past the highlight time, so the glow rests on the curve's last value and does
    // not drop to 0.
    EXPECT_FLOAT_EQ(Glow(0), 0.25f);
    Cast("a");  // a rune already lit starts again from 0
    EXPECT_FLOAT_EQ(Glow(0), 0);
    EXPECT_FLOAT_EQ(rune->HighlightTimer(), 0);
}

TEST_F(SpellRunes, ResetAllClearsEveryOtherRuneEvenForAnUnlistedSpellAndTheLevelClearsThemAll) {
    for (bool resetAll : {false, true}) {
        UI::SpellRune* a = MakeRune({spells[0].get()});
        UI::SpellRune* b = MakeRune({spells[1].get()});
        UI::SpellUI* ui = MakeUI({a, b}, resetAll);
        // The list still holds the images of the previous round, so the current pair is the last
        // two: index 0 in the first round, 2 in the second.
        size_t first = images.size() - 2;
        harness.Frame();
        Cast("a");
        Cast("b");
        harness.Seconds(1);
        // Without the reset, a rests at 0.25 after its curve ends; with it, casting b has cleared
        // a.
        EXPECT_EQ(Glow(first) > 0, !resetAll);
        EXPECT_GT(Glow(first + 1), 0);
        // No rune lists this spell, yet with the reset on it still clears b.
        Cast("nobody");
        EXPECT_EQ(Glow(first + 1) > 0, !resetAll);
        Cast("a");
        Cast("b");
        harness.Seconds(1);
        Hub::LevelProgressChanged.OnNext(0.5f);
        EXPECT_FLOAT_EQ(Glow(first), 0);
        EXPECT_FLOAT_EQ(Glow(first + 1), 0);
        Engine::Destroy(ui->gameObject());
        Engine::Destroy(a->gameObject());
        Engine::Destroy(b->gameObject());
        // Lets the destruction take effect, so the old runes do not answer the next round's
        // signals.
        harness.Frame();
    }
}

}  // namespace
