// Choosing one side's hand among its controllers, and building both sides' hands from the pack's
// hand entries with their touch regions wired.

#include <gtest/gtest.h>

#include <vector>

#include "AimFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "game/content/GameContent.h"
#include "game/hands/HandSet.h"
#include "game/hands/HandSwitching.h"
#include "game/hands/HandsContent.h"
#include "game/profile/SkinConfig.h"
#include "support/FieldSet.h"

namespace HandsTest {
namespace {

using Hands::HandController;

class Switching : public AimFixture {
protected:
    void SetUp() override {
        AimFixture::SetUp();
        for (const char* id : {"WaterHand", "IceHand", "MeltHand"}) {
            // MakeController leaves the new recording hand in the fixture's hand member. It has to
            // be stored before the next round replaces it.
            auto* c = MakeController(id, {0.4f, -0.3f, 0}, right);
            hand->id = id;
            hands.push_back(c);
            recorders.push_back(hand);
        }
    }
    // Both vectors are filled in the same order, so an index means the same hand in each: 0 water,
    // 1 ice, 2 melt.
    std::vector<HandController*> hands;
    std::vector<RecordingHand*> recorders;
};

TEST_F(Switching, OnlyTheChosenControllerIsActiveAndInControl) {
    Hands::HandSwitching::ChooseHand(hands, "IceHand");
    for (size_t i = 0; i < hands.size(); ++i) {
        SCOPED_TRACE(hands[i]->HandId());
        // The controllers come from MakeController as aim controllers, which the unchecked cast
        // relies on; ControlEnabled is read through that type.
        auto* c = static_cast<Hands::AimHandController*>(hands[i]);
        EXPECT_EQ(c->gameObject()->activeSelf(), i == 1);
        EXPECT_EQ(c->ControlEnabled(), i == 1);
    }
    // Switching away ends the old hand's aiming.
    Hands::HandSwitching::ChooseHand(hands, "MeltHand");
    // The ice hand was the active one, and its aiming must end exactly once during the switch.
    EXPECT_EQ(recorders[1]->ends, 1);
    EXPECT_TRUE(hands[2]->gameObject()->activeSelf());
    EXPECT_FALSE(hands[1]->gameObject()->activeSelf());
    // An id that matches none leaves the side without a hand.
    Hands::HandSwitching::ChooseHand(hands, "EarthHand");
    // The previous hand is switched off even though no other takes its place.
    for (HandController* c : hands) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(Switching, ASingleControllerIsAlwaysChosen) {
    std::vector<HandController*> one{hands[0]};
    // Starting from an inactive object shows that choosing switches it on. The id passed next does
    // not match, so the single controller is taken without regard to its id.
    hands[0]->gameObject()->SetActive(false);
    Hands::HandSwitching::ChooseHand(one, "EarthHand");
    EXPECT_TRUE(hands[0]->gameObject()->activeSelf());
    EXPECT_TRUE(static_cast<Hands::AimHandController*>(hands[0])->ControlEnabled());
    Hands::HandSwitching::ChooseHand({}, "EarthHand");  // an empty side: nothing
}

TEST_F(Switching, ASkinGoesToTheFirstMatchingControllerWithSkins) {
    Engine::Material ice("Standard", Engine::Color::blue());
    Data::Skins::HandSkinConfig skin;
    skin.SetIdentity("skin", "ice.frost");
    skin.Set(&ice);
    Data::Skins::SkinConfigList list;
    // The second argument is the skin used when an id is unknown; the braces hold the skins that
    // can be picked by id.
    list.Set("IceHand", &skin, {&skin});
    Engine::MeshRenderer* model = recorders[1]->gameObject()->AddComponent<Engine::MeshRenderer>();
    // The skin is applied through the hand's renderer field, so the new renderer is put there
    // directly.
    TestSupport::SetField(*recorders[1], "_renderer", Engine::Ref<Engine::Renderer>(model));
    // The hand id matches, but a controller without a skin list does not count as a match, so null
    // is returned.
    EXPECT_EQ(Hands::HandSwitching::ApplySkin(hands, "IceHand", "ice.frost"), nullptr);  // no list yet
    hands[1]->SetSkinList(&list);
    // The return value is the controller that took the skin.
    EXPECT_EQ(Hands::HandSwitching::ApplySkin(hands, "IceHand", "ice.frost"), hands[1]);
    EXPECT_EQ(model->sharedMaterial(), &ice);
    // An unknown skin id falls back to the list's default skin.
    model->SetSharedMaterial(nullptr);
    // The material was cleared just before, so finding ice again proves that this call set it and
    // that it is not left over from the earlier skin.
    hands[1]->SetHandSkin("ice.unknown");
    EXPECT_EQ(model->sharedMaterial(), &ice);
}

// A power for data-built hand entries.
class DataHand final : public Hands::AimHand {
public:
    std::string TypeName() const override { return "DataHand"; }
    std::string Id() const override { return _id; }
    // The aim callbacks do nothing; the test below reads the aim through the controller instead.
    void StartAiming(Hands::Aim*) override {}
    void EndAiming(Hands::Aim*) override {}
    void TakeAim(Hands::Aim*, float) override {}
    template <class V>
    void Reflect(V& v) {
        // The base class's fields have to be reflected too, or the loader would not know them for
        // this type.
        AimHand::Reflect(v);
        // The JSON key for this field is written without the underscore, as "id" in the prefabs
        // below.
        v("_id", _id);
    }
    std::string _id;
};

TEST_F(AimFixture, HandEntriesAreBuiltOnBothSidesAndWiredToTheirRegions) {
    static Content::GameContentTypes types;
    // Registration runs once, as the initialiser of a static. Each component type named in the
    // JSON must be known before the pack is loaded, including the test's own DataHand and the
    // canvas parts.
    static bool filled =
        (Hands::RegisterHandsContent(types.assets, types.components), types.components.Register<DataHand>(),
         types.components.Register<Engine::RectTransform>(), types.components.Register<Engine::Canvas>(),
         types.components.Register<Engine::Image>(),
         Engine::Assets::Template::RegisterWith(types.assets, types.components), true);
    (void)filled;
    Engine::Assets::MemoryPackSource source;
    source.Add("pack.json", R"({"type": "ContentPack", "id": "t", "formatVersion": 1})");
    // Both rigs share one text and differ in the prefab's id and the hand's id. References such as
    // @Model#DataHand name a child and then a component on it.
    for (const char* id : {"A", "B"})
        source.Add(std::string("rig/") + id + ".json", std::string(R"({"type": "Prefab", "id": "rig.hand.)") +
                                                           id +
                                                           R"(", "components": [{"type": "AimHandController",
              "hand": "@Model#DataHand", "aim": "@AimBox#Aim"}],
            "children": [{"name": "AimBox", "position": [0, 0, 10], "components": [{"type": "Aim", "target": "@AimBox/Target",
              "radius": [4, 3, 0]}], "children": [{"name": "Target"}]},
              {"name": "Model", "components": [{"type": "DataHand", "id": ")" +
                                                           id + R"("}]}]})");
    // The set lists two hand prefabs and two parents, so it builds four controllers, one of each
    // hand per side. The inputs point into the separate screens template.
    source.Add("rig.json",
               R"({"type": "Prefab", "id": "rig", "children": [{"name": "Left"}, {"name": "Right"},
        {"name": "Hands", "components": [{"type": "HandSet", "hands": ["prefab:rig.hand.A", "prefab:rig.hand.B"],
         "leftParent": "@Left", "rightParent": "@Right", "leftInput": "prefab:screens@Left",
         "rightInput": "prefab:screens@Right", "tapInput": "prefab:screens@Taps"}]}]})");
    // The touch regions: the two halves of an overlay canvas, in a template of their own.
    source.Add("screens.json", R"({"type": "Prefab", "id": "screens",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"}],
        "children": [
          {"name": "Left", "components": [{"type": "RectTransform", "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "HandInput", "rectTransform": "@Left#RectTransform"}]},
          {"name": "Right", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Image", "color": [1, 1, 1, 0]},
            {"type": "HandInput", "rectTransform": "@Right#RectTransform"}]},
          {"name": "Taps", "components": [{"type": "FullScreenInput", "inputs": ["@Left#HandInput", "@Right#HandInput"]}]}]})");
    Engine::Assets::ContentErrors errors;
    auto pack = Engine::Assets::AssetDatabase::Load(source, types.assets, errors);
    // A failed load must end the test here, before the templates are fetched and dereferenced.
    ASSERT_FALSE(errors.HasErrors()) << errors.entries().front().ToString();
    Engine::Destroy(canvas->gameObject());  // the fixture's regions give way to the template's
    Engine::GameObject* rig = Engine::Instantiate(*pack->Get<Engine::Assets::Template>("rig"));
    // The rig refers to regions that exist only once this template is instantiated, so both must
    // be in the scene before the first frame.
    Engine::GameObject* screens = Engine::Instantiate(*pack->Get<Engine::Assets::Template>("screens"));
    auto* set = rig->GetComponentInChildren<Hands::HandSet>();
    ASSERT_EQ(set->LeftHands().size(), 2u);
    ASSERT_EQ(set->RightHands().size(), 2u);
    // Each side keeps the order of the hands in the JSON, so index 0 is A and index 1 is B.
    EXPECT_EQ(set->LeftHands()[1]->HandId(), "B");
    EXPECT_EQ(set->RightHands()[0]->HandId(), "A");
    EXPECT_EQ(set->LeftHands()[0]->transform()->parent()->gameObject()->name(), "Left");
    harness->Frame();  // wiring happens at the first frame
    auto* leftA = static_cast<Hands::AimHandController*>(set->LeftHands()[0]);
    auto* rightB = static_cast<Hands::AimHandController*>(set->RightHands()[1]);
    // The input must be the component in the instantiated screens, which is why it is looked up
    // there and compared by address.
    EXPECT_EQ(leftA->Input(),
              screens->transform()->Find("Left")->gameObject()->GetComponent<UI::Control::HandInput>());
    EXPECT_EQ(rightB->Input(),
              screens->transform()->Find("Right")->gameObject()->GetComponent<UI::Control::HandInput>());
    // The built right hand aims with the right region.
    Hands::HandSwitching::ChooseHand(set->RightHands(), "B");
    touches().Down(NextFrame(), 0, {810, 960});
    // The move is stamped one frame after the touch goes down, so the two arrive in separate
    // frames. The six frames that follow leave room for both.
    touches().Move(NextFrame() + 1, 0, {810 + kRegionWidth, 960});
    harness->Frames(6);
    EXPECT_TRUE(rightB->TakesAim());
    // Dragging right by a whole region width carries the target to x = 4, the full horizontal
    // radius given to the Aim in the prefab.
    EXPECT_NEAR(rightB->GetAim()->Target()->localPosition().x, 4, 1e-4f);
}

}  // namespace
}  // namespace HandsTest
