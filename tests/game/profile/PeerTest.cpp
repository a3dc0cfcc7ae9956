// Both directions against a real .NET BinaryFormatter (Mono): files the runtime writes load here
// with every field equal, and files we write load in the runtime with every field equal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Peer.h"
#include "PlayerDataFixtures.h"
#include "engine/serialization/NrbfGraph.h"
#include "game/profile/PlayerDataSerializer.h"

using namespace Profile;
using PeerTool::Peer;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up
// later, when its content is parsed or compared.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
std::string ReadText(const std::string& path) {
    auto bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}
// The stream is closed on return, so the file is complete before the peer is started on it.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Field by field: reports each differing line (a few at most) rather than two huge dumps.
void ExpectSameFields(const std::string& expected, const std::string& actual, const std::string& context) {
    auto e = Fixtures::Lines(expected);
    auto a = Fixtures::Lines(actual);
    int reported = 0;
    for (size_t i = 0; i < std::max(e.size(), a.size()) && reported < 8; ++i) {
        const std::string none = "<missing>";
        const std::string& x = i < e.size() ? e[i] : none;
        const std::string& y = i < a.size() ? a[i] : none;
        if (x != y) {
            ADD_FAILURE() << context << ", line " << i + 1 << ":\n  expected " << x.substr(0, 200)
                          << "\n  actual   " << y.substr(0, 200);
            ++reported;
        }
    }
}

class PeerRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so without a working peer
        // each test fails with the build's own message.
        ASSERT_TRUE(Peer::Get().Ready()) << Peer::Get().Error();
        dir = Peer::Get().Dir();
    }
    std::string dir;
    PlayerDataSerializer serializer;
};

TEST_F(PeerRoundTrip, FilesTheRuntimeWritesLoadWithEveryField) {
    const std::string out = dir + "/from-runtime";
    // One run writes a binary file and a text dump for every fixture, plus a file with a different
    // root type that is used at the end.
    auto written = Peer::Get().Run({"write", out});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    for (const auto& fixture : Fixtures::All()) {
        SCOPED_TRACE(fixture.name);
        PlayerData loaded = serializer.Deserialize(ReadFile(out + "/" + fixture.name + ".dat"));
        ExpectSameFields(ReadText(out + "/" + fixture.name + ".txt"), Fixtures::Dump(loaded),
                         fixture.name + " as loaded here");
        // The dumps agree on what the file holds; this also ties the fixture built here to the
        // peer's, so that both tests speak of the same values.
        EXPECT_TRUE(loaded == fixture.data) << "the C++ fixture differs from the peer's";

        // Saved again by us, the same record loads in the runtime unchanged.
        const std::string again = out + "/" + fixture.name + ".again.dat";
        WriteFile(again, serializer.Serialize(loaded));
        // The re-saved file is held against the runtime's first dump, so a field lost either in
        // loading or in saving shows up.
        auto dumped = Peer::Get().Run({"dump", again});
        ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
        ExpectSameFields(ReadText(out + "/" + fixture.name + ".txt"), dumped.out, fixture.name + " re-saved");
    }
    // A well-formed file with the wrong root must be refused with a FormatError that names the
    // expected type. Reaching the line after the call means that it was accepted.
    try {
        serializer.Deserialize(ReadFile(out + "/other-root.dat"));
        ADD_FAILURE() << "a List<int> root was accepted";
    } catch (const Engine::Nrbf::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("not Profile.PlayerData"), std::string::npos) << e.what();
    }
}

TEST_F(PeerRoundTrip, FilesWeWriteLoadInTheRuntimeWithEveryField) {
    for (const auto& fixture : Fixtures::All()) {
        SCOPED_TRACE(fixture.name);
        // The directory is shared by all tests of the process, so the prefix keeps these files
        // apart from the others.
        const std::string path = dir + "/ours-" + fixture.name + ".dat";
        WriteFile(path, serializer.Serialize(fixture.data));
        auto dumped = Peer::Get().Run({"dump", path});
        ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
        // The expected text is dumped here and the actual one by the peer, so both dumps have to
        // use the same line format and field order.
        ExpectSameFields(Fixtures::Dump(fixture.data), dumped.out,
                         fixture.name + " as loaded by the runtime");
    }
}

}  // namespace
