#pragma once
// Relays collisions to authored lists of calls; each call is handed the
// other collider.
#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace game {

using CollisionStayEvent = engine::CallbackListOf<engine::Collider>;

class CollisionCall : public engine::Component {
public:
    CollisionStayEvent EnterEvent;
    CollisionStayEvent StayEvent;
    CollisionStayEvent ExitEvent;

    void CollisionEntered(const engine::Collision& c) override { EnterEvent.Invoke(c.collider); }
    void CollisionStayed(const engine::Collision& c) override { StayEvent.Invoke(c.collider); }
    void CollisionExited(const engine::Collision& c) override { ExitEvent.Invoke(c.collider); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("EnterEvent", EnterEvent);
        v.Field("StayEvent", StayEvent);
        v.Field("ExitEvent", ExitEvent);
    }
};

}  // namespace game
