#pragma once
// The runtime owns scenes, objects, the frame loop, routines and delayed
// calls. One runtime is current at a time (tests make their own).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    int buildIndex = -1;
};

// Engine modules (physics, navigation, animation, rendering, input) plug
// into the frame here. Higher Order() runs later within a stage.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int Order() const { return 0; }
    // Start of the frame, before Started() hooks (input is read here).
    virtual void FrameStart() {}
    // Once per physics step, after the components' PhysicsTick().
    virtual void PhysicsStep(float) {}
    // After Tick(), routines and delayed calls.
    virtual void AnimationUpdate(float) {}
    // After LateTick().
    virtual void Render() {}
    // After a scene's Created() hooks ran (navigation bakes here).
    virtual void SceneLoaded(Scene&) {}
    // Before a scene's objects are destroyed.
    virtual void SceneUnloading(Scene&) {}
};

struct RuntimeOptions {
    uint64_t seed = 0;
    float fixedDeltaTime = 0.02f;
    std::filesystem::path dataDir;
    // Physics steps one frame may run at most (guards against a spiral).
    int maxPhysicsStepsPerFrame = 8;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    static Runtime& Get();

    const RuntimeOptions& Options() const { return options_; }
    const std::filesystem::path& DataDir() const { return options_.dataDir; }
    Clock& GetClock() { return clock_; }

    // --- Objects ---
    // A new active object in the active scene (or under `parent`, in its scene).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateObjectIn(Scene& scene, std::string name);
    // Copies an object tree whole: Created() (and Enabled() where active)
    // run inside this call. References inside the tree are remapped to the
    // copy's own objects through the components' field tables.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        GameObject* copy = Instantiate(*component.gameObject(), parent);
        return static_cast<T*>(CounterpartIn(*copy, component));
    }
    // A copy made ahead of need: built whole (references remapped) in a
    // scene of its own where nothing runs and no search looks, until Awaken
    // puts it into play. Made early, it changes nothing of play that its
    // making then would not have: no hook runs, nothing is listed or drawn.
    GameObject* InstantiateDormant(const GameObject& original);
    template <class T>
    T* InstantiateDormant(const T& component) {
        GameObject* copy = InstantiateDormant(*component.gameObject());
        return static_cast<T*>(CounterpartIn(*copy, component));
    }
    // Puts a dormant copy's tree into the active scene as Instantiate would
    // have made it at this moment: its objects join the end of the scene,
    // its components the hook lists (each renumbered first), then its hooks
    // run. Does nothing to an object that is not a dormant root.
    void Awaken(GameObject& dormant);
    bool IsDormant(const GameObject& object) const { return dormant_ && object.GetScene() == dormant_; }
    // Deferred to the end of the frame; handles read as empty at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyAfter(GameObject* object, float seconds);
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachLiveObject([&](GameObject& g) {
            if (found || (!includeInactive && !g.ActiveInHierarchy())) return;
            found = g.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // Into the caller's list (cleared first), which keeps its capacity; returns the count.
    template <class T>
    size_t FindObjectsOfType(std::vector<T*>& results, bool includeInactive = false) {
        results.clear();
        ForEachLiveObject([&](GameObject& g) {
            if (!includeInactive && !g.ActiveInHierarchy()) return;
            g.AppendComponents(results);
        });
        return results.size();
    }
    GameObject* FindObject(std::string_view name);

    // --- Scenes ---
    Scene* ActiveScene() const { return active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Holds templates: copies come out of it, nothing in it ever runs.
    Scene& TemplateScene() { return *templates_; }
    std::vector<Scene*> LoadedScenes() const;

    // Fills a new scene with objects; hooks run after it returns.
    using SceneLoader = std::function<void(Scene& scene)>;
    void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    int SceneCountInBuild() const { return static_cast<int>(buildScenes_.size()); }
    // The default loader for any scene name without its own builder.
    void SetSceneLoader(std::function<void(Scene& scene)> loader) { loader_ = std::move(loader); }
    void RegisterSceneBuilder(std::string name, SceneLoader builder) { builders_[std::move(name)] = builder; }

    // Replaces every loaded scene but the survivors. The load happens at the
    // end of this frame; `isDone` is set when the new scene's Created() hooks
    // have run.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // By name, completed at the end of this frame.
    void LoadScene(std::string_view name);
    // Now, from outside any frame (start-up and tests).
    Scene& LoadSceneNow(int buildIndex);
    Scene& LoadSceneNow(std::string_view name);
    bool SceneChangePending() const { return pendingLoad_ != nullptr; }

    // --- The frame ---
    // `draw` false runs the frame whole but leaves the picture to a later one.
    void Frame(float deltaSeconds, bool draw = true);
    // Fixed-step frames, for tests and headless runs.
    void RunFrames(int count, float deltaSeconds);

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // --- App lifecycle, delivered to every live component ---
    void SendFocus(bool focused);
    void SendPause(bool paused);
    void SendQuit();

    // --- Modules ---
    Subsystem* AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T>
    T* GetSubsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // The module's subsystem, made on first use.
    template <class T>
    T& Module() {
        if (T* t = GetSubsystem<T>()) return *t;
        return static_cast<T&>(*AddSubsystem(std::make_unique<T>()));
    }

    // --- Routines and delayed calls (used through Component) ---
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines(const Component& owner);
    void ScheduleInvoke(Component& owner, std::string_view name, float delay, float period);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    bool IsInvoking(const Component& owner) const;

    // Counters for tests and the debug overlay.
    size_t LiveRoutineCount() const;
    size_t PendingInvokeCount() const { return invokes_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Routine;

    Scene* NewScene(std::string name, int buildIndex);
    void ReplaceScenes(int buildIndex, const std::string& name);
    void TeardownScene(Scene& scene);
    void AwakeTree(GameObject& root);
    void AwakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void ActivateTree(GameObject& g);
    void DeactivateTree(GameObject& g);
    void OnAttached(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunHookList(std::vector<Component*>& list, void (Component::*hook)());
    void ResumeRoutines(bool endOfFrame);
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    void FinishRoutine(const std::shared_ptr<detail::RoutineState>& s);
    void DispatchInvokes();
    void ProcessDestroys();
    void FreeObjects(std::vector<GameObject*> roots);
    void MarkDead(GameObject& g);
    void MoveToScene(GameObject& g, Scene& scene);
    GameObject* CloneTree(const GameObject& src, Scene& scene, std::map<const Object*, Object*>& map);
    GameObject* CopyTree(const GameObject& original, Transform* parent,
                         const std::pair<Vector3, Quaternion>* worldPose, Scene* into = nullptr);
    void AwakenObjects(GameObject& g, Scene& scene);
    void CountDormant(const GameObject& g, bool adding);
    Component* CounterpartIn(GameObject& copy, const Component& original);
    void ForEachLiveObject(const std::function<void(GameObject&)>& fn);
    bool Deferred() const { return deferHooks_ > 0; }
    template <class Fn>
    void ForEachSubsystem(Fn&& fn);

    RuntimeOptions options_;
    Clock clock_;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    double physicsAccumulator_ = 0;
    double realStart_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* templates_ = nullptr;
    // Made on first use; inert like the templates.
    Scene* dormant_ = nullptr;
    // Hooked components of dormant copies, by list: what their awakening
    // will add, kept reserved so that it does not grow the lists.
    size_t dormantHooked_[6] = {};
    std::vector<std::string> buildScenes_;
    std::function<void(Scene&)> loader_;
    std::map<std::string, SceneLoader, std::less<>> builders_;
    struct PendingLoad {
        int buildIndex = -1;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> superseded_;
    std::map<const Object*, Object*> lastCloneMap_;

    int deferHooks_ = 0;
    std::vector<Component*> tickList_, physicsList_, lateList_, pauseList_, focusList_, quitList_;
    std::vector<Ref<Component>> startQueue_;
    // Reused each frame so that a steady frame allocates nothing.
    std::vector<Ref<Component>> startBatch_;
    // Children being walked by AwakeTree and DeactivateTree, nested calls above their callers'.
    std::vector<Transform*> treeScratch_;
    std::vector<std::shared_ptr<detail::RoutineState>> routineBatch_;
    std::vector<std::pair<double, uint64_t>> dueInvokes_;
    std::string invokeName_;
    // Operation names of delayed calls, each kept once, so scheduling one allocates nothing.
    std::map<std::string, char, std::less<>> invokeNames_;
    std::vector<Subsystem*> stageSubsystems_;
    int walkingSubsystems_ = 0;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    struct PendingInvoke {
        Component* owner;
        Life life;
        const std::string* name;  // interned in invokeNames_
        double due;
        float period;  // < 0: once
        uint64_t seq;
    };
    std::vector<PendingInvoke> invokes_;
    uint64_t invokeSeq_ = 0;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    Runtime* previous_ = nullptr;
};

// Convenience for game code: the current runtime's operations.
GameObject* CreateObject(std::string name, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    return Runtime::Get().Instantiate(component, parent);
}
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectOfType<T>(includeInactive);
}

class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return Runtime::Get().LoadSceneAsync(buildIndex);
    }
    static void LoadScene(std::string_view name) { Runtime::Get().LoadScene(name); }
    static int SceneCountInBuildSettings() { return Runtime::Get().SceneCountInBuild(); }
    static Scene* GetActiveScene() { return Runtime::Get().ActiveScene(); }
    static int ActiveSceneBuildIndex() {
        Scene* s = Runtime::Get().ActiveScene();
        return s ? s->BuildIndex() : -1;
    }
};

class Application {
public:
    static void SetTargetFrameRate(int fps) { Runtime::Get().SetTargetFrameRate(fps); }
    static int TargetFrameRate() { return Runtime::Get().TargetFrameRate(); }
    static void Quit() { Runtime::Get().RequestQuit(); }
    static const std::filesystem::path& DataDir() { return Runtime::Get().DataDir(); }
};

}  // namespace engine
