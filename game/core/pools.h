#pragma once
// Object pools: one per template, grown in batches; an instance goes back by
// being hidden.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/ring_queue.h"
#include "engine/core/runtime_only.h"

namespace game {

class Pool;

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void PreLoad() = 0;
};

class PooledComponent : public engine::Component, public IPooledObject {
public:
    int initialPoolSize = 1;
    bool OneTimeUse = false;
    // On an instance made by a pool: returns it to that pool. Copies belong to
    // no pool until a pool says so.
    engine::RuntimeOnly<std::function<void()>> OnDestroyEvent;

    int InitialPoolSize() const { return initialPoolSize; }
    virtual void ObjectInitiated() {}
    void PreLoad() override;
    void PreLoad(int Count);
    void Disabled() override;

    // Called on the template.
    template <class T>
    T* Get(bool enable);
    template <class T>
    T* Get(engine::Transform* parent, bool resetTransform);
    template <class T>
    T* Get(engine::Transform* parent, const engine::Vector3& relativePosition,
           const engine::Quaternion& relativeRotation, bool enable);

    void Fields(engine::FieldVisitor& v) override {
        v.Field("initialPoolSize", initialPoolSize);
        v.Field("OneTimeUse", OneTimeUse);
    }

protected:
    PooledComponent* TakeInstance();
};

class Pool : public engine::Component {
public:
    // Live pools by template, per runtime. Entries whose pool object died are
    // dropped on lookup.
    static std::map<const PooledComponent*, engine::Ref<Pool>>& pools();

    static Pool* GetPool(PooledComponent* templ);
    static Pool* GetPool(PooledComponent* templ, int WarmupCount);
    // The template's pool with `count` instances made up front (see Reserve).
    static Pool* ReservePool(PooledComponent* templ, int count);

    PooledComponent* Get();
    void GrowPool(int Count);
    // Makes instances up front until `count` exist. They wait dormant (no
    // hook has run, nothing lists them) and wake, in order, exactly when and
    // as a growing pool would have made its copies, so play goes exactly as
    // without the reserve. Growing past it is logged, since the reserve is
    // meant to cover the busiest moment.
    void Reserve(int count);
    // Instances made so far, out or waiting.
    int Size() const { return size_; }
    void Return(PooledComponent* instance);
    void Tick() override;
    void Destroyed() override;

    engine::Ref<PooledComponent> templ;
    engine::RingQueue<engine::Ref<PooledComponent>> objects;
    std::vector<engine::Ref<PooledComponent>> disabledObjects;

private:
    static Pool* Find(const PooledComponent* templ);
    static Pool* Make(PooledComponent* templ);
    struct Dormant {
        engine::Ref<PooledComponent> copy;
        // The name a growth would give it as the `index`-th of its batch, made ahead.
        std::string name;
        int index = 0;
    };
    // `Count` hidden copies of the template, straight among the free, numbered
    // from `first` within their batch.
    void MakeCopies(int first, int Count);
    // Makes a dormant copy into what MakeCopies would have made now, as the
    // `index`-th of its batch.
    void Wake(Dormant& d, int index);
    // The first ask opens the pool: until then a reserved pool hands nothing out.
    void Open(int count);
    void Hand(int count);
    bool opened_ = false;
    // Made by Reserve and not handed out yet, first first.
    engine::RingQueue<Dormant> reserve_;
    int size_ = 0;
    int reserved_ = 0;
    bool toldPastReserve_ = false;
};

template <class T>
T* PooledComponent::Get(bool enable) {
    PooledComponent* inst = TakeInstance();
    if (enable) inst->gameObject()->SetActive(true);
    return dynamic_cast<T*>(inst);
}

template <class T>
T* PooledComponent::Get(engine::Transform* parent, bool resetTransform) {
    PooledComponent* inst = TakeInstance();
    inst->transform().SetParent(parent, false);
    if (resetTransform) {
        inst->transform().SetLocalPosition(engine::Vector3(0.f));
        inst->transform().SetLocalRotation(engine::kIdentity);
    }
    inst->gameObject()->SetActive(true);
    return dynamic_cast<T*>(inst);
}

template <class T>
T* PooledComponent::Get(engine::Transform* parent, const engine::Vector3& relativePosition,
                        const engine::Quaternion& relativeRotation, bool enable) {
    PooledComponent* inst = TakeInstance();
    inst->transform().SetParent(parent, false);
    inst->transform().SetLocalPosition(relativePosition);
    inst->transform().SetLocalRotation(relativeRotation);
    if (enable) inst->gameObject()->SetActive(true);
    return dynamic_cast<T*>(inst);
}

}  // namespace game
