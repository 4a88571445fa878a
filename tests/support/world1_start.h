#pragma once
// The first world on its real content, started as the executable starts it
// headless (types, store, scene loader, navigation made before the world
// loads, boot scene), on a store of its own. Shared by the in-process tests
// and the benchmarks, so it needs nothing of the test framework.
#include <filesystem>
#include <functional>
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

namespace carryall_support {

struct World1Start {
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Runtime> runtime;

    // `seedStore` fills the store before the world loads.
    explicit World1Start(const std::filesystem::path& dataDir,
                         const std::function<void(engine::PreferenceStore&)>& seedStore = {}) {
        game::RegisterGameTypes();
        prefs = engine::PreferenceStore::Open(dataDir);
        if (seedStore) seedStore(*prefs);
        engine::Prefs::SetCurrent(prefs.get());
        engine::RuntimeOptions o;
        o.seed = 1;
        o.dataDir = dataDir;
        runtime = std::make_unique<engine::Runtime>(o);
        engine::Texture2D::SetFileRoot(CARRYALL_CONTENT_DIR);
        engine::content::InstallSceneLoader(*runtime, CARRYALL_CONTENT_DIR);
        // As the executable: the world's floors are baked when it loads.
        runtime->Module<engine::NavSystem>();
        runtime->LoadSceneNow(1);
        runtime->Module<engine::Input>();
        runtime->Module<engine::UISystem>();
    }
    ~World1Start() {
        runtime.reset();
        engine::Prefs::SetCurrent(nullptr);
    }
    World1Start(const World1Start&) = delete;
    World1Start& operator=(const World1Start&) = delete;
};

}  // namespace carryall_support
