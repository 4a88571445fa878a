// The count/capacity sign over a stockpile.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "game/ui/item_hoarder_ui.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

class StockpileSign : public ItemsTest {
protected:
    ItemHoarder_UI* MakeSign(ItemHoarder* hoarder) {
        engine::GameObject* g = h.Create("Sign");
        auto* sign = g->AddComponent<ItemHoarder_UI>();
        sign->targetHoarder = engine::Ref<ItemHoarder>(hoarder);
        sign->capacity_txt = engine::Ref<engine::WorldLabel>(g->AddComponent<engine::WorldLabel>());
        engine::GameObject* icon = h.Create("Icon", &g->transform());
        sign->icon = engine::Ref<engine::SpriteRenderer>(icon->AddComponent<engine::SpriteRenderer>());
        return sign;
    }
    const std::string& Text(ItemHoarder_UI* sign) { return sign->capacity_txt->text; }
};

TEST_F(StockpileSign, CountsAnAdditionWhenItIsAcceptedAndFollowsUseAndCapacity) {
    engine::Sprite meatIcon;
    meat->Icon = &meatIcon;
    auto* capacity = MakeAsset<ScriptableInt>("values/ShelfCapacity");
    capacity->SetValue(12);
    auto* hoarder = MakeHoarder<ItemHoarder_Actual>(meat, 0);
    hoarder->capacity = {true, 0, capacity};
    hoarder->cellsCount = {3, 4, 1};
    Activate(hoarder);
    ItemHoarder_UI* sign = MakeSign(hoarder);
    h.Step();
    EXPECT_EQ(Text(sign), "0/12");
    EXPECT_EQ(sign->icon->sprite, &meatIcon);

    ASSERT_TRUE(hoarder->AddItem(Model(meat), true, 1.f));
    EXPECT_EQ(Text(sign), "1/12") << "before the model lands";
    h.StepSeconds(kFlight + 0.05f);
    EXPECT_EQ(Text(sign), "1/12");
    hoarder->AddItem(Model(meat), false, 1.f);
    EXPECT_EQ(Text(sign), "2/12");
    hoarder->UseItem();
    EXPECT_EQ(Text(sign), "1/12");
    capacity->SetValue(16);
    EXPECT_EQ(Text(sign), "1/16");
}

TEST_F(StockpileSign, WithoutAStockpileTheSignHidesItself) {
    ItemHoarder_UI* sign = MakeSign(nullptr);
    h.Step();
    EXPECT_FALSE(sign->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace game::test
