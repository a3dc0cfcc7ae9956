/*
 * Links spell events to the runes that display them. SpellUI builds a map from spell id to rune
 * once in Awake, and uses it to show a rune on unlock and light it on a cast. A lit rune registers
 * itself for system updates, drives its image's alpha from a curve, and unregisters when its time
 * is up or it is reset or disabled.
 */
#include "game/ui/SpellUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/profile/PlayerProfile.h"

namespace UI {

// SpellRune

std::vector<std::string> SpellRune::ListSpellIds() const {
    std::vector<std::string> ids;
    ids.reserve(m_SpellData.size());
    // Empty spell references are skipped, so the result can be shorter than the list.
    for (const auto& spell : m_SpellData)
        if (spell) ids.push_back(spell->Id());
    return ids;
}

void SpellRune::Highlight() {
    // A cast during a running highlight starts it over from 0.
    Reset();
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void SpellRune::Reset() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
    _run.m_HTimer = 0;
    // Applies the curve's value at 0, so a rune is dark at rest only if its curve starts at 0.
    SetProgress(0);
}

void SpellRune::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

void SpellRune::OnSystemUpdate(float deltaTime) {
    // MoveTowards stops exactly at the highlight time: with a time of 1, a timer of 0.98 and a
    // tick of 0.05 give 1, so the curve's end is shown before updates stop. The time must be above
    // 0, as the next line divides by it.
    _run.m_HTimer = Engine::Mathf::MoveTowards(_run.m_HTimer, m_HighlightTime, deltaTime);
    SetProgress(_run.m_HTimer / m_HighlightTime);
    if (_run.m_HTimer >= m_HighlightTime) UpdateSys::UpdateSystem::StopUpdate(*this);
}

void SpellRune::SetProgress(float progress) {
    if (!m_HighlightImage) return;
    // The result is clamped as well, because a curve can overshoot between its keys.
    float alpha = Engine::Mathf::Clamp01(m_HighlightCurve.Evaluate(Engine::Mathf::Clamp01(progress)));
    m_HighlightImage->SetAlpha(alpha);
}

// SpellUI

void SpellUI::Awake() {
    _run.m_RunesMap.reserve(10);
    for (const auto& rune : m_Runes)
        if (rune)
            for (const std::string& id : rune->ListSpellIds()) _run.m_RunesMap[id] = rune;
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(
        Data::Hub::CastSpell.Subscribe([this](const Data::CastSpellData& cast) { OnCastSpell(cast.first); }));
    lifetime.Add(Data::Hub::SpellUnlocked.Subscribe([this](const SpellDataBase* spell) {
        if (spell) OnSpellUnlocked(spell->Id());
    }));
    lifetime.Add(Data::Hub::LevelGenerationStarted.Subscribe([this](auto&&) { ShowUnlockedSpells(); }));
    lifetime.Add(Data::Hub::LevelStarted.Subscribe([this](const Engine::Unit&) { ResetUI(); }));
    lifetime.Add(Data::Hub::LevelProgressChanged.Subscribe([this](float) { ResetUI(); }));
}

SpellRune* SpellUI::RuneOf(const std::string& spellId) const {
    auto it = _run.m_RunesMap.find(spellId);
    return it != _run.m_RunesMap.end() ? it->second.get() : nullptr;
}

void SpellUI::ShowUnlockedSpells() {
    for (const auto& rune : m_Runes) {
        if (!rune) continue;
        std::vector<std::string> ids = rune->ListSpellIds();
        // A rune with no spells is hidden without asking the profile.
        rune->gameObject()->SetActive(!ids.empty() && Profile::PlayerProfile::SpellUnlocked(ids));
    }
}

void SpellUI::ResetUI() {
    for (const auto& rune : m_Runes)
        if (rune) rune->Reset();
}

void SpellUI::OnSpellUnlocked(const std::string& spellId) {
    if (SpellRune* rune = RuneOf(spellId)) rune->gameObject()->SetActive(true);
}

void SpellUI::OnCastSpell(const std::string& spellId) {
    // Must come before the highlight, or it would clear the rune just lit.
    if (m_ResetAllOnHighlight) ResetUI();
    if (SpellRune* rune = RuneOf(spellId)) rune->Highlight();
}

}  // namespace UI
