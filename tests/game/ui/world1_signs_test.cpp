// The stockpiles of the first world carry their count/capacity signs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/items/item_hoarder.h"
#include "game/ui/item_hoarder_ui.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

using World1Signs = World1Test;

TEST_F(World1Signs, EachStationStockpileShowsItsCountOverItsCapacity) {
    Frames(120);  // the boot scene hands over to the world
    std::set<std::string> signed_;
    for (ItemHoarder_UI* sign : runtime->FindObjectsOfType<ItemHoarder_UI>()) {
        ItemHoarder* hoarder = sign->targetHoarder.get();
        ASSERT_NE(hoarder, nullptr) << sign->gameObject()->Name();
        EXPECT_EQ(sign->capacity_txt->text,
                  std::to_string(hoarder->ItemCount()) + "/" + std::to_string(hoarder->Max()))
            << hoarder->Name();
        signed_.insert(hoarder->Name());
    }
    EXPECT_EQ(signed_,
              (std::set<std::string>{"Grill Input", "Grill Output", "Dock Stockpile", "Counter S1 Food"}));
}

}  // namespace
}  // namespace game::test
