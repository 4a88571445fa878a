#include "game/presentation/camera/shaker.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/combat/fleeing_bird.h"

namespace game {

void Shaker::Started() {
    // The birds' pool is filled at load, not at the first brush in play.
    for (auto& b : birds)
        if (FleeingBird* templ = b.get()) templ->PreLoad();
}

void Shaker::TriggerEntered(engine::Collider& other) {
    Brushed(&other);
}

void Shaker::CollisionEntered(const engine::Collision& collision) {
    Brushed(collision.collider);
}

void Shaker::Brushed(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kCarrierTag)) return;
    // Only bushes with birds draw, so that the others leave the random sequence alone.
    if (!birds.empty() && engine::Random::Int(0, 99) < BIRDSPAWNCHANCE) SpawnBird();
    if (engine::ParticleSystem* p = ps.get()) p->Play();
    Shake(other->transform().Position());
}

void Shaker::SpawnBird() {
    if (birds.empty()) return;
    FleeingBird* templ =
        birds[static_cast<size_t>(engine::Random::Index(static_cast<int>(birds.size())))].get();
    if (templ) templ->Create(transform().Position() + engine::kUp * 3.f);
}

void Shaker::Shake(engine::Vector3 from) {
    if (live.currentShake.IsRunning()) {
        StopRoutine(live.currentShake);
    } else if (engine::Transform* g = graphic.get()) {
        // Taken only at rest, so that wobbles cut short leave no lasting lean.
        live.rest = g->LocalRotation();
    }
    live.currentShake = StartRoutine(ShakeRoutine(from));
}

engine::Routine Shaker::ShakeRoutine(engine::Vector3 from) {
    engine::Transform* g = graphic.get();
    if (!g) co_return;
    const engine::Quaternion base = live.rest;
    engine::Vector3 d = from - transform().Position();
    d.y = 0.f;
    d = engine::math::Normalize(d);
    const engine::Vector3 axis = engine::math::Cross(d, engine::kUp);
    // Brushed from straight above: no side to lean away from.
    if (engine::math::SqrMagnitude(axis) < 1e-10f) {
        g->SetLocalRotation(base);
        co_return;
    }
    const auto& keys = rotateCurve.Keys();
    const float duration = keys.empty() ? 0.f : keys.back().time;
    float t = 0.f;
    while (t < duration) {
        if (!graphic) co_return;
        g->SetLocalRotation(engine::math::AngleAxis(rotateCurve(t), axis) * base);
        co_await engine::EndOfFrame{};
        t = std::min(t + engine::Time::DeltaTime(), duration);
    }
    if (graphic) g->SetLocalRotation(base);
}

}  // namespace game
