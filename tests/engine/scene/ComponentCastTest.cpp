#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/ComponentCast.h"

using namespace Engine;
using namespace SceneTest;

namespace {
// Interfaces that sit at different offsets inside the components, so a wrong cached offset shows.
struct IHeavy {
    virtual ~IHeavy() = default;
    virtual int weight() const = 0;
};
struct ILabelled {
    virtual ~ILabelled() = default;
    virtual int label() const = 0;
};
struct Crate : Behaviour, IHeavy, ILabelled {
    int weight() const override { return 5; }
    int label() const override { return 50; }
};
struct Sign : Behaviour, ILabelled {
    double padding[3] = {};
    int label() const override { return 7; }
};
struct SharedBase : virtual Behaviour {};
struct Diamond : SharedBase, ILabelled {
    int label() const override { return 9; }
};
}  // namespace

using ComponentCasts = SceneFixture;

// The answer for a class is kept after its first cast; every later cast of any object of that class,
// to any target type, must still give what dynamic_cast gives.
TEST_F(ComponentCasts, AgreeWithDynamicCastOnEveryRepeat) {
    GameObject* go = GameObject::Create("go");
    std::vector<Component*> parts{go->transform(), go->AddComponent<Crate>(), go->AddComponent<Sign>(),
                                  go->AddComponent<Diamond>(), go->AddComponent<Crate>()};
    for (int round = 0; round < 2; ++round)
        for (Component* c : parts) {
            SCOPED_TRACE(c->TypeName());
            EXPECT_EQ(ComponentCast<ILabelled>(c), dynamic_cast<ILabelled*>(c));
            EXPECT_EQ(ComponentCast<IHeavy>(c), dynamic_cast<IHeavy*>(c));
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c));
            EXPECT_EQ(ComponentCast<Component>(c), c);
        }
    EXPECT_EQ(ComponentCast<ILabelled>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentCasts, LookupsByInterfaceReachTheRightPart) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Sign>();
    go->AddComponent<Crate>();
    go->AddComponent<Diamond>();
    std::vector<int> labels;
    for (int round = 0; round < 2; ++round)
        for (ILabelled* l : go->GetComponents<ILabelled>()) labels.push_back(l->label());
    EXPECT_EQ(labels, (std::vector<int>{7, 50, 9, 7, 50, 9}));
    EXPECT_EQ(go->GetComponent<IHeavy>()->weight(), 5);
    EXPECT_EQ(FindObjectOfType<Diamond>()->label(), 9);
}
