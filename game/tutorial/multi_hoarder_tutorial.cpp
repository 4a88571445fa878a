#include "game/tutorial/multi_hoarder_tutorial.h"

#include "engine/physics/collider.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"

namespace game {

std::string MultiHoarder_Tutorial::EventName() const {
    const ItemHoarder* first = targets.empty() ? nullptr : targets.front().get();
    const ItemType* type = first ? first->Type() : nullptr;
    return std::string(pick ? "Pick_" : "Drop_") + (type ? type->Name : std::string());
}

void MultiHoarder_Tutorial::SetColliders(bool on) {
    for (auto& t : targets)
        if (ItemHoarder* h = t.get())
            if (auto* c = h->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

void MultiHoarder_Tutorial::TutorialPrepare() { SetColliders(false); }

void MultiHoarder_Tutorial::OnTutorialTargeted() {
    State& s = st;
    engine::Vector3 sum(0.f);
    int n = 0;
    for (auto& t : targets)
        if (ItemHoarder* h = t.get()) {
            sum += h->transform().Position();
            ++n;
        }
    s.middlePos = n > 0 ? sum / static_cast<float>(n) : transform().Position();
    ItemHoarder* first = targets.empty() ? nullptr : targets.front().get();
    if (!waitForFill || !first) {
        Begin();
        return;
    }
    s.watchingFill = true;
    first->ItemAddEvent.Add(this, &MultiHoarder_Tutorial::CheckForStart);
    CheckForStart();
}

void MultiHoarder_Tutorial::CheckForStart() {
    State& s = st;
    ItemHoarder* first = targets.empty() ? nullptr : targets.front().get();
    const int share = requiredCount / std::max<int>(1, static_cast<int>(targets.size()));
    if (!s.watchingFill || !first || first->ItemCount() < share) return;
    s.watchingFill = false;
    first->ItemAddEvent.Remove(this, &MultiHoarder_Tutorial::CheckForStart);
    Begin();
}

void MultiHoarder_Tutorial::Listen(bool listen) {
    st.Get().counting = listen;
    for (auto& t : targets) {
        ItemHoarder* h = t.get();
        if (!h) continue;
        engine::Event<>& e = pick ? h->ItemUseEvent : h->ItemTutorialAddEvent;
        if (listen)
            e.Add(this, &MultiHoarder_Tutorial::OnPick);
        else
            e.Remove(this, &MultiHoarder_Tutorial::OnPick);
    }
}

void MultiHoarder_Tutorial::Begin() {
    Listen(true);
    SetColliders(true);
    RaiseStart();
    PointerActivation(true);
}

void MultiHoarder_Tutorial::OnPick() {
    State& s = st;
    if (!s.counting) return;
    s.pickedCount += 1;
    RaiseProgress();
    if (s.pickedCount < requiredCount) return;
    Listen(false);
    RaiseComplete();
}

void MultiHoarder_Tutorial::Fields(engine::FieldVisitor& v) {
    v.Field("targets", targets);
    v.Field("pick", pick);
    v.Field("waitForFill", waitForFill);
    v.Field("camFocus", camFocus);
    v.Field("Icon", Icon);
    v.Field("description", description);
    v.Field("requiredCount", requiredCount);
}

}  // namespace game
