// A hurt enemy's body flashes white for a moment: the value its renderers carry rises with the hit
// and fades back to exactly zero.

#include "engine/render/Renderer.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace EnemyTest {
namespace {

class HitFlashes : public EnemyFixture {};

float FlashOf(const MeshRenderer& r) {
    return r.propertyBlock().GetFloat("_HitFlash", 0);
}

TEST_F(HitFlashes, AHitFlashesTheBodyInProportionAndItFadesToZero) {
    EnemyParts e = Build();  // 100 health
    auto* limb = e.body->gameObject()->AddComponent<MeshRenderer>();
    MaterialPropertyBlock tinted;
    tinted.SetColor("_Color", Color::red());
    limb->SetPropertyBlock(tinted);
    game.Frames(2);
    EXPECT_EQ(FlashOf(*limb), 0);

    e.enemy->TakeDamage(10, ElementType::Fire);  // a tenth of its health: a full flash
    game.Frames(1);
    float full = FlashOf(*limb);
    EXPECT_GT(full, 0.7f);
    EXPECT_EQ(limb->propertyBlock().GetColor("_Color"), Color::red());  // other values stay

    game.Seconds(Enemies::HitFlash::kDuration + 0.05);
    EXPECT_EQ(FlashOf(*limb), 0);

    // A smaller hit flashes less (a burn's per-frame damage hardly at all); healing does not flash.
    e.enemy->TakeDamage(3, ElementType::Fire);
    game.Frames(1);
    EXPECT_GT(FlashOf(*limb), 0);
    EXPECT_LT(FlashOf(*limb), full - 0.5f);
    game.Seconds(0.2);
    e.enemy->TakeDamage(-5, ElementType::Other);
    game.Frames(1);
    EXPECT_EQ(FlashOf(*limb), 0);
}

}  // namespace
}  // namespace EnemyTest
