/*
 * Builds fixed player records and turns a record into text that tests can compare. Full makes a
 * record with every field set, and Empty and Extreme start from it and overwrite some fields,
 * while Absent starts from a default record. All pairs the results with names. Dump hands a
 * DumpVisitor to the record's Fields function, which calls it back with each field's name and
 * value; nested records and lists are walked by further visitors that write to the same stream.
 */
#include "PlayerDataFixtures.h"

#include <cstdio>
#include <sstream>

namespace Fixtures {

using namespace Profile;
using Data::Skins::SkinData;
using Data::Skins::SkinSelectionData;
using Data::Skins::SkinShopData;

PlayerData Full(int n) {
    PlayerData d;
    d.Version = 1;
    d.VisualLevelIndex = 41;
    d.ActualLevelIndex = 12;
    d.MaxActualLevelIndex = 13;
    d.VisualLocationIndex = 3;
    d.ActualLocationIndex = 2;
    d.LocationLevelIndex = 5;
    d.SoftCurrency = 98765;
    d.PlaceInLeaderboard = 17;
    d.Killings = 1234;
    d.VibroDisabled = true;
    d.SoundDisabled = false;
    d.RateUsData = {false, true, false, 4, 9, 1700000000};
    d.TotalSessionsPlayed = 77;
    // Emplaced before the loop so that n = 0 still gives present, empty collections.
    d.UnlockedHandsIds.emplace();
    d.NewHandsIds.emplace();
    d.UnlockedSpells.emplace();
    d.SpellTutorialPassed.emplace();
    d.LevelTrackDatas.emplace();
    d.SkinDatas.emplace();
    d.SkinSelectionDatas.emplace();
    d.SkinShopDatas.emplace();
    for (int i = 0; i < n; ++i) {
        std::string hand = "Hand" + std::to_string(i);
        d.UnlockedHandsIds->Add(hand);
        d.NewHandsIds->Add("NewHand" + std::to_string(i));
        d.UnlockedSpells->Add("Spell" + std::to_string(i));
        d.SpellTutorialPassed->Add("Gesture" + std::to_string(i));
        d.LevelTrackDatas->push_back({i, i * 3});
        d.SkinDatas->push_back({"skin_" + std::to_string(i), i % 2 == 0, i});
        d.SkinSelectionDatas->push_back({hand, "skin_" + std::to_string(i)});
        d.SkinShopDatas->push_back({hand, 500 + 250 * i});
    }
    // Falls back to fixed names when the set lacks that entry: n = 1 gives Hand0 and EarthHand.
    d.SelectedRightHandId = n > 0 ? "Hand0" : "KnifeHand";
    d.SelectedLeftHandId = n > 1 ? "Hand1" : "EarthHand";
    d.UnlockingFeatureData = {3, 60};
    d.KnifeTutorialPassed = true;
    d.LabTutorialPassed = true;
    d.FreeCombinationUsed = false;
    d.RealLevelIndex = 6;
    d.RealLocationIndex = 2;
    return d;
}

PlayerData Absent() {
    PlayerData d;
    // These two sets exist in a default record, so they have to be cleared by hand.
    d.UnlockedSpells.reset();
    d.SpellTutorialPassed.reset();
    return d;
}

PlayerData Empty() {
    PlayerData d = Full(0);
    // One string absent and the other empty, so a mix-up of the two shows.
    d.SelectedRightHandId.reset();
    d.SelectedLeftHandId = "";
    return d;
}

PlayerData Extreme() {
    PlayerData d = Full(5);
    d.Version = 7;
    d.VisualLevelIndex = INT32_MAX;
    d.ActualLevelIndex = INT32_MIN;
    d.MaxActualLevelIndex = -1;
    d.VisualLocationIndex = -7;
    d.ActualLocationIndex = INT32_MAX;
    d.LocationLevelIndex = INT32_MIN;
    d.SoftCurrency = INT64_MAX;
    d.PlaceInLeaderboard = -3;
    d.Killings = INT32_MAX;
    d.VibroDisabled = true;
    d.SoundDisabled = true;
    d.RateUsData = {true, true, true, INT32_MIN, INT32_MAX, INT64_MIN};
    d.TotalSessionsPlayed = INT32_MIN;
    d.UnlockingFeatureData = {-1, 250};
    d.SelectedRightHandId = "Mão direita é中文 😀 \"quoted\" back\\slash\ttab\nline";
    // 300 one-byte and 9000 two-byte characters make 18300 bytes of UTF-8, enough to need a
    // three-byte length prefix in the stream.
    std::string left(300, 'x');
    for (int i = 0; i < 9000; ++i) left += "é";
    d.SelectedLeftHandId = left;
    // The same text as the selected hand, so one string occurs in two fields.
    d.UnlockedHandsIds->Add(*d.SelectedRightHandId);
    d.UnlockedHandsIds->Add("");
    for (int i = 0; i < 200; ++i) d.UnlockedSpells->Add("s" + std::to_string(i));
    d.SkinDatas->push_back({std::nullopt, true, INT32_MIN});
    d.SkinSelectionDatas->push_back({"", std::nullopt});
    d.SkinShopDatas->push_back({std::nullopt, INT32_MAX});
    d.RealLevelIndex = -100;
    d.RealLocationIndex = INT32_MAX;
    return d;
}

std::vector<Named> All() {
    return {{"new", PlayerData{}}, {"full", Full(3)},  {"full20", Full(20)},
            {"absent", Absent()},  {"empty", Empty()}, {"extreme", Extreme()}};
}

namespace {

// Quoted, with every UTF-16 unit outside printable ASCII as \uXXXX, as the peer writes it.
std::string Quote(const std::optional<std::string>& s) {
    // Unquoted, so an absent string differs from the text "null".
    if (!s) return "null";
    std::string out = "\"";
    auto unit = [&out](uint32_t u) {
        // Six characters and the terminator fit, as callers pass at most 0xFFFF.
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", u);
        out += buf;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(s->data());
    const auto* end = p + s->size();
    while (p < end) {
        uint32_t cp = *p;
        // The lead byte tells how many continuation bytes follow.
        int extra = cp < 0x80 ? 0 : cp < 0xE0 ? 1 : cp < 0xF0 ? 2 : 3;
        // Strips the length bits from the lead byte: for é (C3 A9) 0xC3 becomes 3, and the next
        // byte makes it 0xE9.
        if (extra) cp &= 0x3F >> extra;
        for (int i = 1; i <= extra && p + i < end; ++i) cp = (cp << 6) | (p[i] & 0x3F);
        p += extra + 1;
        if (cp == '"')
            out += "\\\"";
        else if (cp == '\\')
            out += "\\\\";
        else if (cp >= 0x20 && cp <= 0x7E)
            out += static_cast<char>(cp);
        else if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving d83d and de00.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out + "\"";
}

struct DumpVisitor {
    std::ostringstream& o;
    std::string prefix;
    void Line(const char* name, const std::string& value) { o << prefix << name << '=' << value << '\n'; }
    void operator()(const char* n, const int32_t& v) { Line(n, std::to_string(v)); }
    void operator()(const char* n, const int64_t& v) { Line(n, std::to_string(v)); }
    void operator()(const char* n, const bool& v) { Line(n, v ? "true" : "false"); }
    void operator()(const char* n, const std::optional<std::string>& v) { Line(n, Quote(v)); }
    void operator()(const char* n, const std::optional<StringSet>& v) {
        if (!v) return Line(n, "null");
        std::string text = "[";
        // Every quoted entry adds text, even an empty string, so a size above 1 means a comma is
        // due.
        for (const auto& s : *v) text += (text.size() > 1 ? "," : "") + Quote(s);
        Line(n, text + "]");
    }
    template <class R>
    void operator()(const char* n, const R& record) {
        // The longer prefix gives nested fields their full path, ending in a dot.
        DumpVisitor inner{o, prefix + n + "."};
        R::Fields(record, inner);
    }
    template <class R>
    void operator()(const char* n, const std::optional<std::vector<R>>& list) {
        if (!list) return Line(n, "null");
        o << prefix << n << ".Count=" << list->size() << '\n';
        for (size_t i = 0; i < list->size(); ++i) {
            // Entries are told apart by index, so the second entry of a list L has lines starting
            // with L[1].
            DumpVisitor inner{o, prefix + n + "[" + std::to_string(i) + "]."};
            R::Fields((*list)[i], inner);
        }
    }
};

}  // namespace

std::string Dump(const PlayerData& data) {
    std::ostringstream o;
    DumpVisitor visitor{o, ""};
    PlayerData::Fields(data, visitor);
    return o.str();
}

// The newline that ends the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace Fixtures
