// The save tool as a user runs it: dump a save as JSON, write a save from JSON, and one line on
// stderr with exit code 1 for anything it cannot do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Peer.h"
#include "PlayerDataFixtures.h"
#include "game/profile/PlayerDataSerializer.h"

using namespace Profile;
using PeerTool::Result;
using PeerTool::RunCommand;
using PeerTool::ShellQuote;

namespace {

namespace fs = std::filesystem;

// Runs the built program through the shell, as a user would, with its files in a scratch directory
// named after the process id. The serializer linked into the test prepares the input files and
// decodes the tool's output, so the two sides are checked against each other. SetUp creates the
// directory and TearDown removes it with everything in it.
class SaveTool : public testing::Test {
protected:
    void SetUp() override {
        tool = std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail-save";
        // A fatal failure here skips the test body, so a missing program is reported once and not
        // as a series of failed commands.
        ASSERT_TRUE(fs::exists(tool)) << tool << " is not built";
        dir = fs::temp_directory_path() / ("spellrail-save-tool-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments go to the shell as they are, so callers quote their paths with ShellQuote.
    // Standard input always comes from a file, which is empty by default, so the tool never waits
    // for a terminal.
    Result Tool(const std::string& args, const std::string& stdinText = "") {
        const std::string input = (dir / "stdin.json").string();
        // The stream is a temporary and is closed at the end of this statement, so the text is
        // complete on disk before the command reads it.
        std::ofstream(input) << stdinText;
        return RunCommand(tool + " " + args + " < " + ShellQuote(input));
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an
        // empty vector, which then fails in the comparison or in Deserialize.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string tool;
    fs::path dir;
    PlayerDataSerializer serializer;
};

TEST_F(SaveTool, DumpAndWriteRoundTripEveryRecord) {
    for (const auto& fixture : Fixtures::All()) {
        SCOPED_TRACE(fixture.name);
        WriteBytes(P("in.dat"), serializer.Serialize(fixture.data));
        Result dumped = Tool("dump " + ShellQuote(P("in.dat")));
        ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
        EXPECT_TRUE(dumped.err.empty());
        // The dumped JSON is fed back in unchanged, so whatever the dump left out or altered shows
        // up in the record decoded below.
        Result written = Tool("write " + ShellQuote(P("out.dat")), dumped.out);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        // Compared with the fixture itself, without the version stamp that loading a profile
        // applies: the tool keeps the version it is given.
        EXPECT_EQ(serializer.Deserialize(ReadBytes(P("out.dat"))), fixture.data);
    }
}

TEST_F(SaveTool, JsonUsesTheRecordsFieldNames) {
    WriteBytes(P("absent.dat"), serializer.Serialize(Fixtures::Absent()));
    Result absent = Tool("dump " + ShellQuote(P("absent.dat")));
    ASSERT_EQ(absent.exitCode, 0) << absent.err;
    EXPECT_NE(absent.out.find("\"UnlockedHandsIds\": null"), std::string::npos);
    EXPECT_NE(absent.out.find("\"SkinDatas\": null"), std::string::npos);
    EXPECT_NE(absent.out.find("\"SelectedRightHandId\": null"), std::string::npos);
    // Unlike the absent collections, this nested record is written out with its fields. The line
    // break and four spaces also fix the layout of the output.
    EXPECT_NE(absent.out.find("\"RateUsData\": {\n    \"RateUsDeniedCompletely\": false"), std::string::npos);

    // Fields not given keep the new record's values.
    Result written = Tool("write " + ShellQuote(P("partial.dat")),
                          R"({"SoftCurrency": 250, "UnlockedHandsIds": ["KnifeHand", "EarthHand"],
                              "SkinDatas": [{"Id": "skin_a", "Unlocked": true}]})");
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // Starts from a new record and sets only the three fields given. The skin's last value was not
    // in the JSON either and is expected to be 0.
    PlayerData expected;
    expected.SoftCurrency = 250;
    expected.UnlockedHandsIds = StringSet{"KnifeHand", "EarthHand"};
    expected.SkinDatas = std::vector<Data::Skins::SkinData>{{"skin_a", true, 0}};
    EXPECT_EQ(serializer.Deserialize(ReadBytes(P("partial.dat"))), expected);
}

TEST_F(SaveTool, BadInputGivesOneLineAndExitCodeOne) {
    std::vector<uint8_t> good = serializer.Serialize(Fixtures::Full(2));
    WriteBytes(P("good.dat"), good);
    // Cut in the middle of the data; the full save must be longer than 300 bytes for this to be a
    // truncation.
    WriteBytes(P("cut.dat"), std::vector<uint8_t>(good.begin(), good.begin() + 300));
    // Holds a valid save before every case, so that a failed write which had already touched its
    // target would be noticed.
    WriteBytes(P("target.dat"), good);

    struct Case {
        const char* name;
        std::string args;
        std::string input;
        const char* reason;
    };
    const std::string target = ShellQuote(P("target.dat"));
    // Reasons that start with a slash give the path to the offending value, with list positions
    // counted from 0: in ["A", "A"] the repeated entry is /NewHandsIds/1. The out-of-range number
    // 2147483648 is one more than an int32 can hold. The last case has valid input and fails only
    // when the file is written.
    const std::vector<Case> cases = {
        {"no arguments", "", "", "usage"},
        {"unknown command", "show " + target, "", "usage"},
        {"missing file", "dump " + ShellQuote(P("nope.dat")), "", "No such file"},
        {"truncated save", "dump " + ShellQuote(P("cut.dat")), "", "End of Stream encountered"},
        {"not JSON", "write " + target, "{\"Version\": ", "not JSON"},
        {"not an object", "write " + target, "[1, 2]", "/: expected an object"},
        {"unknown field", "write " + target, R"({"Coins": 5})", "/Coins: unknown field"},
        {"wrong type", "write " + target, R"({"Killings": "12"})", "/Killings: expected an integer"},
        {"fraction", "write " + target, R"({"Killings": 1.5})", "/Killings: expected an integer"},
        {"out of range", "write " + target, R"({"Killings": 2147483648})", "/Killings: out of range"},
        {"repeated set entry", "write " + target, R"({"NewHandsIds": ["A", "A"]})",
         "/NewHandsIds/1: repeated"},
        {"null set entry", "write " + target, R"({"NewHandsIds": [null]})",
         "/NewHandsIds/0: expected a string"},
        {"bad list entry", "write " + target, R"({"SkinShopDatas": [{"EntityId": 3}]})",
         "/SkinShopDatas/0/EntityId: expected a string or null"},
        {"unknown nested field", "write " + target, R"({"RateUsData": {"Stars": 5}})", "/RateUsData/Stars"},
        {"missing directory", "write " + ShellQuote(P("no/such/dir.dat")), "{}", "ReplaceAll"},
    };
    for (const auto& c : cases) {
        Result r = Tool(c.args, c.input);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        // Exactly one line break means one complete line, with neither a second message nor an
        // unfinished one.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.rfind("spellrail-save: ", 0), 0u) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
        // Checked after the dump and usage cases too, not only after the failed writes.
        EXPECT_EQ(ReadBytes(P("target.dat")), good) << c.name << ": the target was changed";
    }
}

}  // namespace
