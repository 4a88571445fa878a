#include "game/tutorial/hoarder_tutorial.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"
#include "game/core/scriptable_values.h"
#include "game/items/container.h"
#include "game/stations/factory.h"
#include "game/tutorial/tutorial_manager.h"

namespace game {

engine::Vector3 Hoarder_Tutorial::BasePoint() const {
    const ItemHoarder* h = target.get();
    return h ? h->transform().Position() : transform().Position();
}

std::string Hoarder_Tutorial::EventName() const {
    const ItemHoarder* h = target.get();
    const ItemType* type = h ? h->Type() : nullptr;
    return std::string(pick ? "Pick_" : "Drop_") + (type ? type->Name : std::string());
}

void Hoarder_Tutorial::SetCollider(bool on) {
    if (ItemHoarder* h = target.get())
        if (auto* c = h->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

void Hoarder_Tutorial::Created() {
    if (target) return;
    // A station inside a template cannot be pointed into from the scene.
    if (const Factory* f = GetComponent<Factory>())
        target = engine::Ref<ItemHoarder>(pick ? f->Product() : f->Material());
}

void Hoarder_Tutorial::TutorialPrepare() { SetCollider(false); }

void Hoarder_Tutorial::OnTutorialTargeted() {
    ItemHoarder* h = target.get();
    if (!waitForFill || !h) {
        Begin();
        return;
    }
    st.Get().watchingFill = true;
    h->ItemAddEvent.Add(this, &Hoarder_Tutorial::CheckForStart);
    CheckForStart();
}

void Hoarder_Tutorial::CheckForStart() {
    State& s = st;
    ItemHoarder* h = target.get();
    if (!s.watchingFill || !h || h->ItemCount() < requiredCount) return;
    s.watchingFill = false;
    h->ItemAddEvent.Remove(this, &Hoarder_Tutorial::CheckForStart);
    Begin();
}

int Hoarder_Tutorial::HeldByPlayer() const {
    const ItemHoarder* h = target.get();
    TutorialManager* m = TutorialManager::Instance;
    engine::Transform* t = m && m->Player ? m->Player->transform() : nullptr;
    Container* c = t ? t->gameObject()->GetComponent<Container>() : nullptr;
    return c && h && h->Type() ? c->getItemCount(h->Type()) : 0;
}

void Hoarder_Tutorial::Begin() {
    State& s = st;
    ItemHoarder* h = target.get();
    if (h) {
        s.counting = true;
        (pick ? h->ItemUseEvent : h->ItemTutorialAddEvent).Add(this, &Hoarder_Tutorial::OnPick);
    }
    // Resumed after a restart, the player may still hold what was taken here
    // before: counted, since with full hands the rest could never be taken
    // and nothing ahead of this step may take it yet.
    if (pick) s.pickedCount = std::max(s.pickedCount, std::min(HeldByPlayer(), requiredCount));
    SetCollider(true);
    RaiseStart();
    PointerActivation(true);
    if (s.counting && s.pickedCount >= requiredCount) {
        s.counting = false;
        if (h) h->ItemUseEvent.Remove(this, &Hoarder_Tutorial::OnPick);
        RaiseComplete();
    }
}

void Hoarder_Tutorial::OnPick() {
    State& s = st;
    if (!s.counting) return;
    s.pickedCount += 1;
    if (s.pickedCount < requiredCount) {
        RaiseProgress();
        return;
    }
    s.counting = false;
    if (ItemHoarder* h = target.get())
        (pick ? h->ItemUseEvent : h->ItemTutorialAddEvent).Remove(this, &Hoarder_Tutorial::OnPick);
    RaiseComplete();
}

void Hoarder_Tutorial::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("pick", pick);
    v.Field("waitForFill", waitForFill);
    v.Field("camFocus", camFocus);
    v.Field("Icon", Icon);
    v.Field("description", description);
    v.Field("requiredCount", requiredCount);
}

}  // namespace game
