// The signal hub: synchronous delivery in subscription order, nested fires, throwing handlers and
// subscriptions that end.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/frame/DataSubject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"

namespace {

using Data::Hub;
using SignalsFramework::SignalExt::Fire;

// Every test works on the same signals, reached through Hub itself and not through an instance, so
// a subscription left by one test would be heard in the next. TearDown therefore resets the hub
// after each test.
class HubTest : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so by the time subs and log go
    // away no handler that captured them is still subscribed.
    void TearDown() override { Hub::Reset(); }
    Engine::CompositeDisposable subs;
    std::vector<std::string> log;
};

TEST_F(HubTest, DeliversInSubscriptionOrderWithoutReplay) {
    Fire(Hub::LevelComplete);  // nobody listens: nothing happens
    // The value 0.25 must not turn up in the log later: a signal that remembered its last payload
    // would hand it to the two subscribers added below.
    Fire(Hub::LevelProgressChanged, 0.25f);

    subs.Add(Hub::LevelProgressChanged.Subscribe([&](float p) { log.push_back("a" + std::to_string(p)); }));
    subs.Add(Hub::LevelProgressChanged.Subscribe([&](float p) { log.push_back("b" + std::to_string(p)); }));
    // The int 1 becomes the signal's float payload, and std::to_string prints a float with six
    // decimals, hence "1.000000".
    Fire(Hub::LevelProgressChanged, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1.000000", "b1.000000"}));
}

TEST_F(HubTest, SubscriberAddedDuringDeliveryWaitsForTheNextFire) {
    int late = 0;
    subs.Add(Hub::LevelStarted.Subscribe([&](Engine::Unit) {
        log.push_back("first");
        // The size is 1 only during the first fire, just after this handler's own push. In the
        // second fire it is 2, so no further subscriber is added and late can only reach 1.
        if (log.size() == 1) subs.Add(Hub::LevelStarted.Subscribe([&](Engine::Unit) { ++late; }));
    }));
    Fire(Hub::LevelStarted);
    EXPECT_EQ(late, 0);
    Fire(Hub::LevelStarted);
    EXPECT_EQ(late, 1);
}

// The lobby transition: the spawner's handler fires LoadLevel, and inside it the spawner fires
// Cleanup and LevelGenerationStarted; all of that completes before the next transition subscriber.
TEST_F(HubTest, NestedFiresCompleteInsideTheOuterDelivery) {
    subs.Add(Hub::RequestLobbyTransition.Subscribe([&](Engine::Unit) {
        log.push_back("spawner:transition");
        Fire(Hub::LoadLevel);
    }));
    subs.Add(
        Hub::RequestLobbyTransition.Subscribe([&](Engine::Unit) { log.push_back("screen:transition"); }));
    subs.Add(Hub::LoadLevel.Subscribe([&](Engine::Unit) {
        log.push_back("spawner:load");
        Fire(Hub::Cleanup);
        // A null payload is enough here, since the one handler of this signal ignores its
        // argument.
        Fire(Hub::LevelGenerationStarted, nullptr);
    }));
    subs.Add(Hub::LoadLevel.Subscribe([&](Engine::Unit) { log.push_back("player:load"); }));
    subs.Add(Hub::Cleanup.Subscribe([&](Engine::Unit) { log.push_back("handler:cleanup"); }));
    subs.Add(Hub::LevelGenerationStarted.Subscribe(
        [&](const Data::Levels::LevelData*) { log.push_back("player:generation"); }));

    Fire(Hub::RequestLobbyTransition);
    // Read as a call stack: spawner:load follows at once because LoadLevel is fired from inside
    // the first transition handler. player:load, the second LoadLevel subscriber, waits until
    // Cleanup and LevelGenerationStarted have both returned, and screen:transition waits for the
    // whole LoadLevel delivery.
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:transition", "spawner:load", "handler:cleanup",
                                             "player:generation", "player:load", "screen:transition"}));
}

TEST_F(HubTest, ThrowingHandlerStopsThatDeliveryAndReachesTheFirer) {
    subs.Add(Hub::HandUnlocked.Subscribe([&](const std::string& id) { log.push_back("a:" + id); }));
    subs.Add(Hub::HandUnlocked.Subscribe([&](const std::string& id) {
        // The throw comes before the push, so "bad" leaves no "b:" entry.
        if (id == "bad") throw std::runtime_error("handler failed");
        log.push_back("b:" + id);
    }));
    subs.Add(Hub::HandUnlocked.Subscribe([&](const std::string& id) { log.push_back("c:" + id); }));

    // The exception passes out through Fire to the caller. Handler a has already run by then, and
    // c, which is later in the order, is not reached.
    EXPECT_THROW(Fire(Hub::HandUnlocked, std::string("bad")), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a:bad"}));

    // The signal is unharmed: the next fire reaches everyone.
    log.clear();
    Fire(Hub::HandUnlocked, std::string("KnifeHand"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:KnifeHand", "b:KnifeHand", "c:KnifeHand"}));
}

TEST_F(HubTest, EndedSubscriptionsReceiveNothingMore) {
    // Declared ahead of the first handler, which captures it by reference, and filled only further
    // down. It has to be assigned before the fire, or the Dispose inside the handler would have no
    // subscription to end.
    Engine::Disposable second;
    Engine::CompositeDisposable component;  // a component's lifetime subscriptions
    component.Add(Hub::SoftCurrencyChanged.Subscribe([&](int64_t v) {
        log.push_back("first:" + std::to_string(v));
        second.Dispose();  // disposed during the delivery, before its turn
    }));
    second =
        Hub::SoftCurrencyChanged.Subscribe([&](int64_t v) { log.push_back("second:" + std::to_string(v)); });
    // Both handlers are subscribed when this fire starts, yet only "first:5" is logged: ending a
    // subscription takes effect within the running delivery.
    Fire(Hub::SoftCurrencyChanged, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"first:5"}));

    component.Dispose();  // the component is destroyed
    Fire(Hub::SoftCurrencyChanged, 6);
    EXPECT_EQ(log.size(), 1u);
    // The second subscription ended inside the first fire and the first one with the component, so
    // the signal has no observers left.
    EXPECT_FALSE(Hub::SoftCurrencyChanged.HasObservers());
}

TEST_F(HubTest, ResetEndsEverySubscriptionAndTheHubStaysUsable) {
    int heard = 0;
    // This handle is held outside subs so that the test can dispose it by itself after the reset.
    Engine::Disposable kept = Hub::ToggleLab.Subscribe([&](bool) { ++heard; });
    subs.Add(Hub::SpellTutorialPassed.Subscribe([&](const std::string&) { ++heard; }));
    Hub::Reset();
    Fire(Hub::ToggleLab, true);
    Fire(Hub::SpellTutorialPassed, std::string("Circle"));
    EXPECT_EQ(heard, 0);
    kept.Dispose();  // an old handle may still be disposed

    // The two values tell apart what was heard: false adds 10 and true adds 1. A final 10 means
    // the new handler ran once with false, while the old ToggleLab handler, which would have made
    // it 11, stayed silent.
    subs.Add(Hub::ToggleLab.Subscribe([&](bool open) { heard += open ? 1 : 10; }));
    Fire(Hub::ToggleLab, false);
    EXPECT_EQ(heard, 10);
}

TEST_F(HubTest, SignalsAreListedOnceInDeclarationOrder) {
    std::vector<std::string> names;
    // The visitor takes the signal as auto& because the signals have different payload types, so
    // no single parameter type would fit them.
    Hub::ForEachSignal([&](const char* name, auto&) { names.emplace_back(name); });
    // An assertion that stops the test, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Cleanup");
    EXPECT_EQ(names[1], "LevelStarted");
    EXPECT_EQ(names.back(), "SpellUnlocked");
    // A set drops repeated names, so equal sizes mean that no name was listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_F(HubTest, PairPayloadsCarryBothValues) {
    subs.Add(Hub::CastSpell.Subscribe([&](const Data::CastSpellData& cast) {
        log.push_back(cast.first + "@" + std::to_string(static_cast<int>(cast.second.x)));
    }));
    subs.Add(Hub::GestureResult.Subscribe(
        [&](const Data::GestureResultData& result) { log.push_back(result.first.value_or("<none>")); }));
    Fire(Hub::CastSpell, {"Meteor", Engine::Vector3(3, 0, 0)});
    Fire(Hub::GestureResult, {std::nullopt, Engine::Bounds()});
    EXPECT_EQ(log, (std::vector<std::string>{"Meteor@3", "<none>"}));
}

// Fire takes two separate arguments, and the subscriber receives them packed in one Data object as
// X1 and X2. The fire after Dispose must not add a second record.
TEST(DataSubject, FiresBothValuesAsOneRecord) {
    SignalsFramework::Subject<int, std::string> subject;
    std::vector<SignalsFramework::Data<int, std::string>> seen;
    Engine::Disposable d = subject.Subscribe([&](const auto& data) { seen.push_back(data); });
    subject.Fire(3, "three");
    d.Dispose();
    subject.Fire(4, "four");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].X1, 3);
    EXPECT_EQ(seen[0].X2, "three");
}

}  // namespace
