#pragma once
// A trigger volume that reacts to carrying containers through callbacks
// bound in content, with an idle effect while it is active.
#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "game/items/container.h"

namespace game {

class InteractZone : public engine::Component {
public:
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::ParticleSystem> MainPs;
    engine::Ref<engine::ParticleSystem> EnterPs;
    engine::Ref<engine::GameObject> extraObject;
    bool vibrate = false;
    engine::CallbackListOf<Container> TriggerEnter;
    engine::CallbackListOf<Container> TriggerStay;
    engine::CallbackListOf<Container> TriggerExit;

    engine::Transform* InteractObject() const { return interactObject.get(); }
    bool IsPlayer() const { return isPlayer; }
    bool IsActive() const;

    virtual void Activate(bool active);
    void ActivatePs(bool active);

    // The reactions; the trigger hooks call them with the entering container.
    virtual void OnContainerEnter(Container& c);
    virtual void OnContainerStay(Container& c);
    virtual void OnContainerExit(Container& c);

    void TriggerEntered(engine::Collider& other) override;
    void TriggerStayed(engine::Collider& other) override;
    void TriggerExited(engine::Collider& other) override;

    static void Operations(engine::OperationTable& ops) { ops.Add("Activate", &InteractZone::Activate); }
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::RuntimeOnly<engine::Ref<engine::Transform>> interactObject;
    engine::RuntimeOnly<bool> isPlayer;
};

}  // namespace game
