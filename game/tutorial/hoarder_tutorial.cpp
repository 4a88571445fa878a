#include "game/tutorial/hoarder_tutorial.h"

#include "engine/physics/collider.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"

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

void Hoarder_Tutorial::Begin() {
    if (ItemHoarder* h = target.get()) {
        st.Get().counting = true;
        (pick ? h->ItemUseEvent : h->ItemTutorialAddEvent).Add(this, &Hoarder_Tutorial::OnPick);
    }
    SetCollider(true);
    RaiseStart();
    PointerActivation(true);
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
