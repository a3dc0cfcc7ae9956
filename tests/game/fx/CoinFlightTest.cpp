// The coin stream toward the currency counter: batches, completion (also when no batch can ever
// launch), coins that follow a moving destination, and a cleanup in the middle of a run.

#include <gtest/gtest.h>

#include "engine/assets/RemapFields.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/CoinFX/FlightCoin.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using namespace Engine;
using FX::CoinFX::FlightCoin;
using FX::CoinFX::FlightCoinFX;
using TestSupport::SetField;

// Builds a coin model, a start, a counter and the effect, and counts two signals: `completed` for
// the end of launching, `arrived` for single coins reaching the counter.
class CoinFlight : public ::testing::Test {
protected:
    CoinFlight() {
        GameObject::Create("Services")->AddComponent<Pooling::GenericPooler>();
        coinModel = GameObject::Create("FlightCoin");
        coinModel->SetActive(false);
        coinModel->AddComponent<FlightCoin>();
        GameObject* canvas = GameObject::Create("Canvas");
        start = GameObject::Create("Start", canvas->transform())->transform();
        destination = GameObject::Create("Counter", canvas->transform())->transform();
        destination->SetPosition({300, 900, 0});
        GameObject* go = GameObject::Create("CoinFX");
        // The object stays inactive until its fields are set, so FlightCoinFX first becomes active
        // with its template and transforms in place.
        go->SetActive(false);
        fx = go->AddComponent<FlightCoinFX>();
        SetField(*fx, "_coinTemplate", Pooling::PoolTemplate(coinModel));
        SetField(*fx, "_coinStart", start);
        SetField(*fx, "_coinDestination", destination);
        SetField(*fx, "_attachToTrm", canvas->transform());
        go->SetActive(true);
        completes = fx->Complete.Subscribe([this](Unit) { ++completed; });
        arrivals = Data::Hub::CoinFlightComplete.Subscribe([this](Unit) { ++arrived; });
    }
    // Both callbacks capture `this`, and CoinFlightComplete is a global signal, so the
    // subscriptions have to end before the fixture does.
    ~CoinFlight() override {
        completes.Dispose();
        arrivals.Dispose();
    }
    int Flying() const {
        int n = 0;
        for (FlightCoin* c : FindObjectsOfType<FlightCoin>()) n += c->IsCommissioned() ? 1 : 0;
        return n;
    }

    TestSupport::GameHarness game;
    GameObject* coinModel = nullptr;
    Transform* start = nullptr;
    Transform* destination = nullptr;
    FlightCoinFX* fx = nullptr;
    Disposable completes, arrivals;
    int completed = 0, arrived = 0;
};

TEST_F(CoinFlight, ARunLaunchesTwentyCoinsInFourBatchesThenCompletesAndEveryCoinArrives) {
    fx->DoAnimation();
    game.Frame();
    // The first batch of 5 leaves in the first frame; four such batches make up the 20 coins of a
    // run.
    EXPECT_EQ(fx->SpawnedCoins(), 5);
    destination->SetPosition({320, 940, 0});  // the counter moves: the coins follow it
    game.Seconds(0.2);
    EXPECT_GT(fx->SpawnedCoins(), 5);
    EXPECT_LT(fx->SpawnedCoins(), 20);
    EXPECT_EQ(completed, 0);
    game.Seconds(0.25);
    EXPECT_EQ(fx->SpawnedCoins(), 20);
    // Complete marks the last launch and not the last landing, so it is counted before the coins
    // have finished flying.
    EXPECT_EQ(completed, 1);
    game.Seconds(0.6);
    EXPECT_EQ(arrived, 20);
    EXPECT_EQ(Flying(), 0);
    // Passing true includes inactive objects, which the landed coins now are, back in the pool.
    // The model is skipped because it never flew.
    for (FlightCoin* c : FindObjectsOfType<FlightCoin>(true)) {
        if (c->gameObject() == coinModel) continue;
        EXPECT_NEAR((c->transform()->position() - Vector3(320, 940, 0)).magnitude(), 0, 1e-3f);
    }
}

TEST_F(CoinFlight, ARunThatCanNeverLaunchACoinCompletesAtOnce) {
    // With an empty batch the count of launched coins could never grow, so the run has to end
    // itself in its first frame, and report that once.
    SetField(*fx, "_coinSpawnBatch", 0);
    fx->DoAnimation();
    game.Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(fx->IsRunning());
    game.Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(fx->SpawnedCoins(), 0);
}

TEST_F(CoinFlight, ACleanupSendsTheCurrentRunsCoinsBackAtOnce) {
    fx->DoAnimation();
    game.Frame();
    ASSERT_EQ(Flying(), 5);
    Data::Hub::Cleanup.OnNext({});
    // Checked without another frame in between: the coins go back during the signal itself, and
    // going back this way does not count as arriving.
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(arrived, 0);
}

}  // namespace
