// Counting app starts where the count is already at its top.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/core/lifecycle.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

class AppOpens : public test::GameTest {
protected:
    AppOpens() {
        // Index 0 is an empty name, so Boot gets index 1, the one the test loads.
        h.Rt().SetBuildScenes({"", "Boot"});
        h.Rt().RegisterSceneBuilder("Boot", [this](engine::Scene& s) {
            h.Rt().CreateObjectIn(s, "LevelLoad")->AddComponent<LevelLoad>();
        });
    }
};

TEST_F(AppOpens, CountStopsAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int expected;
    };
    // The first case counts up to the top; the second starts there and must stay, since one more
    // would overflow an int.
    for (Case c : {Case{kMax - 1, kMax}, Case{kMax, kMax}}) {
        engine::Prefs::SetInt("AppOpensCount", c.stored);
        h.Rt().LoadSceneNow(1);
        EXPECT_EQ(LevelLoad::AppOpensCount(), c.expected) << "stored " << c.stored;
        // Destroyed, with a frame to finish it, so the next load counts with a new LevelLoad.
        h.Rt().Destroy(LevelLoad::instance->gameObject());
        h.Step();
    }
}

}  // namespace
}  // namespace game
