#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/remap.h"
#include "engine/core/world_state.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;

}  // namespace

namespace {
// Redirects references through the map and leaves plain values and assets alone. A target that is
// not a key, such as an object outside the copied tree, keeps its reference.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const std::map<const Object*, Object*>& map) : map_(map) {}
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, int&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vector2&) override {}
    void Value(std::string_view, Vector3&) override {}
    void Value(std::string_view, Vector4&) override {}
    void Value(std::string_view, Quaternion&) override {}
    void Value(std::string_view, Colour&) override {}
    void Value(std::string_view, AnimationCurve&) override {}
    void Value(std::string_view, OpArg& v) override {
        if (auto* r = std::get_if<Ref<Object>>(&v.value)) {
            auto it = map_.find(r->get());
            if (it != map_.end()) *r = Ref<Object>(it->second);
        }
    }
    void Enum(std::string_view, int&, const EnumInfo&) override {}
    void ObjectRef(std::string_view, const RefSlot& slot) override {
        auto it = map_.find(slot.Get());
        if (it != map_.end()) slot.Assign(it->second);
    }
    void AssetRef(std::string_view, const AssetSlot&) override {}
    bool BeginList(std::string_view, size_t&) override { return true; }
    void EndList() override {}
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}

private:
    const std::map<const Object*, Object*>& map_;
};
}  // namespace

void RemapReferences(const std::map<const Object*, Object*>& map) {
    RemapVisitor remap(map);
    for (auto& [src, dst] : map)
        if (auto* c = dynamic_cast<Component*>(dst)) c->Fields(remap);
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    previous_ = g_current;
    g_current = this;
    clock_.fixedDeltaTime = options_.fixedDeltaTime;
    // The generator is shared by the process, so a new runtime restarts the sequence for others
    // too.
    Random::Seed(options_.seed);
    persistent_ = NewScene("DontDestroyOnLoad", -1);
    persistent_->persistent_ = true;
    templates_ = NewScene("Templates", -1);
    templates_->inert_ = true;
    templates_->loaded_ = false;
    active_ = NewScene("Untitled", -1);
}

Runtime::~Runtime() {
    // Teardown runs hooks, and these may reach the runtime through Get(), so this one must be
    // current until the end.
    Runtime* outer = g_current;
    g_current = this;
    // Scenes go before the modules: components unregister from them.
    for (auto& s : scenes_)
        if (!s->inert_ && s.get() != persistent_) TeardownScene(*s);
    TeardownScene(*persistent_);
    ProcessDestroys();
    routines_.clear();
    invokes_.clear();
    scenes_.clear();
    subsystems_.clear();
    // If another runtime was current when this began, it stays current; otherwise the one before
    // this takes over.
    g_current = (outer == this) ? previous_ : outer;
}

Runtime* Runtime::Current() {
    return g_current;
}
Runtime& Runtime::Get() {
    assert(g_current && "no runtime");
    return *g_current;
}

Scene* Runtime::NewScene(std::string name, int buildIndex) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), buildIndex)));
    return scenes_.back().get();
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (!s->inert_) out.push_back(s.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().Parent() && o->IsAlive()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObjectIn(Scene& scene, std::string name) {
    scene.objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, &scene, std::move(name))));
    return scene.objects_.back().get();
}

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject()->scene_ : *active_;
    GameObject* g = CreateObjectIn(scene, std::move(name));
    if (parent) {
        ++deferHooks_;  // an empty object has nothing to wake
        g->transform().SetParent(parent, false);
        --deferHooks_;
    }
    return g;
}

// Copies an object depth first and notes originals and copies in map: the object, its transform
// and its components. References still point at the originals afterwards; CopyTree redirects them
// once the whole tree is mapped, as a component may refer to one that is copied later.
GameObject* Runtime::CloneTree(const GameObject& src, Scene& scene, std::map<const Object*, Object*>& map) {
    GameObject* g = CreateObjectIn(scene, src.name_);
    g->tag_ = src.tag_;
    g->layer_ = src.layer_;
    g->activeSelf_ = src.activeSelf_;
    g->transform_.localPosition_ = src.transform_.localPosition_;
    g->transform_.localRotation_ = src.transform_.localRotation_;
    g->transform_.localScale_ = src.transform_.localScale_;
    map[&src] = g;
    map[&src.transform_] = &g->transform_;
    for (auto& c : src.components_) {
        if (!c->IsAlive()) continue;
        if (!c->type_->clone) {
            Log::Errorf("cannot copy component {} on '{}': its type is not copyable", c->type_->name,
                        src.name_);
            continue;
        }
        std::unique_ptr<Component> copy = c->type_->clone(*c);
        Component* raw = copy.get();
        g->Attach(std::move(copy), c->type_);
        map[c.get()] = raw;
    }
    for (Transform* ch : src.transform_.children_) {
        if (!ch->owner_->IsAlive()) continue;
        GameObject* cc = CloneTree(*ch->owner_, scene, map);
        cc->transform_.parent_ = &g->transform_;
        g->transform_.children_.push_back(&cc->transform_);
    }
    return g;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent) {
    return CopyTree(original, parent, nullptr);
}

GameObject* Runtime::Instantiate(const GameObject& original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent) {
    const std::pair<Vector3, Quaternion> pose{position, rotation};
    return CopyTree(original, parent, &pose);
}

GameObject* Runtime::CopyTree(const GameObject& original, Transform* parent,
                              const std::pair<Vector3, Quaternion>* worldPose, Scene* into) {
    Scene& scene = into ? *into : parent ? *parent->gameObject()->scene_ : *active_;
    std::map<const Object*, Object*> map;
    ++deferHooks_;
    GameObject* copy = CloneTree(original, scene, map);
    RemapReferences(map);
    if (parent) copy->transform().SetParent(parent, false);
    if (worldPose) copy->transform().SetPositionAndRotation(worldPose->first, worldPose->second);
    --deferHooks_;
    lastCloneMap_ = std::move(map);
    if (!scene.inert_) AwakeTree(*copy);
    return copy;
}

namespace {
constexpr uint32_t kListedHooks[6] = {kHookTick,      kHookPhysicsTick, kHookLateTick,
                                      kHookAppPaused, kHookAppFocused,  kHookAppQuitting};
}  // namespace

void Runtime::CountDormant(const GameObject& g, bool adding) {
    for (auto& c : g.components_)
        for (size_t i = 0; i < 6; ++i) {
            if (!(c->type_->hooks & kListedHooks[i])) continue;
            if (adding) {
                ++dormantHooked_[i];
            } else if (dormantHooked_[i] > 0) {
                --dormantHooked_[i];
            }
        }
}

GameObject* Runtime::InstantiateDormant(const GameObject& original) {
    if (!dormant_) {
        dormant_ = NewScene("Dormant", -1);
        dormant_->inert_ = true;
        dormant_->loaded_ = false;
    }
    const size_t first = dormant_->objects_.size();
    GameObject* copy = CopyTree(original, nullptr, nullptr, dormant_);
    for (size_t i = first; i < dormant_->objects_.size(); ++i) CountDormant(*dormant_->objects_[i], true);
    // Room for what waking them adds, taken now rather than in the middle of play.
    std::vector<Component*>* lists[6] = {&tickList_,  &physicsList_, &lateList_,
                                         &pauseList_, &focusList_,   &quitList_};
    for (size_t i = 0; i < 6; ++i) lists[i]->reserve(lists[i]->size() + dormantHooked_[i]);
    active_->objects_.reserve(active_->objects_.size() + dormant_->objects_.size());
    return copy;
}

void Runtime::AwakenObjects(GameObject& g, Scene& scene) {
    // In the order CloneTree makes them: the object, its components, then its children.
    auto& from = dormant_->objects_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &g; });
    if (it != from.end()) {
        scene.objects_.push_back(std::move(*it));
        from.erase(it);
    }
    g.scene_ = &scene;
    CountDormant(g, false);
    for (auto& c : g.components_) {
        c->Renumber();
        GameObject::NoteAttached(c->type_);
        OnAttached(*c);
    }
    for (Transform* ch : g.transform_.children_) AwakenObjects(*ch->owner_, scene);
}

void Runtime::Awaken(GameObject& dormant) {
    if (!IsDormant(dormant) || dormant.transform_.parent_ || !dormant.IsAlive()) return;
    Scene& scene = *active_;
    ++deferHooks_;
    AwakenObjects(dormant, scene);
    --deferHooks_;
    if (!scene.inert_) AwakeTree(dormant);
}

// Looks in the map of the latest copy alone and ignores the object given; null when the component
// was not part of that copy. The static_cast holds because a component key is mapped to a
// component.
Component* Runtime::CounterpartIn(GameObject&, const Component& original) {
    auto it = lastCloneMap_.find(&original);
    return it == lastCloneMap_.end() ? nullptr : static_cast<Component*>(it->second);
}

// Kills the whole tree at once, before memory is freed. Clearing a component's life before
// stopping its routines keeps FinishRoutine from resuming a waiting parent routine of the same
// component.
void Runtime::MarkDead(GameObject& g) {
    g.life_->alive = false;
    for (auto& c : g.components_) {
        if (!c->life_->alive) continue;
        c->life_->alive = false;
        StopAllRoutines(*c);
    }
    for (Transform* ch : g.transform_.children_) MarkDead(*ch->owner_);
}

void Runtime::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    object->destroyQueued_ = true;
    MarkDead(*object);
    destroyObjects_.push_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    component->life_->alive = false;
    StopAllRoutines(*component);
    destroyComponents_.push_back(component);
}

void Runtime::DestroyAfter(GameObject* object, float seconds) {
    if (!object) return;
    // Counted in game time, so it follows the time scale, and checked once a frame; the Ref goes
    // empty if the object dies sooner.
    delayedDestroys_.push_back({Ref<GameObject>(object), clock_.gameTime + seconds});
}

void Runtime::MoveToScene(GameObject& g, Scene& scene) {
    Scene* from = g.scene_;
    if (from == &scene) return;
    auto it =
        std::find_if(from->objects_.begin(), from->objects_.end(), [&](auto& p) { return p.get() == &g; });
    if (it != from->objects_.end()) {
        // Just the owning pointer moves; the object keeps its address, so Refs and transform links
        // stay valid.
        scene.objects_.push_back(std::move(*it));
        from->objects_.erase(it);
    }
    g.scene_ = &scene;
    for (Transform* ch : g.transform_.children_) MoveToScene(*ch->owner_, scene);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* root = object->transform().Root()->gameObject();
    MoveToScene(*root, *persistent_);
}

void Runtime::ForEachLiveObject(const std::function<void(GameObject&)>& fn) {
    // Walked by index with the size read afresh, because fn may create objects: growth would break
    // iterators, and objects added further on are visited too.
    for (size_t si = 0; si < scenes_.size(); ++si) {
        Scene& s = *scenes_[si];
        if (s.inert_) continue;
        for (size_t i = 0; i < s.objects_.size(); ++i)
            if (s.objects_[i]->IsAlive()) fn(*s.objects_[i]);
    }
}

GameObject* Runtime::FindObject(std::string_view name) {
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject& g) {
        if (!found && g.ActiveInHierarchy() && g.Name() == name) found = &g;
    });
    return found;
}

// ---------------------------------------------------------------- hooks

void Runtime::OnAttached(Component& c) {
    uint32_t h = c.type_->hooks;
    if (!c.owner_->scene_->inert_) {
        if (h & kHookTick) tickList_.push_back(&c);
        if (h & kHookPhysicsTick) physicsList_.push_back(&c);
        if (h & kHookLateTick) lateList_.push_back(&c);
        if (h & kHookAppPaused) pauseList_.push_back(&c);
        if (h & kHookAppFocused) focusList_.push_back(&c);
        if (h & kHookAppQuitting) quitList_.push_back(&c);
    }
    if (!Deferred() && !c.owner_->scene_->inert_ && c.owner_->IsAlive() && c.owner_->ActiveInHierarchy())
        AwakeComponent(c);
}

void Runtime::AwakeComponent(Component& c) {
    if (c.created_ || !c.IsAlive()) return;
    // Set ahead of the hook, so a Created() that leads back here does not run twice.
    c.created_ = true;
    c.Created();
    // Checked again, as Created() may have destroyed, disabled or already enabled the component.
    if (c.IsAlive() && c.enabled_ && !c.enabledCalled_ && c.owner_->ActiveInHierarchy()) EnableComponent(c);
}

void Runtime::EnableComponent(Component& c) {
    c.enabledCalled_ = true;
    c.Enabled();
    QueueStart(c);
}

void Runtime::DisableComponent(Component& c) {
    c.enabledCalled_ = false;
    c.Disabled();
    c.EndWhileEnabled();
}

// Started() comes once in a component's life. The queued flag stops a second entry when it is
// switched off and on again before its start.
void Runtime::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
}

void Runtime::AwakeTree(GameObject& g) {
    if (!g.IsAlive() || !g.ActiveInHierarchy()) return;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (!c.created_) {
            AwakeComponent(c);
        } else if (c.IsAlive() && c.enabled_ && !c.enabledCalled_ && g.ActiveInHierarchy()) {
            EnableComponent(c);
        }
        if (!g.IsAlive() || !g.ActiveInHierarchy()) return;
    }
    // The children as they are now (hooks may re-parent), on a shared stack
    // so that showing a pooled object allocates nothing.
    const size_t base = treeScratch_.size();
    treeScratch_.insert(treeScratch_.end(), g.transform_.children_.begin(), g.transform_.children_.end());
    for (size_t i = base; i < treeScratch_.size(); ++i) {
        Transform* ch = treeScratch_[i];
        if (ch->owner_->IsAlive() && ch->parent_ == &g.transform_) AwakeTree(*ch->owner_);
    }
    treeScratch_.resize(base);
}

void Runtime::ActivateTree(GameObject& g) {
    AwakeTree(g);
}

void Runtime::DeactivateTree(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.enabledCalled_) DisableComponent(c);
        StopAllRoutines(c);
    }
    const size_t base = treeScratch_.size();
    treeScratch_.insert(treeScratch_.end(), g.transform_.children_.begin(), g.transform_.children_.end());
    for (size_t i = base; i < treeScratch_.size(); ++i)
        if (Transform* ch = treeScratch_[i]; ch->owner_->activeSelf_) DeactivateTree(*ch->owner_);
    treeScratch_.resize(base);
}

void Runtime::RunStarts() {
    // Started() hooks queue later starts for the next frame.
    startBatch_.clear();
    startBatch_.swap(startQueue_);
    for (auto& r : startBatch_) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared before the test below: a component switched off before its start is dropped here
        // and queued again when next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        c->Started();
    }
    startBatch_.clear();
}

// Works on the length at the start, so components attached by a hook wait for the next pass. The
// list may grow meanwhile but must not shrink, or the index would run past its end.
void Runtime::RunHookList(std::vector<Component*>& list, void (Component::*hook)()) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enabledCalled_ && c->IsAlive()) (c->*hook)();
    }
}

void Runtime::SendFocus(bool focused) {
    // Copied, as a hook may attach components that join this list. Being created is enough here;
    // unlike with a tick, a disabled component is told as well.
    auto list = focusList_;
    for (Component* c : list)
        if (c && c->IsAlive() && c->created_) c->AppFocused(focused);
}
void Runtime::SendPause(bool paused) {
    auto list = pauseList_;
    for (Component* c : list)
        if (c && c->IsAlive() && c->created_) c->AppPaused(paused);
}
void Runtime::SendQuit() {
    auto list = quitList_;
    for (Component* c : list)
        if (c && c->IsAlive() && c->created_) c->AppQuitting();
}

// ---------------------------------------------------------------- destruction

void Runtime::FreeObjects(std::vector<GameObject*> roots) {
    // A root under another root of this batch goes with that one.
    std::unordered_set<GameObject*> queued(roots.begin(), roots.end());
    std::erase_if(roots, [&](GameObject* g) {
        for (Transform* p = g->transform_.parent_; p; p = p->parent_)
            if (queued.count(p->owner_)) return true;
        return false;
    });
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        all.push_back(g);
        for (Transform* ch : g->transform_.children_) collect(ch->owner_);
    };
    for (GameObject* r : roots) collect(r);

    for (GameObject* g : all) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.enabledCalled_) DisableComponent(c);
        }
    }
    for (GameObject* g : all) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            StopAllRoutines(c);
            if (c.created_) {
                c.created_ = false;
                c.Destroyed();
            }
        }
    }
    for (GameObject* g : all)
        if (dormant_ && g->scene_ == dormant_) CountDormant(*g, false);
    std::unordered_set<Component*> deadComponents;
    std::unordered_set<GameObject*> deadObjects(all.begin(), all.end());
    for (GameObject* g : all)
        for (auto& c : g->components_) deadComponents.insert(c.get());
    for (auto* list : {&tickList_, &physicsList_, &lateList_, &pauseList_, &focusList_, &quitList_})
        std::erase_if(*list, [&](Component* c) { return deadComponents.count(c) > 0; });
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return deadComponents.count(p.owner) > 0; });
    for (GameObject* r : roots) {
        if (Transform* p = r->transform_.parent_) std::erase(p->children_, &r->transform_);
        r->transform_.parent_ = nullptr;
    }
    for (auto& s : scenes_)
        std::erase_if(s->objects_,
                      [&](const std::unique_ptr<GameObject>& o) { return deadObjects.count(o.get()) > 0; });
}

void Runtime::ProcessDestroys() {
    // Hooks may destroy more things, which the next turn picks up. The limit ends a chain that
    // keeps feeding itself; what is left stays queued for the next call.
    for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            GameObject* g = c->owner_;
            if (g->destroyQueued_ || !g->life_->alive) continue;  // goes with its object
            if (c->enabledCalled_) DisableComponent(*c);
            if (c->created_) {
                c->created_ = false;
                c->Destroyed();
            }
            for (auto* list : {&tickList_, &physicsList_, &lateList_, &pauseList_, &focusList_, &quitList_})
                std::erase(*list, c);
            std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == c; });
            std::erase_if(g->components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects_);
        if (!objs.empty()) FreeObjects(std::move(objs));
    }
}

void Runtime::TeardownScene(Scene& scene) {
    ForEachSubsystem([&](Subsystem& s) { s.SceneUnloading(scene); });
    // Destroy hooks may create objects in this scene; further turns remove those too, up to the
    // limit.
    for (int guard = 0; guard < 16 && !scene.objects_.empty(); ++guard) {
        std::vector<GameObject*> roots;
        for (auto& o : scene.objects_) {
            if (!o->transform_.parent_) roots.push_back(o.get());
            o->life_->alive = false;
            for (auto& c : o->components_) c->life_->alive = false;
        }
        // Objects already queued for destruction go with the scene.
        std::erase_if(destroyObjects_, [&](GameObject* g) { return g->scene_ == &scene; });
        std::erase_if(destroyComponents_, [&](Component* c) { return c->owner_->scene_ == &scene; });
        FreeObjects(std::move(roots));
    }
}

// ---------------------------------------------------------------- scenes

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
        Log::Errorf("scene index {} is not in the build (it has {} scenes)", buildIndex, SceneCountInBuild());
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (pendingLoad_) pendingLoad_->op->progress = 0;  // superseded; finishes with this one
    // One load can be pending. The older request's operation is kept in superseded_ and completes
    // with the newer load, so a routine awaiting it is not left hanging.
    auto previous = pendingLoad_ ? pendingLoad_->op : nullptr;
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{buildIndex, buildScenes_[buildIndex], op});
    if (previous) superseded_.push_back(previous);
    return op;
}

void Runtime::LoadScene(std::string_view name) {
    // Stays -1 for a scene that only a builder knows, which is still accepted; if a name is listed
    // twice the later index wins.
    int index = -1;
    for (size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i] == name) index = static_cast<int>(i);
    if (index < 0 && !builders_.count(name)) {
        Log::Errorf("scene '{}' is not in the build", name);
        return;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = index;
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{index, std::string(name), op});
}

// Replaces the scenes within the call, so on return the earlier non-persistent scenes and their
// objects are gone. A bad index throws, where LoadSceneAsync logs and returns null.
Scene& Runtime::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild())
        throw std::out_of_range(fmt::format("scene index {} is not in the build", buildIndex));
    ReplaceScenes(buildIndex, buildScenes_[buildIndex]);
    return *active_;
}

Scene& Runtime::LoadSceneNow(std::string_view name) {
    int index = -1;
    for (size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i] == name) index = static_cast<int>(i);
    ReplaceScenes(index, std::string(name));
    return *active_;
}

void Runtime::ReplaceScenes(int buildIndex, const std::string& name) {
    ProcessDestroys();
    std::vector<Scene*> old;
    for (auto& s : scenes_)
        if (!s->inert_ && !s->persistent_) old.push_back(s.get());
    for (Scene* s : old) {
        active_ = s;  // objects made by destroy hooks land in the dying scene
        TeardownScene(*s);
    }
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) {
        return std::find(old.begin(), old.end(), s.get()) != old.end();
    });
    // What the old scenes registered went with them: the new one starts as in a fresh run.
    if (WorldState* w = GetSubsystem<WorldState>()) w->ScenesReplaced();
    Scene* scene = NewScene(name, buildIndex);
    active_ = scene;
    ++deferHooks_;
    try {
        auto it = builders_.find(name);
        if (it != builders_.end()) {
            it->second(*scene);
        } else if (loader_) {
            loader_(*scene);
        }
    } catch (...) {
        --deferHooks_;
        throw;
    }
    --deferHooks_;
    for (GameObject* root : scene->RootObjects()) AwakeTree(*root);
    ForEachSubsystem([&](Subsystem& s) { s.SceneLoaded(*scene); });
}

// ---------------------------------------------------------------- the frame

void Runtime::Frame(float deltaSeconds, bool draw) {
    Runtime* outer = g_current;
    g_current = this;
    clock_.drawFrame = draw;
    clock_.unscaledDeltaTime = deltaSeconds;
    // Game time is scaled, real time is not: 0.02 s at scale 0.5 adds 0.01 to gameTime and 0.02 to
    // realTime.
    clock_.deltaTime = deltaSeconds * clock_.timeScale;
    clock_.gameTime += clock_.deltaTime;
    clock_.realTime += deltaSeconds;
    ++clock_.frameCount;

    ForEachSubsystem([&](Subsystem& s) { s.FrameStart(); });
    RunStarts();

    // Whole steps are taken out of the saved-up time: with a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 waits for the next frame. The 1e-9 makes up for rounding, so a sum a hair
    // short of a step still counts.
    physicsAccumulator_ += clock_.deltaTime;
    int steps = 0;
    const double step = clock_.fixedDeltaTime;
    while (physicsAccumulator_ + 1e-9 >= step && steps < options_.maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        clock_.fixedTime += step;
        clock_.inPhysicsStep = true;
        RunHookList(physicsList_, &Component::PhysicsTick);
        ForEachSubsystem([&](Subsystem& s) { s.PhysicsStep(static_cast<float>(step)); });
        clock_.inPhysicsStep = false;
        ++steps;
    }
    // At the limit the backlog is dropped down to part of a step, so a slow frame does not burden
    // later ones. With a limit of 5, a step of 0.02 and 0.25 saved, 0.15 is left after five steps
    // and 0.01 after this.
    if (steps == options_.maxPhysicsStepsPerFrame) physicsAccumulator_ = std::fmod(physicsAccumulator_, step);

    RunHookList(tickList_, &Component::Tick);
    ResumeRoutines(false);
    DispatchInvokes();
    ForEachSubsystem([&](Subsystem& s) { s.AnimationUpdate(clock_.deltaTime); });
    RunHookList(lateList_, &Component::LateTick);
    ForEachSubsystem([&](Subsystem& s) { s.Render(); });
    ResumeRoutines(true);

    for (auto& d : delayedDestroys_)
        if (d.object && d.time <= clock_.gameTime) Destroy(d.object.get());
    // Destroy emptied the Refs it dealt with, so this drops the entries just carried out along
    // with those whose object died earlier.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    ProcessDestroys();

    if (pendingLoad_) {
        // Taken out first, so a load asked for by the new scene's hooks becomes a fresh request
        // for the next frame.
        auto load = std::move(pendingLoad_);
        ReplaceScenes(load->buildIndex, load->name);
        load->op->progress = 1;
        load->op->isDone = true;
        for (auto& op : superseded_) {
            op->progress = 1;
            op->isDone = true;
        }
        superseded_.clear();
    }
    g_current = outer;
}

void Runtime::RunFrames(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) Frame(deltaSeconds);
}

// Modules may be added while a stage walks them (a first canvas enabled in an
// animation event, say): a stage walks the modules it started with. The
// outermost stage reuses one list; a stage inside another takes a copy.
template <class Fn>
void Runtime::ForEachSubsystem(Fn&& fn) {
    if (walkingSubsystems_ > 0) {
        std::vector<Subsystem*> copy;
        copy.reserve(subsystems_.size());
        for (auto& s : subsystems_) copy.push_back(s.get());
        for (Subsystem* s : copy) fn(*s);
        return;
    }
    stageSubsystems_.clear();
    for (auto& s : subsystems_) stageSubsystems_.push_back(s.get());
    struct Walking {
        int& depth;
        ~Walking() { --depth; }
    } walking{++walkingSubsystems_};
    for (size_t i = 0; i < stageSubsystems_.size(); ++i) fn(*stageSubsystems_[i]);
}

Subsystem* Runtime::AddSubsystem(std::unique_ptr<Subsystem> s) {
    Subsystem* raw = s.get();
    subsystems_.push_back(std::move(s));
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    return raw;
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
    // The state is fetched first, as Release empties the routine. From here the frame no longer
    // frees itself, and each way out must destroy it or have it scheduled.
    auto state = routine.StateOf();
    auto h = routine.Release();
    if (!h) return {};
    state->handle = h;
    state->owner = &owner;
    state->ownerLife = owner.life();
    if (!owner.IsAlive() || !owner.gameObject()->ActiveInHierarchy()) {
        Log::Warningf("routine not started: '{}' is inactive or destroyed", owner.Name());
        h.destroy();
        state->handle = {};
        state->finished = true;
        return RoutineHandle(state);
    }
    // Listed before its first segment, so a stop asked for during that segment finds it.
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void Runtime::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    if (s->finished || !s->handle) return;
    s->running = true;
    s->wait = detail::WaitKind::None;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopRequested) FinishRoutine(s);
}

void Runtime::FinishRoutine(const std::shared_ptr<detail::RoutineState>& s) {
    if (s->finished) return;
    if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
        return;
    }
    s->finished = true;
    if (s->handle) {
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
    s->until = nullptr;
    if (auto p = s->parent.lock()) {
        // A parent still running is inside its await of this child (a child
        // that never waited): the await sees the end and goes on by itself.
        if (!p->finished && !p->stopRequested && !p->running && p->wait == detail::WaitKind::Child &&
            p->child == s) {
            p->child.reset();
            if (p->ownerLife && p->ownerLife->alive) Resume(p);
        }
    }
}

void Runtime::StopRoutine(const RoutineHandle& handle) {
    if (!handle || handle.State()->finished) return;
    FinishRoutine(handle.State());
}

void Runtime::StopAllRoutines(const Component& owner) {
    // Gathered first, because finishing a routine can resume another that starts more, which
    // changes routines_.
    std::vector<std::shared_ptr<detail::RoutineState>> mine;
    for (auto& s : routines_)
        if (s->owner == &owner && !s->finished) mine.push_back(s);
    // All are marked before one is finished: with a parent and child of the same owner, the
    // child's end would otherwise resume the parent.
    for (auto& s : mine) s->stopRequested = true;
    for (auto& s : mine) FinishRoutine(s);
}

size_t Runtime::LiveRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished; }));
}

void Runtime::ResumeRoutines(bool endOfFrame) {
    using detail::WaitKind;
    // A copy of the list: routines started during the pass join routines_ and are not looked at
    // until a later pass.
    routineBatch_.assign(routines_.begin(), routines_.end());
    for (auto& s : routineBatch_) {
        if (s->finished) continue;
        if (!s->ownerLife || !s->ownerLife->alive) {
            FinishRoutine(s);
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            // The batch visits a routine once, so one that waits for the end of the frame again
            // runs next in the following frame.
            ready = s->wait == WaitKind::EndOfFrame;
        } else {
            switch (s->wait) {
                case WaitKind::Seconds:
                    // A wait begun in frame 7 can end in frame 8 at the earliest, even with zero
                    // seconds.
                    ready = clock_.frameCount > s->waitFrame && clock_.gameTime + 1e-9 >= s->wakeTime;
                    break;
                case WaitKind::RealSeconds:
                    ready = clock_.frameCount > s->waitFrame && clock_.realTime + 1e-9 >= s->wakeTime;
                    break;
                case WaitKind::NextFrame:
                    ready = clock_.frameCount > s->waitFrame;
                    break;
                case WaitKind::Until:
                    // No frame test: a condition that holds can end the wait in the frame that
                    // began it.
                    ready = s->until && s->until();
                    break;
                case WaitKind::Async:
                    ready = !s->async || s->async->isDone;
                    break;
                default:
                    break;
            }
        }
        if (ready) Resume(s);
    }
    routineBatch_.clear();
    std::erase_if(routines_, [](auto& s) { return s->finished; });
}

// ---------------------------------------------------------------- delayed calls

void Runtime::ScheduleInvoke(Component& owner, std::string_view name, float delay, float period) {
    if (!owner.IsAlive()) return;
    auto known = invokeNames_.find(name);
    if (known == invokeNames_.end()) known = invokeNames_.emplace(std::string(name), 0).first;
    invokes_.push_back(
        {&owner, owner.life(), &known->first, clock_.gameTime + std::max(delay, 0.f), period, ++invokeSeq_});
}

void Runtime::CancelInvoke(const Component& owner, std::string_view name) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == &owner && *p.name == name; });
}

void Runtime::CancelAllInvokes(const Component& owner) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == &owner; });
}

bool Runtime::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
        return p.owner == &owner && *p.name == name && p.life->alive;
    });
}

bool Runtime::IsInvoking(const Component& owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.owner == &owner && p.life->alive; });
}

void Runtime::DispatchInvokes() {
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.life->alive; });
    // Only calls scheduled before this pass run in it, so a delay of 0 defers.
    dueInvokes_.clear();
    for (auto& p : invokes_)
        if (p.due <= clock_.gameTime + 1e-9) dueInvokes_.emplace_back(p.due, p.seq);
    std::sort(dueInvokes_.begin(), dueInvokes_.end());
    for (auto& [when, seq] : dueInvokes_) {
        auto it =
            std::find_if(invokes_.begin(), invokes_.end(), [seq = seq](auto& p) { return p.seq == seq; });
        if (it == invokes_.end()) continue;  // cancelled meanwhile
        if (!it->life->alive) {
            invokes_.erase(it);
            continue;
        }
        Component* owner = it->owner;
        std::string& name = invokeName_;  // kept: the call may cancel or schedule
        name.assign(*it->name);
        if (it->period >= 0) {
            it->due += std::max(it->period, 1e-4f);
        } else {
            invokes_.erase(it);
        }
        owner->CallOperation(name);
    }
}

// ---------------------------------------------------------------- conveniences

GameObject* CreateObject(std::string name, Transform* parent) {
    // The free functions forward to the current runtime, which must exist: Get() asserts it.
    return Runtime::Get().CreateObject(std::move(name), parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Runtime::Get().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Runtime::Get().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object) {
    Runtime::Get().Destroy(object);
}
void Destroy(Component* component) {
    Runtime::Get().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    Runtime::Get().DontDestroyOnLoad(object);
}

}  // namespace engine
