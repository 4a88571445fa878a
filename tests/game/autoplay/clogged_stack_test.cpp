// A full stack of something nothing in the world takes yet (potatoes before
// the fryer is built) is thrown away at the trash can, so the bot can carry
// again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_dump.h"
#include "game/items/container.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/player/character_hp.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class AutoplayClogged : public World1Test {};

TEST_F(AutoplayClogged, AFullStackNothingTakesGoesIntoTheTrashCan) {
    Frames(120);
    Container* player = runtime->FindObjectOfType<CharacterHP>()->gameObject()->GetComponent<Container>();
    auto* potato = engine::Resources::Load<ItemType>("items/Potato");
    ASSERT_TRUE(player && potato);
    const engine::Vector3 at = player->transform().Position();
    while (player->HasStoreSpace())
        ASSERT_TRUE(player->PickItem(ItemTransfer::DropOf(potato)->Create(at, {0.f, 0.f, 1.f}), potato));
    const int full = player->ItemCount();
    ASSERT_GT(full, 0);
    Autoplay::Start(*runtime);
    for (int s = 0; s < 60 && player->getItemCount(potato) > 0; ++s) Frames(60);
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    EXPECT_EQ(player->getItemCount(potato), 0) << j.dump();
    EXPECT_GE(j["autoplay"]["finished"].value("clearPlates", 0), 1) << j.dump();
}

}  // namespace
}  // namespace game::test
