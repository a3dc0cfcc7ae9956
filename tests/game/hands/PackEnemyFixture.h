#pragma once
// Beam-fixture scenes with enemies of the default pack: the pack is loaded once per suite, an enemy
// stands 6 units ahead of the hand, facing it, with its ragdoll settled.

#include <gtest/gtest.h>

#include <string>

#include "BeamFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/scene/Layers.h"
#include "game/content/GameContent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"

namespace BeamTest {

class PackEnemyFixture : public BeamFixture {
protected:
    static void SetUpTestSuite() {
        Engine::Assets::DirectoryPackSource source(std::string(SPELLRAIL_SOURCE_DIR) + "/content");
        Engine::Assets::ContentErrors errors;
        pack = Content::LoadPack(source, errors).release();
        ASSERT_FALSE(errors.HasErrors()) << errors.entries().front().ToString();
    }
    static void TearDownTestSuite() {
        delete pack;
        pack = nullptr;
    }

    void SetUp() override {
        BeamFixture::SetUp();
        enemy = SpawnEnemy({0, 0, 6});
        harness.Frames(5);  // the ragdoll settles on the animated pose
    }

    Enemies::Enemy* SpawnEnemy(Vector3 at, const char* id = "enemy.grunt") {
        // Placed the way a level places content: under an object standing where the enemy stands.
        Engine::GameObject* place = Engine::GameObject::Create("Place");
        place->transform()->SetPositionAndRotation(at, Engine::Quaternion::Euler(0, 180, 0));
        Engine::GameObject* go =
            Engine::Instantiate(*pack->Get<Engine::Assets::Template>(id), place->transform());
        return go->GetComponent<Enemies::Enemy>();
    }
    // What the content's hands aim at: ground, bones, gear and props, not the enemies' own triggers.
    static Engine::LayerMask HandLayers() {
        return Engine::Layers::GetMask({"Ground", "EnemyBone", "Gear", "Obstacle"});
    }
    Vector3 Spine() const { return enemy->Body()->MiddleSpine()->transform()->position(); }
    // The bone the hand's ray meets when aimed at `point`.
    Enemies::EnemyBone* BoneOnTheRay(Vector3 point) {
        Engine::RaycastHit hit;
        Vector3 origin{0, 1.5f, 0};
        if (!Engine::Physics::Raycast(origin, point - origin, hit, 25, HandLayers())) return nullptr;
        return hit.collider ? hit.collider->gameObject()->GetComponent<Enemies::EnemyBone>() : nullptr;
    }

    static inline Engine::Assets::AssetDatabase* pack = nullptr;
    Enemies::Enemy* enemy = nullptr;
};

}  // namespace BeamTest
