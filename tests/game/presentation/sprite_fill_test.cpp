// Bars: a sliced sprite that keeps one edge still, a material fill shared
// by its users, and a marker that rides along.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "game/presentation/components/sprite_fill.h"
#include "game/presentation/components/sprite_fill_bar.h"
#include "game/presentation/components/sprite_fill_location.h"
#include "tests/support/harness.h"

namespace game {
namespace {

TEST(SpriteFill, ShrinksTowardsTheDirectionEdge) {
    engine::test::Harness h;
    engine::GameObject* bar = h.Create("Bar");
    bar->SetActive(false);
    bar->transform().SetLocalPosition({2.f, 0.5f, 3.f});
    auto* sprite = bar->AddComponent<engine::SpriteRenderer>();
    sprite->drawMode = engine::SpriteDrawMode::Sliced;
    sprite->size = {4.f, 1.f};
    auto* fill = bar->AddComponent<spriteFill>();
    fill->Direction = {1.f, 0.f};
    bar->SetActive(true);

    fill->SetFillAmount(0.25f);
    EXPECT_EQ(sprite->size, engine::Vector2(1.f, 1.f));
    EXPECT_FLOAT_EQ(bar->transform().LocalPosition().x, 3.5f);
    EXPECT_FLOAT_EQ(bar->transform().LocalPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(bar->transform().LocalPosition().z, 3.f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);

    fill->Direction = {-1.f, 0.f};
    fill->SetFillAmount(0.5f);
    EXPECT_FLOAT_EQ(bar->transform().LocalPosition().x, 1.f) << "the other edge stays";
    fill->SetFillAmount(1.f);
    EXPECT_EQ(sprite->size, engine::Vector2(4.f, 1.f));
    EXPECT_FLOAT_EQ(bar->transform().LocalPosition().x, 2.f);
}

TEST(SpriteFillBar, TheFillGoesToTheSharedMaterialAndTheMarkerFollows) {
    engine::test::Harness h;
    engine::Material shared("Fill");
    engine::GameObject* a = h.Create("A");
    a->SetActive(false);
    a->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&shared);
    auto* bar = a->AddComponent<SpriteFill_Location>();
    engine::GameObject* marker = h.Create("Marker");
    bar->target = &marker->transform();
    bar->range = {-1.f, 1.f};
    a->transform().SetPosition({0.f, 2.f, 0.f});
    a->SetActive(true);
    engine::GameObject* b = h.Create("B");
    b->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&shared);

    bar->SetFillAmount(0.75f);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Fill"), 0.75f);
    const engine::Vector3 p = marker->transform().Position();
    EXPECT_NEAR(p.y, 2.5f, 1e-5f);
    EXPECT_NEAR(p.z, 0.1f, 1e-5f);
    bar->SetFillAmount(3.f);
    EXPECT_NEAR(marker->transform().Position().y, 3.f, 1e-5f) << "the marker stops at the bar's end";
    EXPECT_TRUE(bar->CallOperation("SetFillAmount", engine::OpArg(0.f)));
    EXPECT_FLOAT_EQ(shared.GetFloat("_Fill"), 0.f);
}

}  // namespace
}  // namespace game
