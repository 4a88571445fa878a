// The bot gathers what a pay zone asks for: with the back yard open and the
// hunting lodge asking for wood, it chops the wood and pays, then takes the
// machete in the forest that opened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_dump.h"
#include "game/player/player_tool_manager.h"
#include "game/player/tool_unlock.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class AutoplayGather : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        store.SetInt("World_1A04Money", 0);
        // The lodge's cash is paid already: what it still asks is wood.
        store.SetInt("World_1A09Money", 0);
    }
    // The forest's group, found through the machete that lies in it.
    engine::GameObject* Forest() {
        for (ToolUnlock* t : runtime->FindObjectsOfType<ToolUnlock>(true))
            for (engine::Transform* p = &t->transform(); p; p = p->Parent())
                if (p->gameObject()->Name() == "Forest") return p->gameObject();
        return nullptr;
    }
};

TEST_F(AutoplayGather, ChopsTheWoodAPayZoneAsksForAndPaysIt) {
    Autoplay::Start(*runtime);
    Frames(120);
    ASSERT_NE(Forest(), nullptr);
    EXPECT_FALSE(Forest()->ActiveSelf());
    for (int s = 0; s < 300 && !Forest()->ActiveSelf(); ++s) Frames(60);
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    EXPECT_TRUE(Forest()->ActiveSelf()) << "the lodge's 20 wood were gathered and paid " << j.dump();
    EXPECT_GE(j["autoplay"]["finished"].value("gather", 0), 5) << "four pieces a tree " << j.dump();

    // With the forest open, it pulls the machete from its stump and takes it,
    // waiting with the finger up while the camera shows the machete.
    CameraFocusManager* focus = CameraFocusManager::Instance;
    ASSERT_NE(focus, nullptr);
    bool shown = false;
    for (int f = 0; f < 120 * 60 && !PlayerToolManager::UnlockedTool(DestrcutionType::Slice); ++f) {
        Frames(1);
        shown = shown || focus->IsFocusing();
    }
    EXPECT_TRUE(shown) << "the camera looked at the machete";
    Frames(120);  // the goal ends once it sees the tool in hand
    DumpAutoplay(*runtime, j);
    EXPECT_TRUE(PlayerToolManager::UnlockedTool(DestrcutionType::Slice)) << j.dump();
    EXPECT_EQ(j["autoplay"]["finished"].value("takeTool", 0), 1) << j.dump();
}

}  // namespace
}  // namespace game::test
