#pragma once
// Anything that attacks, standing where it is put.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/combat/i_attacker.h"

namespace game::test {

class TestHunter : public engine::Component, public IAttacker {
public:
    engine::Transform* hiterTransform() override { return &transform(); }
    engine::Event<engine::Vector3, AttackData*>& AttackHitedEvent() override { return hited; }
    engine::Event<>& AttackStartEvent() override { return started; }
    engine::Event<engine::Vector3, AttackData*> hited;
    engine::Event<> started;
};

}  // namespace game::test
