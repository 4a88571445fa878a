#pragma once
// The first world on its real content, in-process: the executable's start
// (boot scene, navigation made before the world loads) on a temporary store.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/harness.h"
#include "tests/support/world1_start.h"

namespace game::test {

class World1Test : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.f / 60.f;

    void SetUp() override {
        world = std::make_unique<carryall_support::World1Start>(
            dir.Path(), [this](engine::PreferenceStore& store) { SeedStore(store); });
        prefs = world->prefs.get();
        runtime = world->runtime.get();
    }
    // What the store holds before the world loads. The grill and counter S1
    // stand behind the first pay zone: by default a play starts with it bought
    // and the guided start behind it.
    virtual void SeedStore(engine::PreferenceStore& store) {
        store.SetInt("World_1A01Money", 0);
        store.SetInt("World_1TutorialKey", 1);
    }

    // The back yard (area 4) and the forest with its hunting ground (area 9), bought.
    static void SeedForestBought(engine::PreferenceStore& store) {
        store.SetInt("World_1A04Money", 0);
        store.SetInt("World_1A09Money", 0);
        store.SetInt("World_1A09Wood", 0);
    }

    void TearDown() override { world.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(kFrameTime);
    }
    // The boot scene hands over to the world, then a tap on the start panel
    // starts play; `settleFrames` after it.
    void StartPlay(int settleFrames) {
        Frames(120);
        auto& in = engine::Input::Current();
        in.InjectPointer(engine::PointerAction::Down, 270, 480);
        Frames(2);
        in.InjectPointer(engine::PointerAction::Up, 270, 480);
        Frames(settleFrames);
    }

    engine::test::TempDir dir;
    std::unique_ptr<carryall_support::World1Start> world;
    engine::PreferenceStore* prefs = nullptr;
    engine::Runtime* runtime = nullptr;
};

}  // namespace game::test
