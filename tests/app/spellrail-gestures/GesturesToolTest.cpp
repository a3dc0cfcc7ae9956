// spellrail-gestures recognize, run as a script runs it: one output line per task, every candidate
// gets its best id, and bad input is a one-line reason with exit code 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/RunCommand.h"

namespace {

TestSupport::CommandResult Recognize(const std::string& input) {
    const std::string dir = std::string(SPELLRAIL_BINARY_DIR) + "/test-data";
    std::filesystem::create_directories(dir);
    // One file per test: ctest runs the tests side by side.
    const std::string file =
        dir + "/gestures-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
    std::ofstream(file) << input;
    return TestSupport::RunCommand(std::string(SPELLRAIL_BINARY_DIR) +
                                   "/app/spellrail-gestures recognize < " + file);
}

TEST(GesturesTool, EachTaskGivesOneLineWithTheBestIdOfEveryCandidate) {
    const std::string task =
        R"({"templates": [{"id": "line", "strokes": [[[0, 0], [10, 0]]]}, {"id": "vee", "strokes": [[[0, 10], [5, 0], [10, 10]]]}],)"
        R"( "candidates": [{"strokes": [[[0, 1], [20, 2]]]}, {"strokes": [[[0, 9], [5, 1], [9, 9]]]}, {"strokes": [[]]},)"
        R"( {"strokes": [[[0, 0], [3, 3]], [[3, 0], [0, 3]]]}]})";
    auto r = Recognize(task + "\n\n" +
                       R"({"templates": [], "candidates": [{"strokes": [[[0, 0], [1, 1]]]}]})" + "\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // A scribble still gets its best id, and a multistroke candidate one too: no rejection.
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')).substr(0, 14), "line vee none ");
    EXPECT_EQ(r.output.substr(r.output.find('\n') + 1), "none\n");
}

TEST(GesturesTool, BadInputNamesTheLineAndFails) {
    for (const char* bad :
         {"{\"templates\": [}\n", "{\"candidates\": []}\n",
          "{\"templates\": [{\"id\": \"a\", \"strokes\": [[[0, \"x\"]]]}], \"candidates\": []}\n"}) {
        auto r = Recognize(std::string("\n") + bad);
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_EQ(r.output.rfind("spellrail-gestures: line 2: ", 0), 0u) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

}  // namespace
