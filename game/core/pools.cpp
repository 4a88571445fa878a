#include "game/core/pools.h"

#include <algorithm>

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
    auto& registry = pools();
    auto it = registry.find(templ);
    if (it != registry.end() && !it->second) {
        // A scene change destroyed the pool object.
        registry.erase(it);
        it = registry.end();
    }
    if (it != registry.end()) return it->second.get();
    engine::GameObject* g = engine::Runtime::Get().CreateObject("Pool-" + templ->Name());
    Pool* pool = g->AddComponent<Pool>();
    pool->templ = engine::Ref<PooledComponent>(templ);
    pool->GrowPool(WarmupCount);
    registry[templ] = engine::Ref<Pool>(pool);
    return pool;
}

void Pool::GrowPool(int Count) {
    PooledComponent* t = templ.get();
    if (!t) return;
    for (int i = 0; i < Count; ++i) {
        PooledComponent* copy = engine::Runtime::Get().Instantiate(*t);
        if (!copy) return;
        copy->gameObject()->SetName(copy->Name() + " " + std::to_string(i));
        engine::Ref<Pool> self(this);
        engine::Ref<PooledComponent> me(copy);
        copy->OnDestroyEvent = [self, me] {
            if (self && me) self->Return(me.get());
        };
        copy->ObjectInitiated();
        copy->gameObject()->SetActive(false);
    }
}

void Pool::Return(PooledComponent* instance) {
    disabledObjects.emplace_back(instance);
    objects.emplace_back(instance);
}

PooledComponent* Pool::Get() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (objects.empty()) GrowPool(std::max(templ ? templ->InitialPoolSize() : 1, 1));
        while (!objects.empty()) {
            engine::Ref<PooledComponent> r = objects.front();
            objects.pop_front();
            if (r) return r.get();  // instances destroyed elsewhere are dropped
        }
    }
    return nullptr;
}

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
