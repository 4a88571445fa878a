#pragma once
// Boots into the saved world, survives scene loads, tells every interested
// component when to save, and builds save keys.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/loadable.h"
#include "game/core/pool_reserve.h"
#include "game/core/pools.h"
#include "game/core/single_instance.h"

namespace engine {
class DateTime;
}

namespace game {

// The full-screen cover raised while scenes change.
class IScreenCover {
public:
    virtual ~IScreenCover() = default;
    virtual void CoverUp() = 0;
    virtual void CoverDown() = 0;
};

class LevelLoad : public engine::Component {
public:
    engine::Ref<IScreenCover> cover;

    static inline SingleInstance<LevelLoad> instance;
    static inline engine::PerWorld<int> CurrentSceneIndex{0};
    static engine::Event<>& OnSaveData();
    static engine::Event<>& OnSceneChange_Before();
    static engine::Event<>& OnSceneChange_After();
    static inline engine::PerWorld<std::string> WorldKey{"World_1"};
    static constexpr const char* LevelKey = "Level_";
    static constexpr const char* QuitTimeKey = "QuitTime_";
    static constexpr int StartScene = 2;
    // A run that is killed loses at most this much play (unscaled seconds).
    static constexpr float AutosaveInterval = 15.f;

    static int CurrentLevel() { return CurrentSceneIndex - 1; }
    static std::string WorldName(int n) { return "World_" + std::to_string(n); }
    static int SavedScene();
    static int AppOpensCount();
    static void SetAppOpensCount(int n);
    // Stores now on first use.
    static engine::DateTime firstOpen_date();

    // Clamped to the last scene of the build; nothing without a lifecycle object.
    static void LoadLevel(int index, bool saveScene);
    // Sends the save signal now (a bought area, an autosave); nothing without a lifecycle object.
    static void SaveNow(const char* why);
    static bool SceneChangeRunning();

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void AppFocused(bool focused) override;
    void AppPaused(bool paused) override;
    void AppQuitting() override;
    void Tick() override;
    void startLoad();

    static void Operations(engine::OperationTable& ops) { ops.Add("startLoad", &LevelLoad::startLoad); }
    void Fields(engine::FieldVisitor& v) override { v.Field("cover", cover); }

private:
    static void CallSave(bool clear, const char* why);
    static void SetfirstOpen_date(const engine::DateTime& when);
    engine::Routine LoadScene(int SceneIndex, bool saveScene);
    bool changing_ = false;
    float sinceSave_ = 0;
};

// One per world scene: restores persisted assets, saves them on the save
// signal, pre-fills the pools.
class LoadManager : public engine::Component {
public:
    std::vector<engine::Asset*> tagetScriptables;
    std::vector<engine::Ref<PooledComponent>> preloadList;
    // The world's pools at its busiest, filled at load.
    PoolReserve* poolReserve = nullptr;

    void Created() override;
    void Started() override;
    void Save();
    void Fields(engine::FieldVisitor& v) override {
        v.Field("tagetScriptables", tagetScriptables);
        v.Field("preloadList", preloadList);
        v.Field("poolReserve", poolReserve);
    }
};

// Gives a scene object a stable save key.
class SaveKey : public engine::Component {
public:
    virtual std::string GetKey() const = 0;

protected:
    static const std::string& Level() { return LevelLoad::WorldKey; }
};

class SaveKey_Manual : public SaveKey {
public:
    bool useWorldLevel = false;
    std::string CustomKey;
    std::string GetKey() const override { return useWorldLevel ? Level() + CustomKey : CustomKey; }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("useWorldLevel", useWorldLevel);
        v.Field("CustomKey", CustomKey);
    }
};

class LevelManager : public engine::Component {
public:
    static inline SingleInstance<LevelManager> Instance;
    std::vector<std::string> allScenes;

    void Created() override { Instance.Set(this); }
    void Destroyed() override { Instance.Release(this); }
    // Loads allScenes[(level number - 1) mod n] by name.
    static void LoadLevel();
    void Fields(engine::FieldVisitor& v) override;
};

class Loading : public engine::Component {
public:
    void Started() override { LevelManager::LoadLevel(); }
};

}  // namespace game
