// The first world's long counter and its food lines on the real content: the
// counter gains a segment per dish and its end piece follows the last one,
// the seat upgrade spreads the stools, and each line's station cooks what its
// segment serves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "game/customers/customer_guider.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_shelf.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/stations/factory.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/stations/table_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

// Areas bought before the world loads, by save key.
class World1Kitchen : public World1Test {
protected:
    std::vector<std::string> bought = {"A01"};
    void SeedStore(engine::PreferenceStore& store) override {
        for (const std::string& a : bought) {
            store.SetInt("World_1" + a + "Money", 0);
            store.SetInt("World_1" + a + "Wood", 0);
            store.SetInt("World_1" + a + "Stone", 0);
            store.SetInt("World_1" + a + "Gem", 0);
        }
    }
    template <class T>
    T* Named(const std::string& name) {
        for (T* t : runtime->FindObjectsOfType<T>(true))
            if (t->gameObject()->Name() == name) return t;
        return nullptr;
    }
    // Where along the counter the table's seats are, in order.
    static std::vector<float> SeatZs(Table& t) {
        std::vector<float> zs;
        for (SitPoint* s : t.Seats()) zs.push_back(s->position().z);
        std::sort(zs.begin(), zs.end());
        return zs;
    }
    float EndZ() {
        TableManager* m = runtime->FindObjectOfType<TableManager>();
        return m && m->topSide ? m->topSide->transform().Position().z : -100.f;
    }
};

struct Stage {
    std::vector<std::string> bought;
    int s1Seats, s2Seats;
    bool fryer;
    float endZ;  // where the end piece's frame sits: after the last segment
};

class World1KitchenStages : public World1Kitchen, public ::testing::WithParamInterface<Stage> {
    void SetUp() override {
        bought = GetParam().bought;
        World1Kitchen::SetUp();
    }
};

TEST_P(World1KitchenStages, TheCounterGrowsWithTheAreasBought) {
    const Stage& s = GetParam();
    Frames(120);  // the boot scene hands over to the world
    Table* s1 = Named<Table>("Counter S1 Table");
    Table* s2 = Named<Table>("Counter S2 Table");
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->Seats().size(), static_cast<size_t>(s.s1Seats));
    EXPECT_EQ(s2->Seats().size(), static_cast<size_t>(s.s2Seats));
    EXPECT_EQ(s2->content->ActiveSelf(), s.s2Seats > 0) << "the segment shows once bought";
    Factory* fryer = Named<Factory>("Fryer");
    ASSERT_NE(fryer, nullptr);
    EXPECT_EQ(fryer->IsUnlocked(), s.fryer);
    EXPECT_EQ(fryer->graphic->ActiveSelf(), s.fryer);
    EXPECT_NEAR(EndZ(), s.endZ, 1e-3f);
    if (s.s1Seats == 4) {
        // The upgrade spreads the four stools evenly along the segment.
        std::vector<float> zs = SeatZs(*s1);
        std::vector<float> want = {1.3f, 2.1f, 2.9f, 3.7f};
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(zs[i], want[i], 1e-3f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, World1KitchenStages,
    ::testing::Values(Stage{{"A01"}, 2, 0, false, 3.f}, Stage{{"A01", "A02"}, 4, 0, false, 3.f},
                      Stage{{"A01", "A02", "A04", "A05"}, 4, 2, true, 6.f},
                      Stage{{"A01", "A02", "A04", "A05", "A06", "A09", "A11", "A13"}, 4, 4, true, 9.f}));

struct Line {
    const char* station;
    const char* table;
    const char* material;
    const char* product;
    int price, perItem;
    float seconds;
    int in, out, food;
    bool onlyThePlayerFeedsIt;  // workers bring only meat
    const char* leftOnPlates;
};

class World1FoodLines : public World1Kitchen, public ::testing::WithParamInterface<Line> {
    void SetUp() override {
        bought = {"A01", "A02", "A04", "A05", "A06", "A09", "A11", "A13", "A18"};
        World1Kitchen::SetUp();
    }
};

TEST_P(World1FoodLines, EachStationCooksForItsOwnSegment) {
    const Line& l = GetParam();
    Frames(120);
    Factory* station = Named<Factory>(l.station);
    ASSERT_NE(station, nullptr);
    ItemHoarder* in = station->material_hoarder.get();
    ItemHoarder* out = station->product_hoarder.get();
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->Type()->Name, l.material);
    EXPECT_EQ(out->Type()->Name, l.product);
    EXPECT_EQ(out->Type()->Price, l.price);
    EXPECT_EQ(in->Max(), l.in);
    EXPECT_EQ(out->Max(), l.out);
    EXPECT_EQ(in->ignoreWorker, l.onlyThePlayerFeedsIt);
    Table* table = Named<Table>(l.table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(station->connectedTable.get(), table);
    EXPECT_EQ(table->Type()->Name, l.product);
    EXPECT_EQ(table->tableFood->Max(), l.food);
    EXPECT_EQ(table->Seats().size(), 4u) << "its seats' area is bought too";
    for (SitPoint* seat : table->Seats()) EXPECT_EQ(seat->dishHoarder->Type()->Name, l.leftOnPlates);

    ItemTransfer* drop = ItemTransfer::DropOf(in->Type());
    ASSERT_NE(drop, nullptr);
    for (int i = 0; i < l.perItem; ++i) in->AddItem(drop->Create(in->GetPos(), {0.f, 0.f, 1.f}), false, 1.f);
    Frames(static_cast<int>((l.seconds - 0.1f) * 60));
    EXPECT_EQ(out->ItemCount(), 0) << l.seconds << " s per portion";
    Frames(12);
    EXPECT_EQ(out->ItemCount(), 1);
    EXPECT_EQ(in->ItemCount(), 0) << l.perItem << " per portion";
}

INSTANTIATE_TEST_SUITE_P(Kitchen, World1FoodLines,
                         ::testing::Values(Line{"Grill", "Counter S1 Table", "Meat", "Burger", 5, 1, 2.f, 12,
                                                18, 12, false, "Trash"},
                                           Line{"Fryer", "Counter S2 Table", "Potato", "Fries", 4, 1, 2.5f,
                                                10, 12, 10, true, "DirtyPlate"},
                                           Line{"Pie Oven", "Counter S3 Table", "Pumpkin", "Pie", 8, 2, 4.f,
                                                8, 8, 8, true, "DirtyPlate"}));

class World1PieCounter : public World1Kitchen {
    void SetUp() override {
        bought = {"A01", "A02", "A04", "A05", "A06", "A09", "A13"};
        World1Kitchen::SetUp();
    }
};

TEST_F(World1PieCounter, ShowsItsPieUnderGlassOnceBought) {
    Frames(120);
    ItemShelf* shelf = runtime->FindObjectOfType<ItemShelf>();
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelf->content->ActiveInHierarchy());
    ASSERT_NE(shelf->Type(), nullptr);
    EXPECT_EQ(shelf->Type()->Name, "Pie");
    EXPECT_EQ(shelf->icon->sprite, shelf->Type()->Icon) << "the display names what it sells";
}

}  // namespace
}  // namespace game::test
