#pragma once
// Receives the animation events of a fighter's model: the shot leaving the
// bow, and the weapon changing hands when the aim crosses sides.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/particles.h"

namespace game {

class FightManager;

class PlayerAnimCallback : public engine::Component {
public:
    engine::Ref<FightManager> manager;

    void Fire();
    void Swap(bool right);

    void Created() override;
    static void Operations(engine::OperationTable& ops) {
        ops.Add("Fire", &PlayerAnimCallback::Fire);
        ops.Add("Swap", &PlayerAnimCallback::Swap);
    }
    void Fields(engine::FieldVisitor& v) override;
};

// Footstep and other small effects, played by index from animation events.
class playerAnimEffect : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> ps;

    void FootReach(int index);
    static void Operations(engine::OperationTable& ops) {
        ops.Add("FootReach", &playerAnimEffect::FootReach);
    }
    void Fields(engine::FieldVisitor& v) override { v.Field("ps", ps); }
};

// Holds the on-screen log view; it has no behaviour of its own.
class UIState : public engine::Component {
public:
    engine::Ref<engine::GameObject> logScroller;
    void Fields(engine::FieldVisitor& v) override { v.Field("logScroller", logScroller); }
};

}  // namespace game
