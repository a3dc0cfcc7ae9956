/*
 * Runs tweens against real scene objects, with frames stepped by hand in a fixed order: starts,
 * updates, tweens, then destruction. The helpers register their tweens with the shared default
 * engine, and the tests read the resulting pose, colour or size back from the components. Because
 * that engine and the world outlive a single test, the fixture clears both before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

class SceneTweens : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Tweens are killed first, while the objects they write to still exist.
    static void Reset() {
        TweenEngine::Default().KillAll();
        World::Reset();
    }
    // Starts, Updates, the tween phase, then the end of the frame.
    void Frame(float dt = 0.1f) {
        auto& w = World::Get();
        w.RunStarts();
        w.RunUpdates(UpdateKind::Update);
        TweenEngine::Default().Update(dt, dt);
        w.FlushDestroys();
    }
    void Seconds(float s, float dt = 0.1f) {
        // Adding 0.5 rounds to the nearest frame count: 1.4 / 0.1 may come out just under 14, and
        // a bare cast would then drop a frame.
        for (int i = 0, n = static_cast<int>(s / dt + 0.5f); i < n; ++i) Frame(dt);
    }
};

}  // namespace

TEST_F(SceneTweens, TransformHelpersAnimateThePose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("Coin", parent->transform());
    Transform* t = go->transform();
    DOMove(*t, {10, 5, 0}, 1).SetEase(Ease::Linear);
    DOScale(*t, 3, 1).SetEase(Ease::Linear);
    DORotate(*t, {270, 0, 180}, 1);
    Seconds(0.5f);
    EXPECT_EQ(t->position(), (Vector3{10, 2.5f, 0}));
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
    Seconds(0.5f);
    // DOMove took a world target: (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0) locally.
    EXPECT_EQ(t->localPosition(), (Vector3{0, 5, 0}));
    EXPECT_EQ(t->rotation(), Quaternion::Euler(270, 0, 180));
    DOLocalMove(*t, {0, 0, 0}, 1);
    // Two full turns end at the starting orientation, so the final check expects no rotation at
    // all.
    DOLocalRotate(*t, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_TRUE(TweenEngine::Default().IsTweening(t->GetInstanceID()));
    // The three tweens from the first second have finished and no longer count; the local move and
    // rotation make 2.
    EXPECT_EQ(DOComplete(*t), 2);
    EXPECT_EQ(t->localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(t->localRotation(), Quaternion::Euler(0, 0, 0));
}

TEST_F(SceneTweens, ATweenEndsWithItsDestroyedTarget) {
    GameObject* go = GameObject::Create("Prop");
    Transform* t = go->transform();
    int completed = 0;
    Tween move = DOMove(*t, {0, 10, 0}, 1).OnComplete([&] { ++completed; });
    Sequence seq = TweenEngine::Default().NewSequence();
    GameObject* other = GameObject::Create("Other");
    // One sequence, two targets: the first part loses its object midway, the second must still
    // play.
    seq.Append(DOScale(*t, 2, 0.5f)).Append(DOScale(*other->transform(), 2, 0.5f));
    Seconds(0.3f);
    Destroy(go);  // the memory lives until the end of this frame, the binding reads gone at once
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(TweenEngine::Default().IsTweening(t->GetInstanceID()));
    Frame();
    // Ending with its target is not completion, so the OnComplete callback must stay silent as
    // well.
    EXPECT_FALSE(move.IsComplete());
    // 0.4 s have run by now; one more second covers the whole 1 s sequence.
    Seconds(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(other->transform()->localScale(), (Vector3{2, 2, 2})) << "the sequence went on without it";
    EXPECT_EQ(TweenEngine::Default().ActiveCount(), 0);
}

TEST_F(SceneTweens, InterfaceHelpers) {
    GameObject* go = GameObject::Create("Panel");
    auto* rt = go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    DOFade(*image, 0, 1).SetEase(Ease::Linear);
    DOFade(*group, 0.5f, 1).SetEase(Ease::Linear);
    DOAnchorPos(*rt, {100, 0}, 1).SetEase(Ease::Linear);
    DOSizeDelta(*rt, {300, 100}, 1).SetEase(Ease::Linear);
    DOFillAmount(*image, 0.25f, 1).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{50, 0}));
    // Halfway between the starting size (100, 100) and (300, 100).
    EXPECT_EQ(rt->sizeDelta(), (Vector2{200, 100}));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    DOColor(*image, Color::red(), 1);
    // The fade and fill tweens on this image ended with the second above, so just the colour tween
    // is left to kill.
    EXPECT_EQ(DOKill(*image), 1);
    Frame();
    // The kill came before the tween's first step, so the colour is still white with the alpha of
    // 0 left by the fade.
    EXPECT_EQ(image->color(), Color(1, 1, 1, 0));
}

TEST_F(SceneTweens, TweenAnimationPlaysPausesAndRestarts) {
    GameObject* go = GameObject::Create("Marker");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->kind = TweenAnimation::Kind::Scale;
    anim->endValue = {2, 2, 2};
    anim->ease = Ease::Linear;
    // -1 repeats without end, so this tween never finishes by itself.
    anim->loops = -1;
    anim->loopType = LoopType::Yoyo;
    Frame();  // Start: autoplay, and the first step of the tween
    EXPECT_TRUE(anim->IsPlaying());
    Seconds(1.4f);
    // 0.1 s from the first frame plus 1.4 s makes 1.5 s: one second up from 1 to 2, then half a
    // second back down to 1.5.
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-4f) << "on its way back";
    anim->Pause();
    Seconds(1.0f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-4f);
    anim->Play();
    Frame();
    // Play resumes in the direction it was going: one 0.1 s frame takes 1.5 down to 1.4.
    EXPECT_NEAR(go->transform()->localScale().x, 1.4f, 1e-4f);
    anim->Restart();
    // Restart resets the scale at once, before another frame has run.
    EXPECT_EQ(go->transform()->localScale(), Vector3::one()) << "back to where it first started";
    Frame();
    EXPECT_NEAR(go->transform()->localScale().x, 1.1f, 1e-4f);

    // Without autoplay nothing moves until Play; with nothing to animate it says so and stays idle.
    GameObject* label = GameObject::Create("Label");
    auto* fade = label->AddComponent<TweenAnimation>();
    fade->kind = TweenAnimation::Kind::Fade;
    fade->autoPlay = false;
    Frame();
    EXPECT_FALSE(fade->IsPlaying());
    // The sink has to exist before Play, which is where the warning is logged.
    MemorySink log;
    fade->Play();
    EXPECT_FALSE(fade->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "nothing to animate"), 1);
    // Destroying the object is what ends the endless scale tween and lets the count reach 0.
    Destroy(go);
    Frame();
    EXPECT_EQ(TweenEngine::Default().ActiveCount(), 0);
}
