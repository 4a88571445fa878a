#pragma once
// The first world on its real content, in-process: the executable's start
// (boot scene, navigation made before the world loads) on a temporary store.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/scene_loader.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/nav/nav_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "game/register.h"
#include "tests/support/harness.h"

namespace game::test {

class World1Test : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.f / 60.f;

    void SetUp() override {
        RegisterGameTypes();
        prefs = engine::PreferenceStore::Open(dir.Path());
        engine::Prefs::SetCurrent(prefs.get());
        SeedStore(*prefs);
        engine::RuntimeOptions o;
        o.seed = 1;
        o.dataDir = dir.Path();
        runtime = std::make_unique<engine::Runtime>(o);
        engine::Texture2D::SetFileRoot(CARRYALL_CONTENT_DIR);
        engine::content::InstallSceneLoader(*runtime, CARRYALL_CONTENT_DIR);
        runtime->Module<engine::NavSystem>();
        runtime->LoadSceneNow(1);
        engine::Input::Current();
        runtime->Module<engine::UISystem>();
    }
    // What the store holds before the world loads. The grill and counter S1
    // stand behind the first pay zone: by default a play starts with it bought.
    virtual void SeedStore(engine::PreferenceStore& store) { store.SetInt("World_1A01Money", 0); }

    void TearDown() override {
        runtime.reset();
        engine::Prefs::SetCurrent(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(kFrameTime);
    }

    engine::test::TempDir dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace game::test
