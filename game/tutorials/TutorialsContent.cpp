/*
 * Registers the four tutorial components with the content system and adds one rule over the whole
 * pack. The rule walks each prefab from its root node and, for the two spell tutorials, reads two
 * references straight from the component's data: the rune and the spell book. A book with no spell
 * for that rune becomes a content error against the prefab's file, at the path of the book
 * reference.
 */
#include "game/tutorials/TutorialsContent.h"

#include <typeindex>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/spells/SpellBookData.h"
#include "game/tutorials/KnifeTutorial.h"
#include "game/tutorials/LabTutorial.h"
#include "game/tutorials/SpellTutorial.h"

namespace Tutorials {

namespace {

using namespace Engine::Assets;

// The id after "kind:" in a reference, or empty.
std::string ReferencedId(const DataValue& value, std::string_view kind) {
    // An absent value and a reference of another kind both give an empty id: for the kind "a",
    // "a:b" gives "b" and "c:b" gives nothing.
    if (!value.present()) return {};
    const std::string text = value.AsString();
    const std::string prefix = std::string(kind) + ":";
    return text.starts_with(prefix) ? text.substr(prefix.size()) : std::string{};
}

// A spell tutorial passes only by its rune, and passing gives the spell its book holds for it: a book
// without the rune would teach a rune that gives nothing.
void CheckTutorialBooks(const AssetDatabase& pack, const Template& prefab, const TemplateNode& node,
                        ContentErrors& errors) {
    for (const auto& part : node.components) {
        // The match is on the exact type, so a further kind of spell tutorial is checked only once
        // it is named here.
        if (!part.type || (part.type->type != std::type_index(typeid(FirstSpellTutorial)) &&
                           part.type->type != std::type_index(typeid(FirstKillTutorial))))
            continue;
        const std::string gesture =
            ReferencedId(part.data.Member("gesture"), Engine::Gestures::GesturePattern::AssetKind);
        const DataValue spells = part.data.Member("spells");
        const SpellBookData* book = pack.Get<SpellBookData>(ReferencedId(spells, SpellBookData::AssetKind));
        if (gesture.empty() || !book) continue;  // a missing reference is reported by the reader
        bool holds = false;
        // One link with the rune's id and a spell set is enough; a matching link whose spell is
        // empty does not count.
        for (const auto& link : book->Spells()) holds = holds || (link.GestureId == gesture && link.Spell);
        if (!holds)
            errors.Error(
                prefab.file(), spells.path(),
                "the book \"" + book->key() + "\" has no spell for the tutorial's rune \"" + gesture + "\"");
    }
    // The skips above leave only the component loop, so children are visited whatever their parent
    // node holds.
    for (const auto& child : node.children) CheckTutorialBooks(pack, prefab, child, errors);
}

}  // namespace

void RegisterTutorialsContent(AssetTypes& assets, ComponentTypes& components) {
    components.Register<KnifeTutorial>();
    components.Register<LabTutorial>();
    components.Register<FirstSpellTutorial>();
    components.Register<FirstKillTutorial>();
    assets.AddRule([](const AssetDatabase& pack, ContentErrors& errors) {
        for (const Template* prefab : pack.All<Template>())
            CheckTutorialBooks(pack, *prefab, prefab->root(), errors);
    });
}

}  // namespace Tutorials
