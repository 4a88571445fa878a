#pragma once
// A headless runtime with a real preference store in a temporary folder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/resources.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "tests/support/harness.h"

namespace game::test {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        store = engine::PreferenceStore::Open(h.DataDir());
        engine::Prefs::SetCurrent(store.get());
    }
    ~GameTest() override { engine::Prefs::SetCurrent(nullptr); }

    // A fresh store on the same file, as after a restart.
    void Reopen() {
        engine::Prefs::SetCurrent(nullptr);
        store.reset();
        store = engine::PreferenceStore::Open(h.DataDir());
        engine::Prefs::SetCurrent(store.get());
    }

    // Assets live in the runtime's store, so they outlive every scene object.
    template <class T>
    T* MakeAsset(const std::string& path) {
        engine::Resources::Add(path, std::make_unique<T>());
        return engine::Resources::Load<T>(path);
    }

    engine::test::Harness h;
    std::unique_ptr<engine::PreferenceStore> store;
};

}  // namespace game::test
