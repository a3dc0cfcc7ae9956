#pragma once
// A book of spells (kind "spellBook"), each under the id of the gesture that casts it. One lookup
// answers both which spell a gesture casts and which spell has an id. Read-only at run time; the
// lookup table is built from the entries when the book is loaded, and again if it is found empty.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "game/spells/SpellDataBase.h"

class SpellBookData final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "spellBook";

    struct GestureSpellLink {
        std::string GestureId;
        Engine::Assets::AssetRef<SpellDataBase> Spell;

        template <class V>
        void Reflect(V& v) {
            v("GestureId", GestureId, {.required = true, .nonEmpty = true});
            v("Spell", Spell, {.nonEmpty = true});
        }
    };

    // Looks `key` up as a gesture id or a spell id (exact, case-sensitive).
    bool TryGetValue(std::string_view key, const SpellDataBase*& value) const;
    // The spell under `key`, or null.
    const SpellDataBase* operator[](std::string_view key) const;
    // The spell of an entry drawn uniformly with the engine's generator (it may be missing where the
    // entry names none); null for a book without entries.
    const SpellDataBase* GetRandomSpell() const;
    // Rebuilds the lookup table: each entry with a non-blank gesture id and a spell is found by both
    // its gesture id and its spell's id; a later entry wins an equal key.
    void FillGrimoire() const;
    // Null, empty or only white space: no usable key.
    static bool IsBlank(std::string_view key);

    const std::vector<GestureSpellLink>& Spells() const { return m_Spells; }
    // Built in code (tools, tests).
    void SetSpells(std::vector<GestureSpellLink> spells) {
        m_Spells = std::move(spells);
        FillGrimoire();
    }

    template <class V>
    void Reflect(V& v) {
        v("m_Spells", m_Spells, {.nonEmpty = true});
    }

private:
    std::vector<GestureSpellLink> m_Spells;
    // Run-time lookup only, never walked.
    mutable std::unordered_map<std::string, const SpellDataBase*> m_Grimoire;
};
