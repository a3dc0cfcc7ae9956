// Spell books: one key space for gesture ids and spell ids, random picks, and what the pack loader
// refuses.

#include <gtest/gtest.h>

#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/content/GameContent.h"
#include "game/spells/SpellBookData.h"

namespace {

// Three spells with the ids alpha, beta and gamma serve as contents for the books under test. The
// first tests fill a SpellBookData through SetSpells and query it by key or at random. The last
// one goes through the asset loader instead, feeding it JSON from memory and checking the error
// texts as well as the one book that must still load. The spells must outlive the book, which is
// handed plain pointers to them.
struct Spells {
    Spells() {
        for (auto [spell, id] : {std::pair{&a, "alpha"}, {&b, "beta"}, {&c, "gamma"}}) spell->Set(id, 1);
    }
    SpellDataBase a, b, c;
};

TEST(SpellBook, AnEntryIsFoundByItsGestureIdAndItsSpellIdExactly) {
    Spells s;
    SpellBookData book;
    book.SetSpells({{"G", &s.a}});
    const SpellDataBase* found = nullptr;
    EXPECT_TRUE(book.TryGetValue("G", found));
    EXPECT_EQ(found, &s.a);
    EXPECT_EQ(book["alpha"], &s.a);
    EXPECT_EQ(book["g"], nullptr);
    EXPECT_EQ(book["ALPHA"], nullptr);
    // The variable still holds the spell from the earlier hit, so the null check after this shows
    // that a failed lookup clears its output.
    EXPECT_FALSE(book.TryGetValue("unknown", found));
    EXPECT_EQ(found, nullptr);
}

TEST(SpellBook, EntriesWithABlankGestureIdOrNoSpellAnswerNoKey) {
    Spells s;
    SpellBookData book;
    // A blank gesture id disables the whole entry: the spells alpha and beta cannot be found by
    // their own ids either. Spaces and tabs count as blank.
    book.SetSpells({{"", &s.a}, {"  \t", &s.b}, {"G", nullptr}});
    for (const char* key : {"", "alpha", "beta", "G"}) EXPECT_EQ(book[key], nullptr) << key;
}

TEST(SpellBook, ARandomSpellIsEachEntryAboutAsOftenAndNoneForAnEmptyBook) {
    Spells s;
    SpellBookData book;
    EXPECT_EQ(book.GetRandomSpell(), nullptr);
    book.SetSpells({{"alpha", &s.a}, {"beta", &s.b}, {"gamma", &s.c}});
    // A fixed seed makes the counts repeatable. 3000 picks over three entries average 1000 each,
    // and the check allows 100 either way.
    Engine::Random::Seed(3);
    std::map<const SpellDataBase*, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[book.GetRandomSpell()];
    // The map is keyed by pointer, so a null pick would show up as a fourth key.
    ASSERT_EQ(counts.size(), 3u);
    for (auto& [spell, n] : counts) EXPECT_NEAR(n, 1000, 100) << spell->Id();
}

TEST(SpellBook, ThePackLoaderRefusesCollidingKeysEmptyBooksAndRunesWithoutLength) {
    // The world is global state; it is emptied here and again at the end so that loaded content
    // does not reach other tests.
    Engine::World::Reset();
    Content::GameContentTypes types;
    Content::RegisterGameContent(types);
    Engine::Assets::MemoryPackSource pack;
    pack.Add("spells.json", R"([{"type": "SpellDataBase", "id": "a", "spellId": "a", "duration": 1},
                                {"type": "SpellDataBase", "id": "b", "spellId": "b", "duration": 1}])");
    // Gesture id and spell id are equal in both entries. The same key given twice for one spell is
    // no collision.
    pack.Add("good.json", R"({"type": "SpellBookData", "id": "good",
                              "spells": [{"gestureId": "a", "spell": "spell:a"}, {"gestureId": "b", "spell": "spell:b"}]})");
    // The first entry claims the keys "b" and "a", the second "x" and "b". The key "b" would then
    // mean two spells, and the error is reported at the second entry, index 1.
    pack.Add("clash.json", R"({"type": "SpellBookData", "id": "clash",
                               "spells": [{"gestureId": "b", "spell": "spell:a"}, {"gestureId": "x", "spell": "spell:b"}]})");
    pack.Add("empty.json", R"({"type": "SpellBookData", "id": "empty", "spells": []})");
    // Two points at the same place make a drawing without length, so having two of them is not
    // enough.
    pack.Add("rune.json", R"({"type": "GesturePattern", "id": "dot", "templates": [[[[5, 5], [5, 5]]]]})");
    Engine::Assets::ContentErrors errors;
    auto db = Engine::Assets::AssetDatabase::Load(pack, types.assets, errors);
    const std::string all = errors.ToString();
    EXPECT_NE(all.find("content/clash.json: /spells/1: the key \"b\" leads to two spells"), std::string::npos)
        << all;
    EXPECT_NE(all.find("content/empty.json: /spells: expected at least one element"), std::string::npos)
        << all;
    EXPECT_NE(
        all.find("content/rune.json: /templates/0: a template drawing needs at least two distinct points"),
        std::string::npos)
        << all;
    EXPECT_EQ(all.find("good.json"), std::string::npos) << all;
    // The errors in the neighbouring files do not stop the valid book from loading.
    const SpellBookData* good = db->Get<SpellBookData>("good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ((*good)["b"]->Id(), "b");
    Engine::World::Reset();
}

}  // namespace
