// The HUD's level ring: numbers, the eased fill, and one ring per run.
#include <gtest/gtest.h>

#include <cmath>

#include "game/progression/level_progress_circle.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

class LevelRing : public UiTest {
protected:
    LevelProgress_Circle* MakeRing(engine::Transform* parent) {
        engine::GameObject* g = h.Create("Ring", parent);
        g->SetActive(false);
        auto* ring = g->AddComponent<LevelProgress_Circle>();
        engine::Image* fill = ImageAt("Fill", g, {150, 150});
        fill->type = engine::ImageType::Filled;
        ring->fillImage = engine::Ref<engine::Image>(fill);
        ring->num1_text = engine::Ref<engine::Text>(
            ImageAt("Num1", g, {80, 80})->gameObject()->AddComponent<engine::Text>());
        ring->num2_text =
            engine::Ref<engine::Text>(h.Create("Num2", &g->transform())->AddComponent<engine::Text>());
        g->SetActive(true);
        return ring;
    }
};

TEST_F(LevelRing, RefreshShowsThisLevelAndTheNextAndTheFillEasesATenthPerFrame) {
    LevelProgress_Circle* ring = MakeRing(&canvasObject->transform());
    ring->Fill_Change(0.5f);
    h.Step(30);
    ring->RefreshAll(4);
    EXPECT_EQ(ring->num1_text->text, "4");
    EXPECT_EQ(ring->num2_text->text, "5");
    EXPECT_FLOAT_EQ(ring->fillImage->fillAmount, 0.f) << "emptied";
    EXPECT_FLOAT_EQ(ring->perc_virtual, 0.f);
    ring->Fill_Change(1.f);
    h.Step(10);
    EXPECT_NEAR(ring->fillImage->fillAmount, 1.f - std::pow(0.9f, 10.f), 1e-4f);  // about 65 %
    ring->RefreshAll(2, engine::Colour::Red());
    EXPECT_EQ(ring->num1_text->text, "2");
    EXPECT_FLOAT_EQ(ring->fillImage->fillAmount, 0.f);

    ring->isTestNum = true;
    ring->testLevel = 12;
    ring->RefreshAll(1);
    EXPECT_EQ(ring->num1_text->text, "12");
    EXPECT_EQ(ring->num2_text->text, "13");
}

TEST_F(LevelRing, TheFirstRingIsTheOneAndOnlyARingStandingAloneOutlivesItsScene) {
    LevelProgress_Circle* hudRing = MakeRing(&canvasObject->transform());
    EXPECT_EQ(LevelProgress_Circle::instance.get(), hudRing);
    EXPECT_NE(canvasObject->GetScene(), &h.Rt().PersistentScene()) << "the HUD's canvas stays in its scene";

    LevelProgress_Circle* second = MakeRing(nullptr);
    engine::Ref<LevelProgress_Circle> gone(second);
    h.Step();
    EXPECT_FALSE(gone) << "a second ring removes itself";
    EXPECT_EQ(LevelProgress_Circle::instance.get(), hudRing);

    h.Rt().Destroy(hudRing->gameObject());
    h.Step();
    EXPECT_EQ(LevelProgress_Circle::instance.get(), nullptr);
    LevelProgress_Circle* alone = MakeRing(nullptr);
    EXPECT_EQ(LevelProgress_Circle::instance.get(), alone);
    EXPECT_EQ(alone->gameObject()->GetScene(), &h.Rt().PersistentScene());
}

}  // namespace
}  // namespace game::test
