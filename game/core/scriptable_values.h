#pragma once
// Shared observable values, events and transform references held in data
// assets, and the inline-or-shared ScriptableProperty.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/callback_list.h"
#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "game/core/loadable.h"

namespace game {

enum class FootingState { Ground = 0, Water = 1, Air = 2 };
const engine::EnumInfo& EnumInfoOf(FootingState);

// A data-asset base that adds nothing of its own.
class AutoUnloadAsset : public engine::Asset {};

template <class T>
class ScriptableValue : public engine::Asset {
public:
    // A plain public field: subscribers are added and removed on it directly.
    engine::Event<T> ValueChangeEvent;

    T Value() const { return _value; }
    // Raises on every assignment, also when the value does not change.
    void SetValue(T value) {
        _value = value;
        if (ValueChangeEvent.HasSubscribers()) ValueChangeEvent.Invoke(value);
    }
    operator T() const { return _value; }

    void Fields(engine::FieldVisitor& v) override { v.Field("value", _value); }

protected:
    T _value{};
};

class ScriptableInt : public ScriptableValue<int>, public ILoadable {
public:
    std::string saveKey;
    int defaultValue = 0;

    const std::string& Key() const { return saveKey; }
    // Drops every subscriber, then restores the stored value without raising.
    void Load() override;
    void Save() override;
    void Fields(engine::FieldVisitor& v) override;
};

class ScriptableBool : public ScriptableValue<bool> {
public:
    void ForceValue(bool val) { _value = val; }
};

class ScriptableFloat : public ScriptableValue<float> {};

class Scriptable_FootingState : public ScriptableValue<FootingState> {};

// A tunable number or flag: inline, or taken from a shared value.
template <class T>
struct ScriptableProperty {
    bool isScriptable = false;
    T value{};
    ScriptableValue<T>* scrValue = nullptr;

    bool notScriptable() const { return !isScriptable; }
    T Value() const { return isScriptable && scrValue ? scrValue->Value() : value; }
    template <class C, class M>
    void AddForUpdate(C* target, M method) {
        if (isScriptable && scrValue) scrValue->ValueChangeEvent.Add(target, method);
    }
    template <class C, class M>
    void RemoveFromUpdate(C* target, M method) {
        if (isScriptable && scrValue) scrValue->ValueChangeEvent.Remove(target, method);
    }
    void Fields(engine::FieldVisitor& v) {
        v.Field("isScriptable", isScriptable);
        v.Field("value", value);
        v.Field("scrValue", scrValue);
    }
};

class ScriptableEvent : public engine::Asset {
public:
    engine::Event<> Event;
    void Invoke() {
        if (Event.HasSubscribers()) Event.Invoke();
    }
};

// Runs its callback list on the first firing of the shared event only.
class EventReciever : public engine::Component {
public:
    ScriptableEvent* targetEvent = nullptr;
    engine::CallbackList calls;

    // Subscribes; undone when destroyed.
    void Created() override;
    void Call();
    void Fields(engine::FieldVisitor& v) override;
};

class ScriptableTransform : public AutoUnloadAsset {
public:
    engine::Vector3 offset{0.f};
    engine::Event<engine::Transform*> ValueChangeEvent;

    engine::Transform* transform() const { return _transform.get(); }
    void SetTransform(engine::Transform* t) {
        _transform = engine::Ref<engine::Transform>(t);
        ValueChangeEvent.Invoke(t);
    }
    // Zero when nothing is referenced (the offset is not applied then).
    engine::Vector3 position() const {
        engine::Transform* t = _transform.get();
        return t ? t->Position() + offset : engine::Vector3(0.f);
    }
    void Fields(engine::FieldVisitor& v) override { v.Field("offset", offset); }

private:
    engine::Ref<engine::Transform> _transform;
};

// Points a shared transform reference at its own object while it lives.
class ScriptTransformSet : public engine::Component {
public:
    ScriptableTransform* target = nullptr;
    void Created() override {
        if (target) target->SetTransform(&transform());
    }
    void Destroyed() override {
        if (target) target->SetTransform(nullptr);
    }
    void Fields(engine::FieldVisitor& v) override { v.Field("target", target); }
};

class ScriptableTransformList : public engine::Asset {
public:
    std::vector<engine::Ref<engine::Transform>> Values;
    engine::Event<engine::Transform*> OnValueAdd;
    engine::Event<engine::Transform*> OnValueRemoved;

    void Add(engine::Transform* t) {
        Values.emplace_back(t);
        OnValueAdd.Invoke(t);
    }
    void Remove(engine::Transform* t) {
        for (auto it = Values.begin(); it != Values.end(); ++it) {
            if (it->Unchecked() == t) {
                Values.erase(it);
                OnValueRemoved.Invoke(t);
                return;
            }
        }
    }
};

// A shared lookup table; the first value added for a key stays.
template <class K, class V>
class ScriptableDictionary : public engine::Asset {
public:
    std::unordered_map<K, V> Dict;
    virtual void Add(const K& key, const V& value) {
        if (Dict.contains(key)) return;
        if (spare_.empty()) {
            Dict.try_emplace(key, value);
            return;
        }
        auto node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = key;
        node.mapped() = value;
        Dict.insert(std::move(node));
    }
    void Remove(const K& key) {
        // Entries come and go with pooled things: the node is kept for the next key.
        if (auto node = Dict.extract(key)) {
            node.mapped() = V{};
            spare_.push_back(std::move(node));
        }
    }
    V Get(const K& key) const {
        auto it = Dict.find(key);
        return it == Dict.end() ? V{} : it->second;
    }

protected:
    engine::RuntimeOnly<std::vector<typename std::unordered_map<K, V>::node_type>> spare_;
};

}  // namespace game
