/*
 * Drives the UI event system with scripted touches and checks which objects receive which events,
 * and in what order. A test lays out elements on a canvas, schedules touches for coming frame
 * numbers, runs those frames and then compares the journal, to which recorder components add
 * entries such as "a.down#0", ending in the finger's number. Touches have to be scheduled before
 * their frame runs, so later rounds count from the fixture's current frame instead of 0. The cases
 * go from hit order through clicks, canvas groups, drags and several fingers to handing a live
 * pointer on and to targets that vanish or throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

using namespace Engine;
using namespace UiTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Pointers : public UiFixture {
protected:
    void SetUp() override {
        // The base setup comes first; scripted touches and an empty canvas are then in place for
        // each test.
        UiFixture::SetUp();
        InstallTouches();
        canvas = CreateCanvas();
    }
    // Names of the objects under a screen point, topmost first.
    std::vector<std::string> Hits(Vector2 p) {
        std::vector<RaycastResult> results;
        EventSystem::Current().RaycastAll(p, results);
        std::vector<std::string> names;
        for (auto& r : results) names.push_back(r.gameObject->name());
        return names;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(Pointers, RaycastIsTopmostFirstBySiblingOrderAndCanvasOrder) {
    Element("Back", canvas->transform(), {500, 500}, {400, 400});
    // Child positions count from the parent's lower left corner. Front covers 450 to 550 on both
    // axes, so Child at 50, 50 inside it is centred on 500, 500 as well. The point 400, 400 lies
    // inside Back but outside Front.
    GameObject* front = Element("Front", canvas->transform(), {500, 500}, {100, 100});
    Element("Child", front->transform(), {50, 50}, {20, 20});
    EXPECT_THAT(Hits({500, 500}), ElementsAre("Child", "Front", "Back"));
    EXPECT_THAT(Hits({400, 400}), ElementsAre("Back"));
    EXPECT_THAT(Hits({10, 10}), IsEmpty());
    // The first sibling lies lowest, so Front drops below Back. Its child goes down with it but
    // stays above its own parent.
    front->transform()->SetAsFirstSibling();
    EXPECT_THAT(Hits({500, 500}), ElementsAre("Back", "Child", "Front"));

    // A canvas with a higher sorting order is above, even if it was made first or later.
    Canvas* popup = CreateCanvas("Popup", 5);
    Element("Dialog", popup->transform(), {500, 500}, {50, 50});
    Canvas* under = CreateCanvas("Under", -1);
    Element("Floor", under->transform(), {500, 500}, {50, 50});
    EXPECT_THAT(Hits({500, 500}), ElementsAre("Dialog", "Back", "Child", "Front", "Floor"));
    // Inactive objects, disabled graphics and non-targets are not hit.
    front->SetActive(false);
    popup->gameObject()->GetComponentInChildren<Image>()->SetEnabled(false);
    under->gameObject()->GetComponentInChildren<Image>()->SetRaycastTarget(false);
    // Deactivating Front takes its child out of the results too, which leaves one hit of the five.
    EXPECT_THAT(Hits({500, 500}), ElementsAre("Back"));
}

TEST_F(Pointers, ClickOnlyWhenReleasedOverThePressedObject) {
    auto* a =
        Element("A", canvas->transform(), {200, 200}, {100, 100})->AddComponent<PressRecorder>(&journal, "a");
    Element("B", canvas->transform(), {600, 200}, {100, 100})->AddComponent<PressRecorder>(&journal, "b");
    // Held for two frames: down in frame 0 and up in frame 2, which is why three frames are run.
    touches.Tap(0, 0, {200, 200}, 2);
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("a.down#0", "a.up#0", "a.click#0"));
    journal.clear();
    // Pressed on A, released over B: A gets its up, nobody a click.
    touches.Down(frame, 0, {200, 200});
    touches.Move(frame + 1, 0, {600, 200});
    touches.Up(frame + 2, 0, {600, 200});
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("a.down#0", "a.up#0"));
    journal.clear();
    // Leaving A and coming back before the release still clicks A.
    touches.Down(frame, 0, {200, 200});
    touches.Move(frame + 1, 0, {600, 200});
    // Still inside A, which covers 150 to 250 on both axes. What counts for the click is the
    // object under the finger at the release, not the way it took.
    touches.Move(frame + 2, 0, {210, 190});
    touches.Up(frame + 3, 0, {210, 190});
    Frames(4);
    EXPECT_THAT(journal, ElementsAre("a.down#0", "a.up#0", "a.click#0"));
    journal.clear();
    // The press is found on the ancestors of what was hit; a cancel releases without a click.
    Element("Label", a->transform(), {50, 50}, {40, 40});
    // Label now lies on top at this point but has no press handler, so the press goes up to A.
    touches.Down(frame, 0, {200, 200});
    touches.Cancel(frame + 1, 0);
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("a.down#0", "a.up#0"));
    EXPECT_EQ(EventSystem::Current().livePointerCount(), 0u);
}

TEST_F(Pointers, ButtonsClickWhileInteractable) {
    GameObject* panel = Element("Panel", canvas->transform(), {540, 960}, {1080, 1920});
    auto* button = Element("Play", panel->transform(), {540, 960}, {300, 100})->AddComponent<Button>();
    int clicks = 0;
    auto sub = button->onClick().Subscribe([&](const Unit&) { ++clicks; });
    touches.Tap(0, 0, {540, 960});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    touches.Tap(frame, 0, {540, 960});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = panel->AddComponent<CanvasGroup>();
    // The button's own flag is on again at this point, so the missing click can only come from the
    // group on its parent.
    group->SetInteractable(false);
    touches.Tap(frame, 0, {540, 960});
    Frames(2);
    EXPECT_EQ(clicks, 1) << "a canvas group above that is not interactable";
    group->SetEnabled(false);
    touches.Tap(frame, 0, {540, 960});
    Frames(2);
    EXPECT_EQ(clicks, 2) << "a disabled group has no effect";
}

TEST_F(Pointers, CanvasGroupsDecideWhatCatchesThePointer) {
    // Covers 200 to 400 on both axes, so the taps at 300, 300 fall inside it as well as inside the
    // full-screen overlay.
    auto* below = Element("Below", canvas->transform(), {300, 300}, {200, 200})
                      ->AddComponent<PressRecorder>(&journal, "below");
    GameObject* overlay = Element("Overlay", canvas->transform(), {540, 960}, {1080, 1920});
    overlay->GetComponent<Image>()->SetColor(Color::clear());  // invisible, still catches
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    EXPECT_THAT(Hits({300, 300}), ElementsAre("Overlay", "Below"));
    // Only the topmost hit is offered the press. The overlay has no handler for it, and the press
    // is not passed on to the element beneath.
    touches.Tap(0, 0, {300, 300});
    Frames(2);
    EXPECT_THAT(journal, IsEmpty()) << "the blocker took the tap";
    group->SetBlocksRaycasts(false);
    EXPECT_THAT(Hits({300, 300}), ElementsAre("Below"));
    touches.Tap(frame, 0, {300, 300});
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("below.down#0", "below.up#0", "below.click#0"));
    // Groups combine down the tree, unless one ignores its parents.
    auto* inner = Element("Inner", overlay->transform(), {100, 100}, {50, 50});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    // The alphas multiply down the tree: 0 from the overlay times 0.5 gives 0. Blocking needs the
    // consent of every group on the way, so the overlay's false wins.
    EXPECT_EQ(CanvasGroup::Resolve(inner).alpha, 0.0f);
    EXPECT_FALSE(CanvasGroup::Resolve(inner).blocksRaycasts);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(CanvasGroup::Resolve(inner).alpha, 0.5f);
    EXPECT_TRUE(CanvasGroup::Resolve(inner).blocksRaycasts);
    EXPECT_FLOAT_EQ(inner->GetComponent<Image>()->EffectiveColor().a, 0.5f);
    (void)below;
}

TEST_F(Pointers, DragBeginsPastTheThresholdAndReleasesADifferentPress) {
    GameObject* list = Element("List", canvas->transform(), {540, 960}, {600, 600});
    // The list handles drags and the row inside it handles presses, so one finger has two
    // different targets.
    list->AddComponent<DragRecorder>(&journal, "list");
    Element("Row", list->transform(), {300, 300}, {600, 100})->AddComponent<PressRecorder>(&journal, "row");
    touches.Down(0, 0, {540, 960});
    touches.Move(1, 0, {540, 965});  // 5 px: below the 10 px threshold
    // Passing the threshold begins the drag on the list. As the row is a different object, it gets
    // its up at once and no click later; the first drag event follows in the same frame.
    touches.Move(2, 0, {540, 972});  // 12 px from the press
    touches.Move(3, 0, {540, 990});
    touches.Move(4, 0, {540, 990});  // no movement: no drag event
    touches.Up(5, 0, {540, 990});
    Frames(6);
    // Two drag events for the moves to 972 and 990. The up of the finger then brings only the end
    // of the drag, since the row was already released.
    EXPECT_THAT(journal, ElementsAre("row.down#0", "list.begin#0", "row.up#0", "list.drag#0", "list.drag#0",
                                     "list.end#0"));
    journal.clear();
    // Without the threshold the drag begins at the first move.
    EventSystem::Current().SetPixelDragThreshold(0);
    touches.Drag(frame, 0, {540, 960}, {540, 961}, 1);
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("row.down#0", "list.begin#0", "row.up#0", "list.drag#0", "list.end#0"));
}

TEST_F(Pointers, TwoFingersWithMultiTouchOnAndOff) {
    Element("Left", canvas->transform(), {200, 500}, {300, 300})
        ->AddComponent<PressRecorder>(&journal, "left");
    Element("Right", canvas->transform(), {800, 500}, {300, 300})
        ->AddComponent<PressRecorder>(&journal, "right");
    // Finger 0 is down from frame 0 to 3 and finger 1 from frame 1 to 2, so the whole second tap
    // happens while the first is still held.
    touches.Tap(0, 0, {200, 500}, 3);
    touches.Tap(1, 1, {800, 500}, 1);
    Frames(4);
    EXPECT_THAT(journal, ElementsAre("left.down#0", "right.down#1", "right.up#1", "right.click#1",
                                     "left.up#0", "left.click#0"));
    // Each finger keeps its own live record while down.
    journal.clear();
    touches.Down(frame, 0, {200, 500});
    touches.Down(frame, 1, {800, 500});
    Frame();
    // Shared pointers to the live records, kept so that later frames can be checked for changing
    // the same objects.
    auto p0 = EventSystem::Current().GetPointer(0), p1 = EventSystem::Current().GetPointer(1);
    ASSERT_TRUE(p0 && p1);
    EXPECT_EQ(p0->pointerPress->name(), "Left");
    EXPECT_EQ(p1->pointerPress->name(), "Right");
    touches.Move(frame, 1, {810, 520});
    Frame();
    EXPECT_EQ(EventSystem::Current().GetPointer(1), p1) << "updated in place";
    EXPECT_EQ(p1->position, (Vector2{810, 520}));
    // The delta covers the last move alone, from 800, 500 to 810, 520, while the press position
    // keeps the point where the finger went down.
    EXPECT_EQ(p1->delta, (Vector2{10, 20}));
    EXPECT_EQ(p1->pressPosition, (Vector2{800, 500}));

    // Switching multi-touch off keeps the first finger and cancels the other: up, no click.
    journal.clear();
    Input::SetMultiTouchEnabled(false);
    // Both fingers lift in the script, but the second is already being cancelled, so it must get a
    // single up and no click.
    touches.Up(frame, 0, {200, 500});
    touches.Up(frame, 1, {810, 520});
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("left.up#0", "left.click#0", "right.up#1"));
    EXPECT_FALSE(p1->IsLive());
    journal.clear();
    touches.Tap(frame, 0, {200, 500}, 3);
    // Goes down while finger 0 is still held, so with multi-touch off it is ignored altogether:
    // not even a down is recorded.
    touches.Tap(frame + 1, 1, {800, 500}, 1);
    Frames(4);
    EXPECT_THAT(journal, ElementsAre("left.down#0", "left.up#0", "left.click#0"));
}

// The lobby's hand-on: a full-screen surface takes the press and hides itself; in the late phase the
// same live finger is handed to whatever lies under it, which then gets the finger's drag, up and
// click.
namespace {
// Carries a pointer from its press to the late phase of the frame, when the surface that took the
// press is already hidden, and then asks the event system for a new target.
class HandOff : public Behaviour {
public:
    explicit HandOff(Journal* j) : journal(j) {}
    // Takes shared ownership, so the event data outlives the handler call. This needs data that is
    // already owned by a shared_ptr.
    void Keep(PointerEventData& e) { kept = e.shared_from_this(); }
    void LateUpdate() override {
        if (!kept) return;
        GameObject* target = EventSystem::Current().RetargetPointer(*kept);
        // Written after RetargetPointer has returned, so the down sent to the new target stands
        // before this entry in the journal.
        journal->push_back(std::string("retarget->") + (target ? target->name() : "none"));
        // Remembered so the test can later try the same pointer once it is no longer live.
        // Clearing kept afterwards makes each press be handed on once, not in every frame.
        handed = kept;
        kept.reset();
    }
    Journal* journal;
    std::shared_ptr<PointerEventData> kept, handed;
};
class LobbySurface : public Behaviour, public IPointerDownHandler {
public:
    LobbySurface(Journal* j, HandOff* h) : journal(j), relay(h) {}
    void OnPointerDown(PointerEventData& e) override {
        journal->push_back("lobby.down");
        relay->Keep(e);
        // Hiding the surface takes it out of the later raycast; if it stayed active, being on top,
        // it would be found again as the new target.
        gameObject()->SetActive(false);
    }
    Journal* journal;
    HandOff* relay;
};
}  // namespace

TEST_F(Pointers, ALivePointerCanBeHandedToANewTarget) {
    GameObject* control = Element("Control", canvas->transform(), {540, 500}, {1080, 1000});
    control->AddComponent<PressRecorder>(&journal, "control");
    // Press and drag sit on the same object here. Unlike the row in its list, it keeps its press
    // when the drag begins and still gets a click at the end.
    control->AddComponent<DragRecorder>(&journal, "control");
    // On an object of its own, so its LateUpdate still runs after the lobby has deactivated
    // itself.
    auto* relay = GameObject::Create("Relay")->AddComponent<HandOff>(&journal);
    GameObject* lobby = Element("Lobby", canvas->transform(), {540, 960}, {1080, 1920});
    lobby->AddComponent<LobbySurface>(&journal, relay);

    touches.Down(0, 0, {540, 500});
    // 30 px is well past the drag threshold, so the handed-on pointer must also begin a drag.
    touches.Move(1, 0, {540, 530});
    touches.Up(2, 0, {540, 530});
    Frame();
    EXPECT_THAT(journal, ElementsAre("lobby.down", "control.down#0", "retarget->Control"));
    auto live = EventSystem::Current().GetPointer(0);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->pointerPress->name(), "Control");
    EXPECT_EQ(live->pointerDrag->name(), "Control");
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("lobby.down", "control.down#0", "retarget->Control", "control.begin#0",
                                     "control.drag#0", "control.up#0", "control.click#0", "control.end#0"));

    // A pointer that is no longer live is not handed on: nothing would ever release its new target.
    journal.clear();
    // Shown again so that there is something under the old position; the null result then comes
    // from the dead pointer, not from an empty spot.
    lobby->SetActive(true);
    ASSERT_TRUE(relay->handed);
    EXPECT_FALSE(relay->handed->IsLive());
    EXPECT_EQ(EventSystem::Current().RetargetPointer(*relay->handed), nullptr);
    // A record the event system never issued is turned down in the same way.
    PointerEventData madeUp;
    EXPECT_EQ(EventSystem::Current().RetargetPointer(madeUp), nullptr);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Pointers, TargetsDestroyedWhilePressedGetNothingMore) {
    GameObject* a = Element("A", canvas->transform(), {200, 200}, {100, 100});
    a->AddComponent<PressRecorder>(&journal, "a");
    a->AddComponent<DragRecorder>(&journal, "a");
    touches.Drag(0, 0, {200, 200}, {240, 240}, 2);
    Frame();
    // Destroyed after the first frame, with the moves and the release still to come. Neither the
    // drag nor the up may reach it, yet the pointer itself must still be released.
    Destroy(a);
    Frames(4);
    EXPECT_THAT(journal, ElementsAre("a.down#0"));
    EXPECT_EQ(EventSystem::Current().livePointerCount(), 0u);
}

TEST_F(Pointers, AThrowingHandlerIsLoggedAndOthersStillRun) {
    // Shares its object with the recorder, so both are handlers of the same press. The exception
    // must be logged once, and the recorder must still get its down, up and click.
    struct Throwing : Behaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
    };
    GameObject* a = Element("A", canvas->transform(), {200, 200}, {100, 100});
    a->AddComponent<Throwing>();
    a->AddComponent<PressRecorder>(&journal, "a");
    MemorySink log;
    touches.Tap(0, 0, {200, 200});
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Exception, "handler failed"), 1);
    EXPECT_THAT(journal, ElementsAre("a.down#0", "a.up#0", "a.click#0"));
}
