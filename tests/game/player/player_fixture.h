#pragma once
// A small physics world for the player: tagged floor tiles, a capsule body
// with the motor, stepped one physics step per frame.
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/scriptable_values.h"
#include "game/player/character_motor.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {

class PlayerWorldTest : public GameTest {
protected:
    static constexpr int kPlayerLayer = 8;
    static constexpr float kSpeed = 4.f;

    PlayerWorldTest() { h.Rt().Module<engine::PhysicsWorld>(); }

    // A box whose top face is at `top`, spanning [minX, maxX] x [minZ, maxZ].
    engine::BoxCollider* Floor(const std::string& tag, float minX, float maxX, float minZ, float maxZ,
                               float top = 0.f) {
        engine::GameObject* g = h.Create("Floor_" + tag);
        g->SetTag(tag);
        g->transform().SetPosition({(minX + maxX) / 2.f, top - 0.5f, (minZ + maxZ) / 2.f});
        return g->AddComponent<engine::BoxCollider>(engine::Vector3(maxX - minX, 1.f, maxZ - minZ));
    }

    FootStateData Record(FootingState type, const std::string& tag, float speedMulti, int animIndex) {
        FootStateData d;
        d.Type = type;
        d.ColliderTag = tag;
        d.SpeedMulti = speedMulti;
        d.AnimfootingIndex = animIndex;
        return d;
    }

    // The player's body at `position`; `configure` runs before the motor's
    // creation hook, as a scene load would have it.
    template <class F>
    CharacterMotor* MakePlayer(engine::Vector3 position, F&& configure) {
        player = h.Create("Player");
        player->SetActive(false);
        player->SetLayer(kPlayerLayer);
        player->transform().SetPosition(position);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>(0.4f, 2.f);
        capsule->center = {0.f, 1.f, 0.f};
        body = player->AddComponent<engine::Rigidbody>();
        body->SetFreezeRotation(true);
        model = h.Create("Model", &player->transform());
        motor = player->AddComponent<CharacterMotor>();
        motor->graphics = engine::Ref<engine::Transform>(&model->transform());
        motor->_moveSpeed.value = kSpeed;
        multiplier = MakeAsset<ScriptableFloat>("values/SpeedMultiplier");
        motor->Speedmultiplier = multiplier;
        motor->groundMask = static_cast<int>(~engine::LayerBit(kPlayerLayer));
        motor->radius = 0.5f;
        motor->stayOnGroundStep = 10.f;
        motor->stayOnGroundMaxAngle = 60.f;
        motor->rotationSpeed = 10.f;
        motor->footdatas = {Record(FootingState::Ground, "Ground", 1.f, 0),
                            Record(FootingState::Water, "Water", 0.5f, 1),
                            Record(FootingState::Air, "Air", 1.f, 2)};
        configure(*motor);
        player->SetActive(true);
        return motor;
    }
    CharacterMotor* MakePlayer(engine::Vector3 position) {
        return MakePlayer(position, [](CharacterMotor&) {});
    }

    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) h.Rt().Frame(0.02f);
    }
    // Holds the joystick at `dir` (magnitude 1), as drag events do every frame.
    void Walk(engine::Vector3 dir, int steps, float magnitude = 1.f) {
        for (int i = 0; i < steps; ++i) {
            motor->Move(dir, magnitude);
            h.Rt().Frame(0.02f);
        }
    }
    // Lets the body come to rest on the floor and the footing settle.
    void Settle() {
        motor->SetCanMove(true, true);
        Steps(30);
    }
    engine::Vector3 Pos() const { return player->transform().Position(); }

    engine::GameObject* player = nullptr;
    engine::GameObject* model = nullptr;
    engine::Rigidbody* body = nullptr;
    CharacterMotor* motor = nullptr;
    ScriptableFloat* multiplier = nullptr;
};

}  // namespace game::test
