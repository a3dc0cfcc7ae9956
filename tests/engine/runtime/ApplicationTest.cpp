/*
 * Exercises the application service and the clock through a headless runtime, where time moves
 * only as the tests step it. Focus and pause changes are queued and take effect in a later frame,
 * so the tests note the frame number at which handlers see them. URLs end up in a recorder instead
 * of being opened, and refusals are counted through a log sink. The data directory rule is a
 * static function and is tested as a plain table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/Headless.h"

using namespace Engine;
using Engine::Testing::Headless;
using Engine::Testing::HeadlessOptions;
using ::testing::ElementsAre;

TEST(ApplicationService, FocusAndPauseArriveAtTheNextFrameInOrder) {
    Headless h;
    std::vector<std::string> seen;
    auto f = h.application().focusChanged.Subscribe(
        [&](bool v) { seen.push_back(std::to_string(h.clock().frameCount()) + (v ? " focus" : " blur")); });
    auto p = h.application().pauseChanged.Subscribe([&](bool v) {
        seen.push_back(std::to_string(h.clock().frameCount()) + (v ? " pause" : " resume"));
        if (v) h.application().QueuePause(false);  // queued from a handler: the frame after
    });
    h.Frame();
    h.application().QueueFocus(false);
    // Both changes wait in the queue, so handlers and isFocused() still show the old state until
    // the next Frame().
    h.application().QueuePause(true);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.application().isFocused());
    h.Frame();
    EXPECT_FALSE(h.application().isFocused());
    // The handler has already queued the resume, but the pause holds to the end of this frame, and
    // the resume arrives in frame 3.
    EXPECT_TRUE(h.application().isPaused());
    h.Frame();
    EXPECT_THAT(seen, ElementsAre("2 blur", "2 pause", "3 resume"));
}

TEST(ApplicationService, OpenUrlIsRecordedAndOddInputRefused) {
    Headless h;
    MemorySink sink;
    h.application().OpenURL("https://example.org/spellrail?x=1");
    h.application().OpenURL("mailto:team@example.org");
    // One bad form each: empty, no scheme, a leading dash, an empty scheme, a line break, and a
    // scheme that starts with a digit. Each must log exactly one error, hence the 6 below.
    for (const char* bad : {"", "no scheme", "-rf", ":x", "https://a\nb", "1http://x"})
        h.application().OpenURL(bad);
    EXPECT_THAT(h.urls().opened, ElementsAre("https://example.org/spellrail?x=1", "mailto:team@example.org"));
    EXPECT_EQ(sink.Count(LogLevel::Error, "OpenURL refused"), 6);
    EXPECT_EQ(h.application().identifier(), "com.spellrail.game");
    EXPECT_EQ(h.application().persistentDataPath(), "/data");
    h.application().SetMultiTouchEnabled(false);
    EXPECT_FALSE(h.application().multiTouchEnabled());
}

TEST(ApplicationService, DataDirectoryRule) {
    struct Case {
        std::optional<std::string> flag;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first non-empty source wins: the flag as given, then xdg and home with a subfolder
    // added, then a relative folder. Empty counts as unset, so the empty flag in the fourth row
    // falls through to home.
    const Case cases[] = {
        {"/tmp/save", "/x", "/h", "/tmp/save"},
        {std::nullopt, "/x", "/h", "/x/spellrail"},
        {std::nullopt, "", "/h", "/h/.local/share/spellrail"},
        {std::string(), nullptr, "/h", "/h/.local/share/spellrail"},
        {std::nullopt, nullptr, nullptr, "spellrail-data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::ResolveDataDirectory(c.flag, c.xdg, c.home), c.expected);
}

TEST(ApplicationService, ClockTimeBasesAreInjectedAndDistinct) {
    HeadlessOptions o;
    o.dt = 0.1;
    o.utcStart = 1000;
    o.tickStart = 5000;
    Headless h(o);
    Clock& c = h.clock();
    EXPECT_EQ(c.frameCount(), 0);
    // Halves game time only: four frames of 0.1 s give time() 0.2, while unscaled time, real time,
    // UTC and the ticks advance by 0.4 s.
    c.SetTimeScale(0.5f);
    h.Frames(4);
    EXPECT_EQ(c.frameCount(), 4);
    EXPECT_NEAR(c.time(), 0.2f, 1e-6f);
    EXPECT_NEAR(c.deltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(c.unscaledTime(), 0.4f, 1e-6f);
    EXPECT_NEAR(c.realtimeSinceStartup(), 0.4f, 1e-6f);
    EXPECT_NEAR(c.smoothDeltaTime(), 0.05f, 1e-6f);
    EXPECT_NEAR(c.utcSeconds(), 1000.4, 1e-9);
    EXPECT_EQ(c.tickCountMs(), 5400);
    // A long stall is capped for game time but counted in real time.
    h.runtime().Frame(2.0);
    EXPECT_NEAR(c.unscaledDeltaTime(), 1.0f / 3, 1e-6f);
    // 0.4 s from the four frames plus the full 2 s stall.
    EXPECT_NEAR(c.realtimeSinceStartup(), 2.4f, 1e-5f);
    MemorySink sink;
    c.SetFixedDeltaTime(0);
    c.SetTimeScale(-1);
    EXPECT_EQ(sink.Count(LogLevel::Error), 2);
    // The refused zero leaves the earlier step in place.
    EXPECT_FLOAT_EQ(c.fixedDeltaTime(), 0.02f);
}
