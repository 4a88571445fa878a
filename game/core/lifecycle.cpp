#include "game/core/lifecycle.h"

#include <algorithm>
#include <limits>

#include "engine/content/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/datetime.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_resources.h"
#include "game/core/interfaces.h"
#include "game/core/pools.h"

namespace game {

engine::Event<>& LevelLoad::OnSaveData() {
    static engine::PerWorld<engine::Event<>> e;
    return e;
}
engine::Event<>& LevelLoad::OnSceneChange_Before() {
    static engine::PerWorld<engine::Event<>> e;
    return e;
}
engine::Event<>& LevelLoad::OnSceneChange_After() {
    static engine::PerWorld<engine::Event<>> e;
    return e;
}

int LevelLoad::SavedScene() {
    // A missing key and a stored index below StartScene both give StartScene: a stored 1 becomes
    // 2, a stored 4 stays 4.
    return std::max(engine::Prefs::GetInt(LevelKey, StartScene), StartScene);
}
int LevelLoad::AppOpensCount() {
    return engine::Prefs::GetInt("AppOpensCount", 0);
}
void LevelLoad::SetAppOpensCount(int n) {
    engine::Prefs::SetInt("AppOpensCount", n);
}

engine::DateTime LevelLoad::firstOpen_date() {
    if (!engine::Prefs::HasKey("firstOpen_date")) SetfirstOpen_date(engine::DateTime::Now());
    auto parsed = engine::DateTime::Parse(engine::Prefs::GetString("firstOpen_date"));
    // Stored text that does not parse gives the current time and is left unchanged in the prefs.
    return parsed ? *parsed : engine::DateTime::Now();
}

void LevelLoad::SetfirstOpen_date(const engine::DateTime& when) {
    engine::Prefs::SetString("firstOpen_date", when.ToText());
}

void LevelLoad::CallSave(bool clear, const char* why) {
    engine::Event<>& e = OnSaveData();
    // Every saver's writes land together: a run that dies mid-save keeps the
    // last whole save, so money moved from a stack to the purse never counts twice.
    engine::Prefs::Batch batch;
    if (e.HasSubscribers()) e.Invoke();
    batch.Commit();
    engine::Log::Infof("game saved ({})", why);
    if (clear) e.Clear();
}

void LevelLoad::SaveNow(const char* why) {
    LevelLoad* self = instance;
    if (!self || self->changing_) return;
    self->sinceSave_ = 0;
    CallSave(false, why);
}

void LevelLoad::Tick() {
    if (instance.get() != this || changing_ || engine::SceneManager::ActiveSceneBuildIndex() < StartScene) return;
    sinceSave_ += engine::Time::UnscaledDeltaTime();
    if (sinceSave_ >= AutosaveInterval) SaveNow("autosave");
}

bool LevelLoad::SceneChangeRunning() {
    LevelLoad* self = instance;
    return self && self->changing_;
}

void LevelLoad::LoadLevel(int index, bool saveScene) {
    LevelLoad* self = instance;
    if (!self) return;
    index = std::min(index, engine::SceneManager::SceneCountInBuildSettings() - 1);
    if (self->changing_) {
        // A second change while one runs would save and load twice.
        engine::Log::Warningf("scene change to {} ignored: another one is under way", index);
        return;
    }
    self->StartRoutine(self->LoadScene(index, saveScene));
}

void LevelLoad::Created() {
    // A second copy: the lifecycle object already lives on from an earlier boot.
    if (!instance.Claim(this)) return;
    engine::Application::SetTargetFrameRate(60);
    CurrentSceneIndex = SavedScene();
    // Needs CurrentSceneIndex from the step before: scene 2 is level 1, which gives "World_1".
    WorldKey = WorldName(CurrentLevel());
    // A count at the top stays there rather than wrapping.
    const int opens = AppOpensCount();
    SetAppOpensCount(opens < std::numeric_limits<int>::max() ? opens + 1 : opens);
    if (!engine::Prefs::HasKey("firstOpen_date")) SetfirstOpen_date(engine::DateTime::Now());
}

void LevelLoad::Started() {
    // LoadScene runs as a routine of this object, so the object has to outlive the scene load in
    // the middle of it.
    engine::Runtime::Get().DontDestroyOnLoad(gameObject());
    Invoke("startLoad", 1.f);
}

void LevelLoad::Destroyed() {
    instance.Release(this);
}

void LevelLoad::startLoad() {
    // Only build index 1 moves on by itself; any other active scene stays. The index came from the
    // prefs, so it is not stored again.
    if (engine::SceneManager::ActiveSceneBuildIndex() == 1) LoadLevel(CurrentSceneIndex.get(), false);
}

engine::Routine LevelLoad::LoadScene(int SceneIndex, bool saveScene) {
    changing_ = true;
    if (IScreenCover* c = cover.get()) c->CoverUp();
    co_await engine::Seconds(0.35f);
    CallSave(true, "scene change");
    sinceSave_ = 0;
    engine::Event<>& before = OnSceneChange_Before();
    if (before.HasSubscribers()) before.Invoke();
    before.Clear();
    CurrentSceneIndex = SceneIndex;
    if (saveScene) engine::Prefs::SetInt(LevelKey, SceneIndex);
    WorldKey = WorldName(CurrentLevel());
    // The stands of the old world must not block the new world's providers.
    AITaskData::Clear();
    co_await engine::SceneManager::LoadSceneAsync(SceneIndex);
    if (IScreenCover* c = cover.get()) c->CoverDown();
    co_await engine::EndOfFrame{};
    changing_ = false;
    engine::Event<>& after = OnSceneChange_After();
    if (after.HasSubscribers()) after.Invoke();
}

void LevelLoad::AppFocused(bool focused) {
    if (!focused) CallSave(false, "focus lost");
}

void LevelLoad::AppPaused(bool paused) {
    if (paused) CallSave(false, "pause");
}

void LevelLoad::AppQuitting() {
    CallSave(false, "quit");
    engine::Prefs::SetString(QuitTimeKey, engine::DateTime::Now().ToText());
}

// ---------------------------------------------------------------- LoadManager

void LoadManager::Created() {
    // Null entries and assets that are not ILoadable fail the cast and are skipped, here and in
    // Save.
    for (engine::Asset* a : tagetScriptables)
        if (auto* l = dynamic_cast<ILoadable*>(a)) l->Load();
    // Undone when this manager goes with its scene.
    LevelLoad::OnSaveData().Add(this, &LoadManager::Save);
}

void LoadManager::Started() {
    if (poolReserve) poolReserve->Fill();
    for (auto& t : preloadList)
        if (PooledComponent* p = t.get()) p->PreLoad();
}

void LoadManager::Save() {
    // Lives until the function returns, so the writes of all the assets fall within its scope.
    engine::Prefs::Batch batch;
    for (engine::Asset* a : tagetScriptables)
        if (auto* l = dynamic_cast<ILoadable*>(a)) l->Save();
}

// ---------------------------------------------------------------- LevelManager

void LevelManager::Fields(engine::FieldVisitor& v) {
    v.Field("allScenes", allScenes);
    // Loaded by name only when a world is done: a wrong name stops the start instead.
    engine::content::CheckBuildSceneNames(v, "allScenes", allScenes);
}

void LevelManager::LoadLevel() {
    LevelManager* self = Instance;
    if (!self || self->allScenes.empty()) return;
    int n = static_cast<int>(self->allScenes.size());
    int level = LevelNumber::Value();
    if (level < 1) return;  // no valid scene index for it
    // Levels past the end of the list start over: with 3 scenes, levels 1, 2, 3 and 4 load entries
    // 0, 1, 2 and 0.
    engine::SceneManager::LoadScene(self->allScenes[static_cast<size_t>((level - 1) % n)]);
}

}  // namespace game
