// The straight reader against the graph reader: every file the serializer (or the runtime) writes is
// read straight, and any other bytes are either declined or read to what the graph reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "Peer.h"
#include "PlayerDataFixtures.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/profile/PlayerDataSerializer.h"
#include "game/profile/PlayerDataStreamReader.h"

using namespace Profile;

namespace {

// Uses ReadGraph and FromGraph in place of Deserialize, so the graph alone decides the result.
// Only a FormatError counts as a rejection; any other exception fails the test.
std::optional<PlayerData> ThroughGraph(std::span<const uint8_t> bytes) {
    try {
        return PlayerDataSerializer().FromGraph(Engine::Nrbf::ReadGraph(bytes));
    } catch (const Engine::Nrbf::FormatError&) {
        return std::nullopt;
    }
}

// The record is new for each call and is dropped when the reader declines, so a half-filled one
// never reaches a comparison.
std::optional<PlayerData> Straight(std::span<const uint8_t> bytes) {
    PlayerData data;
    if (!ReadPlayerDataStraight(bytes, data)) return std::nullopt;
    return data;
}

TEST(PlayerDataStreamReader, ReadsEveryFileTheSerializerWritesAsTheGraphDoes) {
    const PlayerDataSerializer serializer;
    std::vector<Fixtures::Named> fixtures = Fixtures::All();
    // 320 entries push counts and ids past 255, so they need more than their lowest byte.
    fixtures.push_back({"full320", Fixtures::Full(320)});
    for (const auto& fixture : fixtures) {
        const std::vector<uint8_t> bytes = serializer.Serialize(fixture.data);
        const std::optional<PlayerData> straight = Straight(bytes);
        // Declining is allowed for other bytes but not for the serializer's own, and the result is
        // dereferenced next.
        ASSERT_TRUE(straight) << fixture.name << " was declined";
        EXPECT_EQ(Fixtures::Dump(*straight), Fixtures::Dump(fixture.data)) << fixture.name;
        // The dump is checked against the source record, this against the graph's reading. A
        // rejection by the graph gives an empty optional, which does not equal a record.
        EXPECT_TRUE(*straight == ThroughGraph(bytes)) << fixture.name;
    }
}

TEST(PlayerDataStreamReader, OnAnyOtherBytesDeclinesOrAgreesWithTheGraph) {
    // Strings shared between fields, an empty and an absent collection, non-ASCII text.
    PlayerData record = Fixtures::Full(3);
    // With the set entry below, the same text appears in two fields, so a flipped id can make one
    // of them point elsewhere.
    record.SelectedRightHandId = "Mão";
    record.UnlockedHandsIds->Add("Mão");
    record.NewHandsIds = StringSet{};
    record.SkinShopDatas.reset();
    const std::vector<uint8_t> bytes = PlayerDataSerializer().Serialize(record);

    // Counts the variants that were accepted. Without a lower limit on it the test would pass even
    // if the reader declined everything. The limit of an eighth of the file size is about one in
    // 24 of the flipped variants, as each byte gets three.
    size_t readStraight = 0;
    auto check = [&](const std::vector<uint8_t>& variant, const std::string& what) {
        const std::optional<PlayerData> straight = Straight(variant);
        // Declining is always a correct answer here; only an accepted variant has to be proved
        // right.
        if (!straight) return;
        ++readStraight;
        const std::optional<PlayerData> graph = ThroughGraph(variant);
        ASSERT_TRUE(graph) << what << ": read straight, rejected by the graph";
        EXPECT_EQ(Fixtures::Dump(*straight), Fixtures::Dump(*graph)) << what;
    };
    // Every shorter length, from no bytes up to all but the last.
    for (size_t n = 0; n < bytes.size(); ++n)
        check(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
              "the first " + std::to_string(n) + " bytes");
    // A fatal assertion inside check leaves only the lambda, so the loop has to look for it and
    // stop by itself.
    for (size_t i = 0; i < bytes.size() && !testing::Test::HasFatalFailure(); ++i)
        for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
            std::vector<uint8_t> variant = bytes;
            variant[i] ^= flip;
            check(variant, "byte " + std::to_string(i) + " ^ " + std::to_string(flip));
        }
    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0);
    check(trailing, "a trailing byte");
    // Changed values (counts, flags, ids) still read straight; the rest fell to the graph.
    EXPECT_GT(readStraight, bytes.size() / 8);
}

TEST(PlayerDataStreamReader, LeavesWhatOnlyTheGraphToleratesToTheGraph) {
    using namespace Engine::Nrbf;
    const PlayerDataSerializer serializer;
    const PlayerData full = Fixtures::Full(3);
    // Members in another order, as another build might declare them.
    auto reversed = [](Graph& g, ObjectIndex object) {
        const std::span<const Value> span = g.Values(object);
        std::vector<Value> values(span.rbegin(), span.rend());
        ClassLayout& layout = g.MutableLayout(g.Class(object).layout);
        std::reverse(layout.memberNames.begin(), layout.memberNames.end());
        std::reverse(layout.memberTypes.begin(), layout.memberTypes.end());
        g.SetValues(object, values);
    };
    const std::vector<std::pair<const char*, std::function<void(Graph&)>>> edits = {
        {"the record's members reversed", [&](Graph& g) { reversed(g, g.Root()); }},
        {"an unknown member",
         [](Graph& g) {
             // The layout and the values must grow together, or the written object would not match
             // its class.
             ClassLayout& layout = g.MutableLayout(g.Class(g.Root()).layout);
             layout.memberNames.push_back("FutureCounter");
             layout.memberTypes.push_back(MemberType::Primitive(PrimitiveType::Int32));
             std::vector<Value> values(g.Values(g.Root()).begin(), g.Values(g.Root()).end());
             values.push_back(Value::Int32(4));
             g.SetValues(g.Root(), values);
         }},
        {"a null set entry",
         [](Graph& g) {
             // The second index, 3, is Elements, after Version, Comparer and Capacity. Both
             // indexes follow the member order, so a field added before UnlockedHandsIds shifts
             // the first one.
             const ObjectIndex set = g.Values(g.Root())[14].object();  // UnlockedHandsIds
             g.MutableValues(g.Values(set)[3].object())[1] = Value::Null();
         }},
    };
    for (const auto& [name, edit] : edits) {
        Graph g = serializer.ToGraph(full);
        edit(g);
        const std::vector<uint8_t> bytes = WriteGraph(g);
        // The straight reader must decline, and then Deserialize must still give the record the
        // graph gives. A rejection by the graph would fail the second check.
        EXPECT_FALSE(Straight(bytes)) << name;
        EXPECT_TRUE(serializer.Deserialize(bytes) == ThroughGraph(bytes)) << name;
    }
}

TEST(PlayerDataStreamReader, ReadsTheRuntimesOwnFilesStraight) {
    const PeerTool::Peer& peer = PeerTool::Peer::Get();
    // Without a working peer the test fails and is not skipped.
    ASSERT_TRUE(peer.Ready()) << peer.Error();
    const std::string out = peer.Dir() + "/straight";
    const PeerTool::Result written = peer.Run({"write", out});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    for (const auto& fixture : Fixtures::All()) {
        // The peer names its files after the fixtures, so a name in All must match the one the
        // peer uses.
        std::ifstream in(out + "/" + fixture.name + ".dat", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const std::optional<PlayerData> straight = Straight(bytes);
        ASSERT_TRUE(straight) << fixture.name << " was declined";
        // Compared with the record built on this side, so a changed value in a fixture has to be
        // changed in the peer as well.
        EXPECT_TRUE(*straight == fixture.data) << fixture.name;
    }
}

}  // namespace
