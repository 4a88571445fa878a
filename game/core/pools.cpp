#include "game/core/pools.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/per_world.h"
#include "engine/core/runtime.h"

namespace game {

std::map<const PooledComponent*, engine::Ref<Pool>>& Pool::pools() {
    // Pools live in the scene: each scene starts with none.
    static engine::PerScene<std::map<const PooledComponent*, engine::Ref<Pool>>> registry;
    return registry;
}

Pool* Pool::GetPool(PooledComponent* templ) {
    return GetPool(templ, templ ? templ->InitialPoolSize() : 1);
}

Pool* Pool::GetPool(PooledComponent* templ, int WarmupCount) {
    if (!templ) return nullptr;
    if (Pool* pool = Find(templ)) {
        pool->Open(WarmupCount);
        return pool;
    }
    Pool* pool = Make(templ);
    pool->Open(WarmupCount);
    return pool;
}

Pool* Pool::ReservePool(PooledComponent* templ, int count) {
    if (!templ) return nullptr;
    Pool* pool = Find(templ);
    if (!pool) pool = Make(templ);
    pool->Reserve(count);
    return pool;
}

Pool* Pool::Find(const PooledComponent* templ) {
    auto& registry = pools();
    auto it = registry.find(templ);
    if (it == registry.end()) return nullptr;
    if (!it->second) {
        // A scene change destroyed the pool object.
        registry.erase(it);
        return nullptr;
    }
    return it->second.get();
}

Pool* Pool::Make(PooledComponent* templ) {
    engine::GameObject* g = engine::Runtime::Get().CreateObject("Pool-" + templ->Name());
    Pool* pool = g->AddComponent<Pool>();
    pool->templ = engine::Ref<PooledComponent>(templ);
    pools()[templ] = engine::Ref<Pool>(pool);
    return pool;
}

void Pool::Open(int count) {
    if (opened_) return;
    opened_ = true;
    Hand(count);
}

void Pool::GrowPool(int Count) {
    MakeCopies(0, Count);
}

void Pool::MakeCopies(int first, int Count) {
    PooledComponent* t = templ.get();
    if (!t) return;
    for (int i = first; i < first + Count; ++i) {
        PooledComponent* copy = engine::Runtime::Get().Instantiate(*t);
        if (!copy) return;
        // Numbered within its batch.
        copy->gameObject()->SetName(copy->Name() + " " + std::to_string(i));
        ++size_;
        engine::Ref<Pool> self(this);
        engine::Ref<PooledComponent> me(copy);
        copy->OnDestroyEvent = [self, me] {
            if (self && me) self->Return(me.get());
        };
        copy->ObjectInitiated();
        copy->gameObject()->SetActive(false);
    }
}

void Pool::Reserve(int count) {
    reserved_ = std::max(reserved_, count);
    objects.reserve(static_cast<size_t>(reserved_));
    disabledObjects.reserve(static_cast<size_t>(reserved_));
    // Hidden copies wait under the pool.
    transform().ReserveChildren(static_cast<size_t>(reserved_));
    PooledComponent* t = templ.get();
    if (!t || count <= size_) return;
    reserve_.reserve(reserve_.size() + static_cast<size_t>(count - size_));
    const int batch = std::max(t->InitialPoolSize(), 1);
    engine::Runtime& rt = engine::Runtime::Get();
    while (size_ < count) {
        PooledComponent* copy = rt.InstantiateDormant(*t);
        if (!copy) return;
        // What waking it will need, made now: its name and the way back.
        Dormant d;
        d.index = size_ % batch;
        d.name = copy->Name() + " " + std::to_string(d.index);
        engine::Ref<Pool> self(this);
        engine::Ref<PooledComponent> me(copy);
        copy->OnDestroyEvent = [self, me] {
            if (self && me) self->Return(me.get());
        };
        d.copy = me;
        reserve_.emplace_back(std::move(d));
        ++size_;
    }
}

void Pool::Wake(Dormant& d, int index) {
    PooledComponent* copy = d.copy.get();
    if (!copy) return;
    engine::Runtime::Get().Awaken(*copy->gameObject());
    // Named after its hooks ran, as a growth names it.
    if (index == d.index) {
        copy->gameObject()->SetName(std::move(d.name));
    } else {
        copy->gameObject()->SetName(copy->Name() + " " + std::to_string(index));
    }
    if (!d.copy) return;  // a hook of its own destroyed it
    copy->ObjectInitiated();
    copy->gameObject()->SetActive(false);
}

void Pool::Hand(int count) {
    // What a growth by `count` would have made, woken from the reserve first.
    int handed = 0;
    for (; handed < count && !reserve_.empty(); ++handed) {
        Dormant d = std::move(reserve_.front());
        reserve_.pop_front();
        Wake(d, handed);
    }
    if (handed == count) return;
    // Numbered on from where the reserve stopped, as one growth by `count` numbers them.
    const int before = size_;
    MakeCopies(handed, count - handed);
    // Once: a crowd bigger than the world's busiest would say it at every growth.
    if (reserved_ > 0 && !toldPastReserve_ && size_ > before) {
        toldPastReserve_ = true;
        engine::Log::Infof("'{}' grew to {}, past the {} its world reserves", gameObject()->Name(), size_,
                           reserved_);
    }
}

void Pool::Return(PooledComponent* instance) {
    disabledObjects.emplace_back(instance);
    objects.emplace_back(instance);
}

PooledComponent* Pool::Get() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (objects.empty()) Hand(std::max(templ ? templ->InitialPoolSize() : 1, 1));
        while (!objects.empty()) {
            engine::Ref<PooledComponent> r = objects.front();
            objects.pop_front();
            if (r) return r.get();  // instances destroyed elsewhere are dropped
        }
    }
    return nullptr;
}

void Pool::Destroyed() {
    // Dormant copies live outside the scene: they go with their pool.
    while (!reserve_.empty()) {
        if (PooledComponent* c = reserve_.front().copy.get()) engine::Runtime::Get().Destroy(c->gameObject());
        reserve_.pop_front();
    }
}

// A copy taken out again before this runs is active, so it keeps the parent its new user gave it.
void Pool::Tick() {
    // Re-parenting waits a frame: an object can't be moved while it is being hidden.
    for (auto& r : disabledObjects)
        if (r && !r->gameObject()->ActiveSelf()) r->transform().SetParent(&transform(), false);
    disabledObjects.clear();
}

void PooledComponent::PreLoad() {
    Pool::GetPool(this);
}
void PooledComponent::PreLoad(int Count) {
    Pool::GetPool(this, Count);
}

void PooledComponent::Disabled() {
    gameObject()->SetActive(false);
    if (OnDestroyEvent) OnDestroyEvent();
}

PooledComponent* PooledComponent::TakeInstance() {
    return Pool::GetPool(this)->Get();
}

}  // namespace game
