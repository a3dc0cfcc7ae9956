#pragma once
// One spell's designer data (kind "spell"): its id, which the profile stores and features unlock,
// and its timings. Read-only at run time.

#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

class SpellDataBase final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "spell";

    // The spell id; the asset's id unless the data names one.
    const std::string& Id() const { return m_SpellId.empty() ? id() : m_SpellId; }
    // Seconds; carried by the data, read by nothing.
    float Cooldown() const { return m_Cooldown; }
    // Seconds the spell stays active once cast.
    float Duration() const { return m_Duration; }
    // Seconds from the cast command until the spell takes effect.
    float CastTime() const { return m_CastTime; }

    // Built in code (tools, tests).
    void Set(std::string spellId, float duration, float castTime = 0, float cooldown = 0) {
        m_SpellId = std::move(spellId);
        m_Duration = duration;
        m_CastTime = castTime;
        m_Cooldown = cooldown;
    }

    template <class V>
    void Reflect(V& v) {
        v("m_SpellId", m_SpellId);
        v("m_Cooldown", m_Cooldown, {.min = 0});
        v("m_Duration", m_Duration, {.min = 0});
        v("m_CastTime", m_CastTime, {.min = 0});
    }

private:
    std::string m_SpellId;
    float m_Cooldown = 0;
    float m_Duration = 0;
    float m_CastTime = 0;
};
