/*
 * Exercises the pooling work that happens over time: the auto pooler's periodic reclaiming and the
 * two components that pre-warm pools from a list. The tests step the engine frame by frame, so
 * elapsed time is a number of frames and not real time. The reclaim tests fix both the step and
 * the check interval. The pre-warm tests add the component with a list of template, count and pool
 * type, and then run frames. The per-frame variant also waits for the static switch in PoolingExt.
 */
#include <gmock/gmock.h>

#include "game/frame/Pooling/PoolingPreWarmPerFrame.h"
#include "game/frame/Pooling/PoolingPreWarmer.h"
#include "tests/game/frame/Pooling/PoolingFixture.h"

using namespace PoolingTest;
using Pooling::PoolData;
using Pooling::PoolingExt;
using Pooling::PoolType;

namespace {

// An eighth is a power of two, so adding steps up has no rounding error: eight frames are exactly
// one second. With 0.1 a check could slip by a frame.
Engine::Testing::HeadlessOptions EighthSteps() {
    Engine::Testing::HeadlessOptions o;
    o.dt = 0.125;  // one fixed step per frame, exactly
    o.fixedDeltaTime = 0.125f;
    return o;
}

class AutoPooling : public PoolingFixture {
protected:
    // The base constructor has already created the auto pooler, so its interval can be set here.
    // One second at 0.125 s per frame puts a check every eight frames.
    AutoPooling() : PoolingFixture(EighthSteps()) { autoPooler->MoveBackToPoolEachX = 1.0f; }
};

TEST_F(AutoPooling, ReclaimsAnAvailableElementWithinTheInterval) {
    auto* tpl = Template("Effect");
    Counted* e = PoolingExt::AutoPool<Counted>(tpl);
    Pooling::GenericPool* pool = autoPooler->FindPool(tpl);
    // Twenty frames are 2.5 s, enough for two checks. The element's available flag is false by
    // default, which marks it as busy.
    engine.Frames(20);  // busy elements are left alone however many checks pass
    EXPECT_TRUE(pool->InUseElements.Contains(e));

    // The two offsets make the element available at different points between checks, so the limit
    // is not met just by lucky alignment.
    for (int startFrame : {3, 6}) {
        SCOPED_TRACE(startFrame);
        Counted* busy = PoolingExt::AutoPool<Counted>(tpl);
        busy->available = false;
        engine.Frames(startFrame);
        Counted* done = PoolingExt::AutoPool<Counted>(tpl);
        done->available = true;
        int frames = 0;
        // The cap ends the loop if the element is never reclaimed, so the test fails instead of
        // hanging.
        while (done->IsCommissioned() && frames < 100) {
            engine.Frame();
            ++frames;
        }
        // At 0.125 s per frame this allows at most 8 frames, one full interval.
        EXPECT_LE(frames * 0.125, autoPooler->MoveBackToPoolEachX);
        EXPECT_TRUE(pool->AvailableElements.Contains(done));
        EXPECT_TRUE(pool->InUseElements.Contains(busy));
    }
}

TEST_F(AutoPooling, ReclaimErrorIsLoggedAndTheNextCheckRuns) {
    auto* tpl = Template("Effect");
    Counted* bad = PoolingExt::AutoPool<Counted>(tpl);
    bad->available = true;
    bad->throwOnDecommission = true;
    // Nine frames are 1.125 s, which holds one check and therefore one logged error.
    engine.Frames(9);
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Error, "AutoPooler:: (Poolers)  Internal object error thrown: boom"), 1);
    bad->throwOnDecommission = false;
    // Eight more frames cover the next check. The failed attempt had changed nothing, so the
    // element is still in use and is now reclaimed normally.
    engine.Frames(8);
    EXPECT_FALSE(bad->IsCommissioned());
}

TEST_F(AutoPooling, ADisabledAutoPoolerStopsReclaimingForGood) {
    auto* tpl = Template("Effect");
    Counted* e = PoolingExt::AutoPool<Counted>(tpl);
    engine.Frame();
    autoPooler->SetEnabled(false);
    engine.Frame();
    autoPooler->SetEnabled(true);
    // Made available only after the pooler is enabled again. The 40 frames that follow are 5 s, or
    // five intervals, so a check that had resumed would have reclaimed it.
    e->available = true;
    engine.Frames(40);
    EXPECT_TRUE(e->IsCommissioned());
}

class PreWarming : public PoolingFixture {};

TEST_F(PreWarming, StartUpListIsPreWarmedAndDuplicatesAreReported) {
    auto* coin = Template("Coin");
    auto* sound = Template("Sound");
    auto* prewarmer = poolers->AddComponent<Pooling::PoolingPreWarmer>(
        std::vector<PoolData>{{coin, 5, PoolType::GenericPooler},
                              {sound, 4, PoolType::AutoPooler},
                              {coin, 3, PoolType::GenericPooler},
                              {coin, 9, PoolType::None}});
    // Logged as soon as the component is added, before any frame. Coin is listed three times,
    // which makes two duplicates; the entry of type None counts as one too.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        "PoolerPreWarmer:: Duplicate of prefab Coin. Only first one will be used"),
              2);
    EXPECT_EQ(PoolingExt::PoolPreWarmer(), prewarmer);
    // Lookup keeps the first entry for a template, hence 5, even though the pre-warm itself runs
    // the later coin entry as well.
    EXPECT_EQ(prewarmer->Lookup(coin)->NumberOfObjects, 5);
    engine.Frame();
    // Both coin entries ran, in list order: 5, then down to 3.
    EXPECT_EQ(generic->FindPool(coin)->AvailableElementsCount(), 3);
    EXPECT_EQ(autoPooler->FindPool(sound)->AvailableElementsCount(), 4);
    for (auto* e : generic->FindPool(coin)->AvailableElements)
        EXPECT_TRUE(e->transform()->position() == prewarmer->InitializeAtPos);

    PoolingExt::AddEntryGeneric(coin, 7);
    // The added entry is applied at once, with no frame in between, and both the list entry and
    // the lookup then show 7.
    EXPECT_EQ(generic->FindPool(coin)->AvailableElementsCount(), 7);
    EXPECT_EQ(prewarmer->CookObjects()[0].NumberOfObjects, 7);
    EXPECT_EQ(prewarmer->Lookup(coin)->NumberOfObjects, 7);
    auto* knife = Template("Knife");
    PoolingExt::AddEntryAuto(knife, 2);
    EXPECT_EQ(autoPooler->FindPool(knife)->AvailableElementsCount(), 2);
    EXPECT_EQ(prewarmer->Lookup(knife)->PoolType, PoolType::AutoPooler);
    // The list still has the four entries it was built with, although Lookup now knows the knife
    // too.
    EXPECT_EQ(prewarmer->CookObjects().size(), 4u);
}

TEST_F(PreWarming, PerFrameWaitsForTheSwitchThenSpreadsTheWork) {
    auto* coin = Template("Coin");
    auto* sound = Template("Sound");
    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    bare->SetActive(false);
    auto* perFrame = poolers->AddComponent<Pooling::PoolingPreWarmPerFrame>(
        std::vector<PoolData>{{coin, 25, PoolType::GenericPooler},
                              {Template("Unused"), 4, PoolType::None},
                              {bare, 5, PoolType::GenericPooler},
                              {sound, 3, PoolType::AutoPooler}});
    auto total = [&] { return generic->GetTotalObjectCount(coin) + autoPooler->GetTotalObjectCount(sound); };

    // The count stays at zero and all four entries are still waiting, so time spent with the
    // switch off uses nothing up.
    engine.Frames(60);  // the switch is off: nothing is made
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(perFrame->ObjectsToPreload().size(), 4u);

    PoolingExt::ShouldPreloadOverTime = true;
    int frames = 0, last = 0;
    while (!perFrame->ObjectsToPreload().empty() && frames < 200) {
        engine.Frame();
        ++frames;
        // At most ten new objects may appear in a frame. The 25 coins and 3 sounds are 28 objects,
        // so the work needs at least three frames.
        EXPECT_LE(total() - last, 10) << "frame " << frames;
        last = total();
    }
    EXPECT_TRUE(perFrame->ObjectsToPreload().empty());  // the None and the bare entries count as done
    EXPECT_EQ(generic->GetTotalObjectCount(coin), 25);
    EXPECT_EQ(autoPooler->GetTotalObjectCount(sound), 3);
    EXPECT_EQ(generic->GetTotalObjectCount(bare), 0);
    // One error for five requested copies: the entry is dropped after its first failure and not
    // tried again in later frames.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Template Bare has no IGenericPoolElement"), 1);
}

TEST_F(PreWarming, PerFrameSkipsItsFirstFrames) {
    auto* coin = Template("Coin");
    PoolingExt::ShouldPreloadOverTime = true;
    poolers->AddComponent<Pooling::PoolingPreWarmPerFrame>(
        std::vector<PoolData>{{coin, 4, PoolType::GenericPooler}});
    // The switch is on from the start, yet ten frames make nothing. Two more are enough for all
    // four copies, which fit within one frame's limit of ten.
    engine.Frames(10);
    EXPECT_EQ(generic->GetTotalObjectCount(coin), 0);
    engine.Frames(2);
    EXPECT_EQ(generic->GetTotalObjectCount(coin), 4);
}

}  // namespace
