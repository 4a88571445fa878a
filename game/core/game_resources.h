/*
 * Two parallel systems share one shape: an asset holds a value or a raised flag plus its
 * listeners, and a manager component lists the assets, wakes them and clears them at the end.
 * SimpleGameResource and SimpleGameEvent publish an asset statically when it wakes, looking it up
 * by class in the manager's list. Callers then use the static Value, SetValue, Invoke and Register
 * without holding the asset, which depends on the manager's Created having run first.
 */
#pragma once
// Global persistent values (money, level number) and global run-once events,
// initialised in InitOrder by their manager components and published through
// static accessors.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/core/listenable.h"
#include "game/core/single_instance.h"

namespace game {

// Untyped face of a resource, so that the manager can sort, wake and clear resources of different
// value types in one list.
class GameResource : public engine::Asset {
public:
    int initOrder = 0;
    virtual int InitOrder() const { return initOrder; }
    virtual void ClearEvents() = 0;
    virtual void OnAwake() = 0;
    void Fields(engine::FieldVisitor& v) override { v.Field("InitOrder", initOrder); }

protected:
    virtual std::string PrefsKey() const = 0;
};

template <class T>
class GameResourceOf : public GameResource, public Listenable<T> {
public:
    T value() const { return _value; }
    // Saves and notifies on every assignment, also when nothing changes.
    void set_value(T v) {
        // Listeners run last, so one that reads value() sees the new number, already passed to
        // SaveValue. Going from 50 to 70 calls OnValueChanged(50, 70) and then sends 70.
        T previous = _value;
        _value = v;
        SaveValue();
        OnValueChanged(previous, v);
        if (listener.HasSubscribers()) listener.Invoke(v);
    }

    void ClearEvents() override { listener.Clear(); }
    // Loads without saving or notifying.
    void OnAwake() override { _value = LoadValue(); }
    // The live value is not visited, just the default; the value itself travels through LoadValue
    // and SaveValue.
    void Fields(engine::FieldVisitor& v) override {
        GameResource::Fields(v);
        v.Field("defaultValue", defaultValue);
    }

    T defaultValue{};

protected:
    virtual T LoadValue() = 0;
    virtual void SaveValue() = 0;
    virtual void OnValueChanged(T, T) {}
    using Listenable<T>::listener;

private:
    T _value{};
};

// An int resource kept under its preference key.
class IntPrefsResource : public GameResourceOf<int> {
protected:
    int LoadValue() override;
    void SaveValue() override;
};

class GameResourceManager;

// A resource with one live instance published in a static accessor.
template <class T1, class Base>
class SimpleGameResource : public Base {
public:
    static inline SingleInstance<T1> ResourceObject;
    void OnAwake() override;
    template <class... A>
    static auto Register(A&&... a) {
        return RegisterOn(ResourceObject.get(), std::forward<A>(a)...);
    }
    template <class... A>
    static void UnRegister(A&&... a) {
        UnRegisterOn(ResourceObject.get(), std::forward<A>(a)...);
    }
    // Both accessors dereference ResourceObject, so they need a resource that has woken;
    // LevelNumber::Value has a fallback for that case instead.
    static auto Value() { return ResourceObject->value(); }
    // The parameter type is taken from Base because T1 is still incomplete when this class is
    // instantiated as its base.
    static void SetValue(decltype(std::declval<Base&>().value()) v) { ResourceObject->set_value(v); }
};

class Cash : public SimpleGameResource<Cash, IntPrefsResource> {
protected:
    // Saved money is found by this string; under a key with nothing stored, LoadValue would start
    // from defaultValue.
    std::string PrefsKey() const override { return "PlayerMoney"; }
};

class LevelNumber : public IntPrefsResource {
public:
    // The level number of the live resource manager.
    static int Value();
    static void SetValue(int v);

protected:
    std::string PrefsKey() const override { return "LN"; }
};

class GameResourceManager : public engine::Component {
public:
    Cash* cash = nullptr;
    static inline SingleInstance<GameResourceManager> Instance;
    std::vector<GameResource*> dataSources;
    LevelNumber* levelNumber = nullptr;

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("cash", cash);
        v.Field("levelNumber", levelNumber);
    }
    // The first resource whose exact class is T.
    template <class T>
    static T* FindEventByType() {
        if (!Instance) return nullptr;
        // typeid compares the dynamic class, so an instance of a subclass of T is passed over.
        for (GameResource* r : Instance->dataSources)
            if (typeid(*r) == typeid(T)) return static_cast<T*>(r);
        return nullptr;
    }
};

// Defined down here because it needs the complete GameResourceManager. The resource is published
// before its value is loaded.
template <class T1, class Base>
void SimpleGameResource<T1, Base>::OnAwake() {
    ResourceObject.Set(GameResourceManager::FindEventByType<T1>());
    Base::OnAwake();
}

// ---------------------------------------------------------------- events

class GameEventBase : public engine::Asset {
public:
    int initOrder = 0;
    virtual int InitOrder() const { return initOrder; }
    virtual bool hasListener() const = 0;
    virtual void Clear() { isActive = false; }
    virtual void OnAwake() {}
    void ResetActivation() { isActive = false; }
    bool IsActiveNow() const { return isActive; }
    void Fields(engine::FieldVisitor& v) override { v.Field("InitOrder", initOrder); }

protected:
    virtual bool runOnce() const = 0;
    // Reading it marks the event raised.
    bool CanRaise() {
        if (runOnce() && isActive) return false;
        isActive = true;
        return true;
    }
    // Raised since the last reset. It blocks a second raise just for run-once events; for the
    // others it merely records that one happened.
    bool isActive = false;
};

class GameEvent : public GameEventBase, public Listenable<> {
public:
    // CanRaise comes first so that the event is marked even with no subscribers; a latecomer can
    // still learn of it from IsActiveNow.
    virtual void Raise() {
        if (CanRaise() && listener.HasSubscribers()) listener.Invoke();
    }
    bool hasListener() const override { return listener.HasSubscribers(); }
    // Also resets the flag, so a run-once event can be raised again afterwards.
    void Clear() override {
        GameEventBase::Clear();
        listener.Clear();
    }
};

class GameEventsManager;

template <class T>
class SimpleGameEvent : public GameEvent {
public:
    static inline SingleInstance<T> EventObject;
    void OnAwake() override;
    static void Invoke() {
        if (T* e = EventObject) e->Raise();
    }
    template <class... A>
    static auto Register(A&&... a) {
        return RegisterOn(EventObject.get(), std::forward<A>(a)...);
    }
    template <class... A>
    static void UnRegister(A&&... a) {
        UnRegisterOn(EventObject.get(), std::forward<A>(a)...);
    }
    static bool IsActive() { return EventObject && EventObject->IsActiveNow(); }
};

class GameStartEvent : public SimpleGameEvent<GameStartEvent> {
protected:
    bool runOnce() const override { return true; }
};

// T is the concrete manager, so each manager class gets its own Instance; the cast in Destroyed
// relies on T deriving from this template.
template <class T>
class EventsManagerBase : public engine::Component {
public:
    static inline SingleInstance<T> Instance;
    std::vector<GameEventBase*> gameEvents;

    template <class E>
    static E* FindEventByType() {
        if (!Instance) return nullptr;
        for (GameEventBase* e : Instance->gameEvents)
            if (typeid(*e) == typeid(E)) return static_cast<E*>(e);
        return nullptr;
    }
    void Destroyed() override {
        for (GameEventBase* e : gameEvents) e->Clear();
        Instance.Release(static_cast<T*>(this));
    }
};

class GameEventsManager : public EventsManagerBase<GameEventsManager> {
public:
    GameStartEvent* gameStartEvent = nullptr;
    void Created() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("gameStartEvent", gameStartEvent); }
};

// Searches the list of GameEventsManager in particular, so an event held by another manager class
// would not be published.
template <class T>
void SimpleGameEvent<T>::OnAwake() {
    EventObject.Set(EventsManagerBase<GameEventsManager>::FindEventByType<T>());
}

}  // namespace game
