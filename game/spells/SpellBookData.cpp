/*
 * Resolves gesture ids and spell ids through one map of plain pointers, filled from the entry
 * list.
 */
#include "game/spells/SpellBookData.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Random.h"

bool SpellBookData::IsBlank(std::string_view key) {
    // An empty key counts as blank, since all_of holds for no characters; unsigned char keeps
    // isspace defined for bytes above 127.
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void SpellBookData::FillGrimoire() const {
    m_Grimoire.clear();
    for (const GestureSpellLink& link : m_Spells) {
        if (IsBlank(link.GestureId) || !link.Spell) continue;
        // Both keys share one map, so a later entry's gesture id can also replace an earlier
        // entry's spell id.
        m_Grimoire[link.GestureId] = link.Spell.get();
        m_Grimoire[link.Spell->Id()] = link.Spell.get();
    }
}

bool SpellBookData::TryGetValue(std::string_view key, const SpellDataBase*& value) const {
    if (m_Grimoire.empty()) FillGrimoire();
    auto it = m_Grimoire.find(std::string(key));
    value = it == m_Grimoire.end() ? nullptr : it->second;
    return value != nullptr;
}

const SpellDataBase* SpellBookData::operator[](std::string_view key) const {
    const SpellDataBase* value = nullptr;
    TryGetValue(key, value);
    return value;
}

const SpellDataBase* SpellBookData::GetRandomSpell() const {
    if (m_Spells.empty()) return nullptr;
    // The draw is over entries, so a spell linked to two gestures is twice as likely.
    const int index = Engine::Random::Range(0, static_cast<int>(m_Spells.size()));
    return m_Spells[static_cast<size_t>(index)].Spell.get();
}
