#pragma once
// Walks a scene object round a fixed loop of points about where it started,
// resting at rest points while resting is on and pausing between points while
// it is off, its model turning to face where it walks.
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class Patrol : public engine::Component {
public:
    float moveSpeed = 1.5f;
    float rotationSpeed = 6.f;
    engine::Vector2 inBetweanPauseRange{0.f};
    // Indices into MovePoints; the first is where the patrol starts.
    std::vector<int> restPoints;
    engine::Ref<engine::Transform> Graphics;
    // The loop, as offsets from the start position.
    std::vector<engine::Vector3> MovePoints;

    float speed() const { return moveSpeed; }
    float inBetweanPause() const;

    bool rest() const { return live.rest; }
    bool isMoving() const { return live.isMoving; }
    int currentPathIndex() const { return live.currentPathIndex; }
    engine::Vector3 targetPos() const { return live.targetPos; }
    engine::Vector3 basePos() const { return live.basePos; }
    engine::Vector3 faceDirection() const { return live.faceDirection; }

    // Bound in content, for example to a zone the player enters.
    void ShouldMove(bool move);
    void MoveToPoint(engine::Vector3 pos, std::function<void()> reachCallBack);
    void SetPatrolPath();
    void IncreasePathIndex();

    void Started() override;
    void Tick() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("ShouldMove", &Patrol::ShouldMove);
        ops.Add("SetPatrolPath", &Patrol::SetPatrolPath);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    bool IsRestPoint(int index) const;

    struct Live {
        bool rest = true;
        engine::Vector3 faceDirection{0.f, 0.f, 1.f};
        engine::Ref<engine::Animator> anim;
        int currentPathIndex = 0;
        bool isMoving = false;
        engine::Vector3 targetPos{0.f};
        std::function<void()> reachCallBack;
        engine::Vector3 basePos{0.f};
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
