/*
 * Plugs the spell data kinds and the spell and gesture components into the content system. Plain
 * fields are read by reflection; spell books and gesture patterns go through their own readers for
 * a step that reflection cannot do. A rule then looks at whole books, because a key clash shows
 * only when the entries are compared with each other.
 */
#include "game/spells/SpellsContent.h"

#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataReader.h"
#include "engine/assets/Template.h"
#include "engine/gestures/DrawDetector.h"
#include "engine/gestures/GestureLine.h"
#include "engine/gestures/GesturePattern.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "game/spells/GestureHandler.h"
#include "game/spells/GestureRepeater.h"
#include "game/spells/RepeaterControllers.h"
#include "game/spells/SpellBookData.h"
#include "game/spells/SpellCaster.h"
#include "game/spells/SpellDataBase.h"
#include "game/spells/SpellHandAnimator.h"
#include "game/spells/WandVFX.h"

namespace Spells {

namespace {

using namespace Engine::Assets;
using Engine::Gestures::GestureMatcher;
using Engine::Gestures::GesturePattern;

bool ReadPattern(Asset& asset, const DataValue& data, ReadContext& ctx) {
    auto& pattern = static_cast<GesturePattern&>(asset);
    if (!ReadRecord(data, pattern, ctx, {"type", "id"})) return false;
    bool ok = true;
    // The loop goes on after a bad drawing, so one load reports them all. A drawing whose points
    // all coincide has length 0 and fails; the negated test also catches NaN, which `<= 0` would
    // let through.
    for (size_t i = 0; i < pattern.templates().size(); ++i)
        if (!(GestureMatcher::PathLength(pattern.templates()[i]) > 0)) {
            ctx.Error(data.Member("templates").At(i),
                      "a template drawing needs at least two distinct points");
            ok = false;
        }
    return ok;
}

bool ReadBook(Asset& asset, const DataValue& data, ReadContext& ctx) {
    auto& book = static_cast<SpellBookData&>(asset);
    if (!ReadRecord(data, book, ctx, {"type", "id"})) return false;
    // The lookup is built from the spells that the entries refer to, so it waits until references
    // are resolved. The callback holds the book by reference, so the book must stay at its address
    // until then.
    ctx.AfterResolve([&book] { book.FillGrimoire(); });
    return true;
}

// Gesture ids and spell ids share one key space in a book: a key that leads to two spells would
// let the last entry silently hide the other.
void BookKeysRule(const AssetDatabase& pack, ContentErrors& errors) {
    for (const SpellBookData* book : pack.All<SpellBookData>()) {
        std::map<std::string, const SpellDataBase*, std::less<>> keys;
        DataValue source = pack.SourceOf(*book);
        const auto& entries = book->Spells();
        for (size_t i = 0; i < entries.size(); ++i) {
            const SpellDataBase* spell = entries[i].Spell.get();
            if (!spell) continue;
            for (const std::string& key : {entries[i].GestureId, spell->Id()}) {
                // emplace keeps the first spell under a key. An entry whose gesture id equals its
                // spell id meets itself here and passes. If entry 0 is "fire" with spell "fire"
                // and entry 1 is "fire" with spell "ice", the second lookup finds the other spell
                // and the error lands on entry 1.
                auto [it, added] = keys.emplace(key, spell);
                if (!added && it->second != spell)
                    errors.Error(book->file(), source.Member("spells").At(i).path(),
                                 "the key \"" + key + "\" leads to two spells (\"" + it->second->Id() +
                                     "\" and \"" + spell->Id() +
                                     "\"); every gesture id should equal its spell id");
            }
        }
    }
}

}  // namespace

void RegisterSpellsContent(AssetTypes& assets, ComponentTypes& components) {
    assets.Register<SpellDataBase>("SpellDataBase");
    assets.Register<SpellBookData>("SpellBookData", ReadBook);
    assets.Register<GesturePattern>("GesturePattern", ReadPattern);
    assets.AddRule(BookKeysRule);

    components.Register<SpellCaster>();
    components.Register<Gestures::GestureHandler>();
    components.Register<Engine::Gestures::DrawDetector>();
    components.Register<Engine::Gestures::GestureLine>();
    components.Register<GestureRepeater>();
    components.Register<TiltRepeaterController>();
    components.Register<MoveRepeaterController>();
    components.Register<IKRepeaterController>();
    components.Register<PostIKTransformSync>();
    components.Register<SpellHandAnimator>();
    components.Register<WandVFX>();
}

}  // namespace Spells
