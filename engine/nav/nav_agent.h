#pragma once
// A character that walks on the navigation mesh. The navigation system moves
// every agent in one crowd each physics step (with mutual avoidance) and
// writes the positions back to the transforms.
#include <cstdint>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavSystem;

class NavMeshAgent : public Component {
public:
    // Authored, and free to change at run time (read every physics step).
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 360.f;  // degrees per second, for updateRotation
    float stoppingDistance = 0.f;
    float radius = 0.4f;
    float height = 1.8f;
    // 0 is the most important: an agent whose neighbours are all less
    // important walks straight and leaves the dodging to them.
    int avoidancePriority = 50;
    // Off: the game turns the model itself.
    bool updateRotation = true;
    // Off: the agent no longer moves the object; it follows the object's
    // transform instead, and is warped there when turned back on.
    bool updatePosition = true;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("speed", speed);
        v.Field("acceleration", acceleration);
        v.Field("angularSpeed", angularSpeed);
        v.Field("stoppingDistance", stoppingDistance);
        v.Field("radius", radius);
        v.Field("height", height);
        v.Field("avoidancePriority", avoidancePriority);
        v.Field("updateRotation", updateRotation);
        v.Field("updatePosition", updatePosition);
    }

    void Enabled() override;
    void Disabled() override;

    // Asks for a path to the mesh point nearest `point`. False (with a log
    // line) when the point is not finite or no mesh point is near it; the
    // path is then Invalid. Before the scene's mesh is baked the request is
    // kept and sent once the agent is placed.
    bool SetDestination(const Vector3& point);
    // Where the agent is going: the mesh point picked for the last
    // destination, or the agent's position when it has none.
    Vector3 Destination() const;
    // True from SetDestination until the path is known.
    bool PathPending() const;
    // A path (complete or partial) is being followed or has been walked to
    // its end; false after ResetPath or for an Invalid request.
    bool HasPath() const;
    // Distance along the path corridor to its end. A Partial path ends at
    // the reachable point nearest the destination, so this is the distance
    // to that point. 0 without a destination; +infinity while the path is
    // pending or when it is Invalid.
    float RemainingDistance() const;
    PathStatus Status() const { return state_.status; }
    Vector3 Velocity() const;
    void ResetPath();
    bool IsStopped() const { return state_.stopped; }
    // Stops in place, keeping the path; false resumes it.
    void SetStopped(bool stopped);
    // Moves the agent to the mesh point nearest `position` and drops its
    // path. False (agent unchanged) when no mesh is near.
    bool Warp(const Vector3& position);
    bool IsOnNavMesh() const;
    // The same as setting updatePosition; turning it on warps at once.
    void SetUpdatePosition(bool on);
    // Off: the agent neither steers around nor is held back by other agents
    // (they still make way for it), for one that a standing crowd has boxed in.
    void SetAvoidOthers(bool avoid);
    bool AvoidsOthers() const { return !state_.passThrough; }

private:
    friend class NavSystem;
    // Run-time state; a copy of the component starts without it.
    struct State {
        NavSystem* system = nullptr;
        int crowdIndex = -1;
        bool hasDestination = false;
        bool waitingForMesh = false;  // asked before the mesh existed
        bool arrived = false;
        bool failed = false;   // the last request found no mesh or no path
        bool partial = false;  // the destination was found unreachable
        bool stopped = false;
        bool lastUpdatePosition = true;
        bool passThrough = false;
        PathStatus status = PathStatus::Invalid;
        Vector3 requested{0.f};
        Vector3 destination{0.f};
        Vector3 pathEnd{0.f};
        uint64_t writtenVersion = 0;
        // RemainingDistance is worked out at most once a step.
        mutable uint64_t distanceStep = 0;
        mutable float distance = 0.f;
        // The parameters last given to the crowd.
        float pushed[6] = {-1.f, -1.f, -1.f, -1.f, -1.f, -1.f};
        unsigned char pushedFlags = 0;
    };
    RuntimeOnly<State> state_;
};

}  // namespace engine
