#pragma once
// What the bot sees of the running game, read afresh each frame: the
// player, the camera its joystick is read through, what it carries, the
// stockpiles and their zones. It only reads; the finger is the bot's one
// way to act.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {
class BoxCollider;
class Component;
class Runtime;
class Transform;
}  // namespace engine

namespace game {

class Container;
class HoarderZone;
class ItemHoarder;
class ItemType;
class PlayerController;

class AutoplayView {
public:
    explicit AutoplayView(engine::Runtime& runtime) : runtime_(runtime) {}

    // Finds the player again when it is gone; false while there is none.
    bool Refresh();

    engine::Runtime& Runtime() const { return runtime_; }
    // A list kept for the goals' searches, one per element type and slot, so
    // that a warm bot allocates nothing in its frame. Valid until the next
    // call for the same type and slot.
    template <class T>
    std::vector<T*>& Scratch(int slot = 0);
    // Every live, active T in the world, into a scratch list.
    template <class T>
    std::vector<T*>& FindAll(bool includeInactive = false, int slot = 0);
    PlayerController* Player() const { return player_.get(); }
    Container* Carrier() const;
    engine::Vector3 Position() const;
    // Null when the joystick steers along the world's axes.
    const engine::Transform* Camera() const;
    // The joystick's full deflection on screen, in pixels.
    float JoystickReach() const;

    // Loads the player left a provider with because the stack was full, while
    // the receiver would have taken more; counted since the last Reset.
    int FullLoads() const { return fullLoads_; }
    void NoteFullLoad() { ++fullLoads_; }
    void ResetFullLoads() { fullLoads_ = 0; }

    int Carried(const ItemType* type) const;
    int CarriedTotal() const;
    int Capacity() const;

    // The trigger zone of the given kind on a stockpile's object, if any.
    template <class Zone>
    static Zone* ZoneOf(ItemHoarder& hoarder);

    // A zone that takes a visitor now: enabled, shown, and its trigger on
    // (a tutorial shuts stockpiles by their trigger until their step).
    static bool ZoneOpen(const engine::Component& zone);

    // A point of the navigation mesh inside the zone's trigger box, at least
    // `margin` from its sides, nearest its middle; none when the box has no
    // such point (or the zone has no box).
    static std::optional<engine::Vector3> StandPoint(const engine::Component& zone, float margin);
    // The same, kept until the mesh or the zone moves: goals ask it for every
    // zone whenever they choose, which is every frame while the bot is idle.
    std::optional<engine::Vector3> CachedStandPoint(const engine::Component& zone, float margin);

private:
    static std::optional<engine::Vector3> StandPointWithin(const engine::Component& zone,
                                                           const engine::BoxCollider& box, float margin);

    struct KnownPoint {
        engine::Ref<engine::Component> zone;
        float margin;
        engine::Vector3 zoneAt;
        uint64_t meshRevision;
        std::optional<engine::Vector3> point;
    };

    struct ScratchList {
        virtual ~ScratchList() = default;
    };
    template <class T>
    struct TypedScratch : ScratchList {
        std::vector<T*> list;
    };
    template <class T>
    static const void* ScratchTag() {
        static const char tag = 0;
        return &tag;
    }
    struct ScratchEntry {
        const void* tag;
        int slot;
        std::unique_ptr<ScratchList> list;
    };

    engine::Runtime& runtime_;
    std::vector<ScratchEntry> scratch_;
    engine::Ref<PlayerController> player_;
    std::vector<KnownPoint> known_;
    int fullLoads_ = 0;
};

}  // namespace game

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/items/item_hoarder.h"

namespace game {

template <class T>
std::vector<T*>& AutoplayView::Scratch(int slot) {
    const void* tag = ScratchTag<T>();
    for (ScratchEntry& e : scratch_)
        if (e.tag == tag && e.slot == slot) return static_cast<TypedScratch<T>&>(*e.list).list;
    auto made = std::make_unique<TypedScratch<T>>();
    std::vector<T*>& list = made->list;
    scratch_.push_back({tag, slot, std::move(made)});
    return list;
}

template <class T>
std::vector<T*>& AutoplayView::FindAll(bool includeInactive, int slot) {
    std::vector<T*>& list = Scratch<T>(slot);
    runtime_.FindObjectsOfType(list, includeInactive);
    return list;
}

template <class Zone>
Zone* AutoplayView::ZoneOf(ItemHoarder& hoarder) {
    return hoarder.GetComponent<Zone>();
}

}  // namespace game
