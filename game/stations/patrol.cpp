#include "game/stations/patrol.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/vector_ops.h"

namespace game {

void Patrol::Fields(engine::FieldVisitor& v) {
    v.Field("moveSpeed", moveSpeed);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("inBetweanPauseRange", inBetweanPauseRange);
    v.Field("restPoints", restPoints);
    v.Field("Graphics", Graphics);
    v.Field("MovePoints", MovePoints);
}

float Patrol::inBetweanPause() const {
    return engine::Random::Range(inBetweanPauseRange.x, inBetweanPauseRange.y);
}

bool Patrol::IsRestPoint(int index) const {
    return std::find(restPoints.begin(), restPoints.end(), index) != restPoints.end();
}

void Patrol::Started() {
    Live& l = live;
    l.basePos = transform().Position();
    if (engine::Transform* g = Graphics.get())
        l.anim =
            engine::Ref<engine::Animator>(g->gameObject()->GetComponentInChildren<engine::Animator>(true));
    l.isMoving = false;
    l.rest = true;
    if (MovePoints.empty()) return;
    const int count = static_cast<int>(MovePoints.size());
    const bool badRest = restPoints.empty() || std::any_of(restPoints.begin(), restPoints.end(),
                                                           [count](int i) { return i < 0 || i >= count; });
    if (badRest) {
        engine::Log::Error("Patrol on '" + gameObject()->Name() +
                           "': restPoints must list at least one index of its " + std::to_string(count) +
                           " MovePoints");
        SetEnabled(false);
        return;
    }
    l.currentPathIndex = (restPoints[0] + 1) % count;
    l.faceDirection = engine::kForward;
    transform().SetPosition(l.basePos + MovePoints[restPoints[0]]);
}

void Patrol::SetPatrolPath() {
    if (MovePoints.empty()) return;
    Live& l = live;
    l.targetPos = l.basePos + MovePoints[l.currentPathIndex];
    l.isMoving = true;
    l.reachCallBack = [this] { IncreasePathIndex(); };
}

void Patrol::MoveToPoint(engine::Vector3 pos, std::function<void()> reachCallBack) {
    Live& l = live;
    l.targetPos = pos;
    l.isMoving = true;
    l.reachCallBack = std::move(reachCallBack);
}

void Patrol::IncreasePathIndex() {
    if (MovePoints.empty()) return;
    Live& l = live;
    const int reached = l.currentPathIndex;
    l.currentPathIndex = (l.currentPathIndex + 1) % static_cast<int>(MovePoints.size());
    // The point just reached, also when it closes the loop.
    if (l.rest && IsRestPoint(reached)) {
        l.isMoving = false;
        l.faceDirection = engine::kForward;
        return;
    }
    if (inBetweanPause() > 0.f && !l.rest)
        Invoke("SetPatrolPath", inBetweanPause());
    else
        SetPatrolPath();
}

void Patrol::ShouldMove(bool move) {
    Live& l = live;
    l.rest = !move;
    if (move) {
        CancelInvoke();
        l.isMoving = true;
        SetPatrolPath();
    } else if (IsInvoking("SetPatrolPath")) {
        // Walks on to the next rest point instead of finishing the pause.
        SetPatrolPath();
        CancelInvoke();
    }
}

void Patrol::Tick() {
    Live& l = live;
    const float dt = engine::Time::DeltaTime();
    if (engine::Animator* a = l.anim.get()) a->SetBool("Walk", l.isMoving);
    if (l.isMoving) {
        const engine::Vector3 d = l.targetPos - transform().Position();
        transform().SetPosition(transform().Position() + engine::math::Normalize(d) * moveSpeed * dt);
        const engine::Vector3 flat = engine::math::Normalize(engine::Vector3(d.x, 0.f, d.z));
        if (flat != engine::Vector3(0.f)) l.faceDirection = flat;
        if (d.x * d.x + d.z * d.z < 0.3f) {
            l.isMoving = false;
            // The callback may start the next walk, which replaces it.
            std::function<void()> cb = l.reachCallBack;
            if (cb) cb();
        }
    } else if (!l.rest) {
        // Pausing between points: face the parent's origin.
        const engine::Vector3 away = engine::math::Normalize(transform().LocalPosition());
        if (away != engine::Vector3(0.f)) l.faceDirection = -away;
    }
    engine::Transform* g = Graphics.get();
    if (!g) return;
    const engine::Vector3 fwd = g->Forward();
    if (engine::math::Distance(fwd, l.faceDirection) > 0.01f)
        g->SetForward(engine::math::Slerp(fwd, l.faceDirection, rotationSpeed * dt));
}

}  // namespace game
