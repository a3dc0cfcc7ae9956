#pragma once
// The spell runes of the game screen: one rune per spell family the player can own, shown once the
// player owns one of its spells, lit up when one of its spells is cast and fading along its curve.
// Every highlight is cleared when a level starts and whenever the rig passes a control point.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Curve.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/frame/UpdateContracts.h"
#include "game/spells/SpellDataBase.h"

namespace UI {

class SpellRune final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    SpellRune() = default;
    std::string TypeName() const override { return "SpellRune"; }
    SPELLRAIL_CLONABLE(SpellRune)

    // The ids of the rune's spells, in order.
    std::vector<std::string> ListSpellIds() const;
    // Starts the highlight from 0.
    virtual void Highlight();
    // Highlight off: progress 0, no updates.
    virtual void Reset();
    void OnSystemUpdate(float deltaTime) override;

    float HighlightTimer() const { return _run.m_HTimer; }

    template <class V>
    void Reflect(V& v) {
        v("m_SpellData", m_SpellData);
        v("m_HighlightImage", m_HighlightImage, {.nonEmpty = true});
        v("m_HighlightTime", m_HighlightTime, {.positive = true});
        v("m_HighlightCurve", m_HighlightCurve);
        // The glyph's look, for the screen's designers; the rune itself never reads them.
        v("m_GlyphName", m_GlyphName);
        v("m_OnSprite", m_OnSprite);
        v("m_OffSprite", m_OffSprite);
        v("m_GlyphImage", m_GlyphImage);
        v("m_GlyphText", m_GlyphText);
    }

protected:
    void Start() override { Reset(); }
    void OnDisable() override;

private:
    void SetProgress(float progress);

    std::vector<Engine::Assets::AssetRef<SpellDataBase>> m_SpellData;
    Engine::Ref<Engine::Image> m_HighlightImage;
    float m_HighlightTime = 1;
    Engine::AnimationCurve m_HighlightCurve;
    std::string m_GlyphName;
    std::string m_OnSprite;
    std::string m_OffSprite;
    Engine::Ref<Engine::Image> m_GlyphImage;
    Engine::Ref<Engine::Text> m_GlyphText;
    struct RunState {
        float m_HTimer = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class SpellUI final : public Engine::Behaviour {
public:
    SpellUI() = default;
    std::string TypeName() const override { return "SpellUI"; }
    SPELLRAIL_CLONABLE(SpellUI)

    // Each rune shown exactly when the player owns one of its spells.
    void ShowUnlockedSpells();
    void ResetUI();
    void OnSpellUnlocked(const std::string& spellId);
    void OnCastSpell(const std::string& spellId);

    template <class V>
    void Reflect(V& v) {
        v("m_Runes", m_Runes);
        v("m_ResetAllOnHighlight", m_ResetAllOnHighlight);
    }

protected:
    void Awake() override;

private:
    SpellRune* RuneOf(const std::string& spellId) const;

    std::vector<Engine::Ref<SpellRune>> m_Runes;
    bool m_ResetAllOnHighlight = false;
    struct RunState {
        // Looked up only, never walked.
        std::unordered_map<std::string, Engine::Ref<SpellRune>> m_RunesMap;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
