#pragma once
// A rock, tree or crop the player's tools wear down. It throws pickups at
// fixed health steps, shrinks in look steps, and when used up either grows
// back after a countdown (placed in the world) or goes back to its pool
// (made at run time).
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/physics/collider.h"
#include "engine/render/renderers.h"
#include "engine/ui/graphic.h"
#include "game/core/particle_pool.h"
#include "game/core/pools.h"
#include "game/player/destrcution_type.h"
#include "game/stations/i_destructable.h"

namespace game {

class AnimationPlayer;
class HyperAudioEvent;
class PickupItem;

class Minable : public PooledComponent, public IDestructable {
public:
    using MineCallback = std::function<void(Minable*)>;
    using DropCallback = std::function<void(PickupItem*)>;

    int MaxHealth = 10;
    int DropCount = 1;
    float dropRadius = 1.5f;
    float respawnDuration = 20.f;
    DestrcutionType toolType = DestrcutionType::Mine;
    std::vector<engine::Ref<engine::GameObject>> graphicLevels;
    engine::Ref<engine::GameObject> leftOver;
    bool combined = false;
    engine::Ref<PickupItem> targetDrop;
    engine::Ref<ParticlePool> break_ps;
    float breakPs_offset = 0.5f;
    HyperAudioEvent* Break_sfx = nullptr;
    engine::Ref<engine::ClipPlayer> timer_anim;
    engine::Ref<engine::Image> image_fill;
    std::vector<engine::Ref<AnimationPlayer>> popups;

    engine::RuntimeOnly<MineCallback> FullMineEvent;
    engine::RuntimeOnly<DropCallback> ItemDropEvent;

    // --- IDestructable ---
    bool Hit(int damage) override;
    DestrcutionType type() const override { return toolType; }

    bool IsActive() const { return col && col->IsEnabled(); }
    int Health() const { return health; }
    int NextHealthLimit() const { return nextHealthLimit; }
    bool AutoRespawn() const { return autoRespawn; }
    bool IsCountingDown() const { return countdown.Get().IsRunning(); }
    engine::MeshFilter* CurrentMesh() const { return currentMesh.get(); }
    engine::Collider* Col() const { return col.get(); }
    float dropRange() const;
    // "active", "countdown" or "used".
    std::string State() const;

    // Called on a template: a pooled copy at `pos`, whole and ready to be hit.
    Minable* Create(engine::Vector3 pos, MineCallback mineCallback);
    void Activate(bool active, bool animate);
    void ActivateCollider(bool active);
    PickupItem* Drop();

    void ObjectInitiated() override;
    void Created() override;
    void Started() override;
    void Enabled() override;
    void Disabled() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateGraphic();
    void OnItemHitGround(PickupItem* item);
    void StartCountdown();
    engine::Routine Countdown(float d);

    engine::RuntimeOnly<engine::Ref<engine::Collider>> col;
    engine::RuntimeOnly<engine::Ref<engine::ClipPlayer>> anim;
    engine::RuntimeOnly<engine::Ref<engine::MeshFilter>> currentMesh;
    engine::RuntimeOnly<engine::RoutineHandle> countdown;
    int health = 0;
    int nextHealthLimit = 0;
    bool isRuntimeGenerated = false;
    bool autoRespawn = false;
    // Used up and waiting to grow back; a countdown cut short by hiding the
    // minable picks up from `regrowTime` when it shows again.
    bool awaitingRegrowth = false;
    float regrowTime = 0.f;
};

}  // namespace game
