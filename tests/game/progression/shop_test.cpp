// Upgrade buttons and the shop panel: levels, prices, purchases for cash and
// gems, the saved level, the badge on the HUD, tabs and the closing clip.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/progression/progression_dump.h"
#include "game/progression/shop_open_button.h"
#include "tests/game/progression/shop_fixture.h"

namespace game::test {
namespace {

using Shop = ShopTest;

TEST_F(Shop, ThreePurchasesReachTheTickHideTheButtonsAndSaveTheLastLevel) {
    Begin();
    Row row = SpeedRow(content, {0, 100, 250, 500}, {1.f, 1.2f, 1.4f, 1.6f});
    Finish({row});
    ShopButton& b = *row.button;
    EXPECT_EQ(row.level->text, "Speed Lvl. 1");
    EXPECT_EQ(row.price->text, "100");
    EXPECT_FLOAT_EQ(speed->Value(), 1.f) << "level 0 applied at start";
    EXPECT_FALSE(engine::Prefs::HasKey("PlayerSpeed")) << "starting writes nothing";

    int bought = 0;
    b.BuyEvent.Subscribe([&] { ++bought; });
    Cash(100 + 250 + 500);
    const int expectedCash[] = {750, 500, 0};
    const float expectedSpeed[] = {1.2f, 1.4f, 1.6f};
    for (int i = 0; i < 3; ++i) {
        row.buy->Click();
        EXPECT_EQ(b.CurrentLevel(), i + 1);
        EXPECT_EQ(CashHeld(), expectedCash[i]) << "exactly the price is taken";
        EXPECT_FLOAT_EQ(speed->Value(), expectedSpeed[i]);
        EXPECT_EQ(engine::Prefs::GetInt("PlayerSpeed", -1), i + 1);
        EXPECT_EQ(row.level->text, "Speed Lvl. " + std::to_string(i + 2));
    }
    EXPECT_EQ(bought, 3);
    EXPECT_TRUE(b.IsMaxed());
    EXPECT_TRUE(row.tick->ActiveSelf());
    EXPECT_FALSE(row.buttons->ActiveSelf());
    // A maxed button sells nothing, even when called directly.
    Cash(1000);
    b.Buybtn_Click();
    EXPECT_EQ(b.CurrentLevel(), 3);
    EXPECT_EQ(CashHeld(), 1000);
    EXPECT_EQ(bought, 3);
}

TEST_F(Shop, ARefusedPurchaseChangesNothing) {
    Begin();
    Row row = SpeedRow(content, {0, 100, 250}, {1.f, 2.f, 3.f});
    Finish({row});
    int bought = 0;
    row.button->BuyEvent.Subscribe([&] { ++bought; });
    Cash(99);
    row.buy->Click();
    EXPECT_EQ(row.button->CurrentLevel(), 0);
    EXPECT_EQ(CashHeld(), 99);
    EXPECT_FLOAT_EQ(speed->Value(), 1.f);
    EXPECT_EQ(row.level->text, "Speed Lvl. 1");
    EXPECT_EQ(row.price->text, "100");
    EXPECT_FALSE(engine::Prefs::HasKey("PlayerSpeed"));
    EXPECT_EQ(bought, 0);
}

TEST_F(Shop, ASavedLevelComesBackAppliedAndTheLastOneStartsMaxed) {
    engine::Prefs::SetInt("PlayerSpeed", 3);
    Begin();
    Row row = SpeedRow(content, {0, 100, 250, 500}, {1.f, 1.2f, 1.4f, 1.6f});
    Finish({row});
    EXPECT_EQ(row.button->CurrentLevel(), 3);
    EXPECT_TRUE(row.button->IsMaxed());
    EXPECT_FLOAT_EQ(speed->Value(), 1.6f);
    EXPECT_TRUE(row.tick->ActiveSelf());
    EXPECT_FALSE(row.buttons->ActiveSelf());
    EXPECT_EQ(row.level->text, "Speed Lvl. 4");
}

TEST_F(Shop, AStoredLevelOutsideTheButtonsLevelsIsKeptInsideThem) {
    for (int stored : {9, -4}) {
        engine::Prefs::SetInt("PlayerSpeed", stored);
        Begin();
        Row row = SpeedRow(content, {0, 100, 250}, {1.f, 2.f, 3.f});
        Finish({row});
        int expected = stored > 0 ? 2 : 0;
        EXPECT_EQ(row.button->CurrentLevel(), expected) << stored;
        EXPECT_FLOAT_EQ(speed->Value(), float(expected + 1)) << stored;
        EXPECT_EQ(row.button->IsMaxed(), stored > 0) << stored;
        h.Rt().Destroy(shopObject);
        h.Step();
    }
}

TEST_F(Shop, AFreeFirstLevelHidesTheCashButtonAndGemsStillBuy) {
    Begin();
    Row row = SpeedRow(content, {0, 0, 0}, {1.f, 2.f, 3.f}, {0, 3, 6});
    Finish({row});
    EXPECT_FALSE(row.buy->gameObject()->ActiveSelf());
    EXPECT_EQ(row.gemPrice->text, "3");
    currency->TryAdd(gem, 4);
    row.gemBuy->Click();
    EXPECT_EQ(row.button->CurrentLevel(), 1);
    EXPECT_EQ(currency->GetAmount(gem), 1);
    EXPECT_EQ(row.gemPrice->text, "6") << "the gem price follows the level";
    row.gemBuy->Click();  // 1 gem of 6: refused
    EXPECT_EQ(row.button->CurrentLevel(), 1);
    EXPECT_EQ(currency->GetAmount(gem), 1);
}

TEST_F(Shop, ButtonsFollowTheMoneyWhileTheShopIsOpen) {
    Begin();
    Row row = SpeedRow(content, {0, 50, 80}, {1.f, 2.f, 3.f});
    Finish({row});
    shop->Show();
    h.Step();
    EXPECT_FALSE(row.buy->interactable);
    Cash(50);
    EXPECT_TRUE(row.buy->interactable);
    row.buy->Click();
    EXPECT_EQ(row.price->text, "80");
    EXPECT_FALSE(row.buy->interactable) << "0 left of the next 80";
}

TEST_F(Shop, TooFewCostsOrValuesAreReportedOnceAndNothingBreaks) {
    engine::LogCapture log;
    Begin();
    Row one = SpeedRow(content, {0}, {1.f});
    Row shortValues = MakeRow<ShopButton_Intsetter>(content, "Short", {0, 10, 20}, {}, [](auto& b) {
        b.Name = "Short";
        b.values = {1.f, 2.f};
    });
    Finish({one, shortValues});
    EXPECT_TRUE(one.button->IsMaxed());
    Cash(100);
    shortValues.buy->Click();
    shortValues.buy->Click();
    EXPECT_EQ(shortValues.button->CurrentLevel(), 2);
    EXPECT_EQ(log.Count("ShopButton_Intsetter on 'Speed': Costs needs at least two entries"), 1);
    EXPECT_EQ(log.Count("ShopButton_Intsetter on 'Short': values has no entry for level 2"), 1);
}

class ShopBadge : public ShopTest {
protected:
    ShopBadge() {
        Begin();
        badge = h.Create("Badge", &canvasObject->transform());
        badge->SetActive(false);
        shop->Notif_icon = engine::Ref<engine::GameObject>(badge);
    }
    engine::GameObject* badge = nullptr;
};

TEST_F(ShopBadge, ShowsWithinASecondOfEnoughCashForAnAvailableUpgrade) {
    auto* available = MakeAsset<ScriptableBool>("flags/GrillBuilt");
    Row locked = MakeRow<ShopButton_Intsetter>(content, "Grill", {0, 10}, {}, [&](auto& b) {
        b.Name = "GrillSpeed";
        b.values = {1.f, 2.f};
        b.isActive = {true, false, available};
    });
    Row free = MakeRow<ShopButton_Intsetter>(content, "Free", {0, 0}, {0, 1}, [](auto& b) {
        b.Name = "Free";
        b.values = {1.f, 2.f};
    });
    Row speed = SpeedRow(content, {0, 30, 60}, {1.f, 2.f, 3.f});
    Finish({locked, free, speed});
    h.StepSeconds(1.1f);
    EXPECT_FALSE(badge->ActiveSelf()) << "cash does not buy the free-for-gems upgrade";

    Cash(20);
    h.StepSeconds(1.f);
    EXPECT_FALSE(badge->ActiveSelf()) << "the grill is not built yet";
    available->SetValue(true);
    h.StepSeconds(1.f);
    EXPECT_TRUE(badge->ActiveSelf());
    locked.buy->Click();  // maxed now, 10 left
    h.StepSeconds(1.f);
    EXPECT_FALSE(badge->ActiveSelf());

    Cash(20);  // 30: the speed upgrade is affordable
    h.StepSeconds(1.f);
    EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(Shop, HasBuyableNamesABuyableButtonDrawnFromTheSeededRandom) {
    Begin();
    Row maxed = SpeedRow(content, {0, 10}, {1.f, 2.f});
    Row costly = MakeRow<ShopButton_Intsetter>(content, "Costly", {0, 1000}, {}, [](auto& b) {
        b.Name = "Costly";
        b.values = {1.f, 2.f};
    });
    std::vector<Row> cheap;
    for (const char* name : {"A", "B", "C"})
        cheap.push_back(MakeRow<ShopButton_Intsetter>(content, name, {0, 5, 5}, {}, [&](auto& b) {
            b.Name = name;
            b.values = {1.f, 2.f, 3.f};
        }));
    Finish({maxed, costly, cheap[0], cheap[1], cheap[2]});
    EXPECT_FALSE(shop->HasBuyable().first);
    Cash(10);
    maxed.buy->Click();
    Cash(10);

    auto draws = [&](uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<int> seen;
        for (int i = 0; i < 40; ++i) {
            auto [any, index] = shop->HasBuyable();
            EXPECT_TRUE(any);
            seen.push_back(index);
        }
        return seen;
    };
    std::vector<int> first = draws(7);
    EXPECT_EQ(first, draws(7)) << "the same seed draws the same";
    std::set<int> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct, (std::set<int>{2, 3, 4})) << "never the maxed or the unaffordable one";
}

TEST_F(Shop, TabsShowOnePageAndADotOnEachTabNotYetLookedAt) {
    Begin();
    for (int i = 0; i < 3; ++i) {
        TabData tab;
        tab.Panel =
            engine::Ref<engine::GameObject>(h.Create("Page" + std::to_string(i), &content->transform()));
        tab.Notif =
            engine::Ref<engine::GameObject>(h.Create("Dot" + std::to_string(i), &content->transform()));
        tab.Notif->SetActive(false);
        shop->Tabs.push_back(tab);
    }
    shop->PreSelect = 1;
    Finish({});
    auto pages = [&] {
        std::string s;
        for (auto& t : shop->Tabs) s += t.Panel->ActiveSelf() ? 'P' : '-';
        for (auto& t : shop->Tabs) s += t.Notif->ActiveSelf() ? 'o' : '-';
        return s;
    };
    EXPECT_EQ(pages(), "-P-o-o");
    shop->SelectTab(2);
    EXPECT_EQ(pages(), "--Po--");
    EXPECT_EQ(shop->PreSelect, 2);
    shop->SelectTab(3);  // no such tab
    shop->SelectTab(-1);
    EXPECT_EQ(pages(), "--Po--");
}

TEST_F(Shop, TheOpenButtonOpensACountedPanelAndTheCloseClipEndsByHidingIt) {
    Begin();
    engine::ClipPlayer* clips = GiveClips(0.25f);
    Finish({});
    engine::GameObject* hudButton = h.Create("ShopButton", &canvasObject->transform());
    auto* open = hudButton->AddComponent<ShopOpenButton>();
    int opened = 0;
    open->OpenEvent.Subscribe([&] { ++opened; });

    open->OpenShop();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shop->IsActive());
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_TRUE(GameUIPanelsManager::IsAnyPanelActive()) << "the player's input is unplugged";
    EXPECT_TRUE(clips->IsPlaying(ShoppingPanel::kOpenClip));

    shop->CloseBtn();
    EXPECT_TRUE(shop->IsActive()) << "open until the clip ends";
    h.StepSeconds(0.15f);
    EXPECT_TRUE(shop->IsActive());
    h.StepSeconds(0.15f);
    EXPECT_FALSE(shop->IsActive());
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());
}

TEST_F(Shop, WithoutAClosingClipTheCloseButtonClosesAtOnce) {
    Begin();
    Finish({});
    shop->Show();
    shop->CloseBtn();
    EXPECT_FALSE(shop->IsActive());
}

TEST_F(Shop, TheDumpListsEachUpgradeWithItsLevelAndNextPrice) {
    engine::Prefs::SetInt("Maxed", 1);
    Begin();
    Row speed = SpeedRow(content, {0, 30, 60}, {1.f, 2.f, 3.f});
    Row maxed = MakeRow<ShopButton_Intsetter>(content, "Maxed", {0, 10}, {}, [](auto& b) {
        b.Name = "Maxed";
        b.values = {1.f, 2.f};
    });
    Finish({speed, maxed});
    Cash(30);
    speed.buy->Click();
    nlohmann::json dump;
    DumpShop(h.Rt(), dump);
    EXPECT_EQ(dump["shop"], nlohmann::json::parse(R"([
        {"name": "PlayerSpeed", "level": 1, "nextPrice": 60},
        {"name": "Maxed", "level": 1, "nextPrice": null}])"));
}

}  // namespace
}  // namespace game::test
