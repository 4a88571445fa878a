#include "game/economy/auto_cash_generator.h"

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "game/presentation/components/sprite_fill_bar.h"

namespace game {

void AutoCashGenerator::Started() {
    if (unlockOnStart) Unlock(true);
}

void AutoCashGenerator::Unlock(bool unlock) {
    gameObject()->SetActive(unlock);
    isActive = unlock;
    if (!unlock) return;
    if (engine::RendererBase* bar = spawnFillBar.get())
        fillComponent = engine::Ref<SpriteFillBar>(bar->gameObject()->GetComponent<SpriteFillBar>());
    CashStack* s = stack.get();
    maxCashAmount = s ? s->Capacity() * cashValue.Value() : 0;
    if (s && !listening) {
        s->OnStackDeplete.Add(this, &AutoCashGenerator::UpdateText);
        // Also money put on the stack by others, such as the restore at start.
        s->OnStackAdd.Add(this, &AutoCashGenerator::UpdateText);
        listening = true;
    }
    UpdateText();
}

void AutoCashGenerator::Tick() {
    CashStack* s = stack.get();
    if (!isActive || !s || !s->hasSpace()) return;
    const float rate = spawnRate.Value();
    // A rate of zero or less would throw a piece every frame.
    if (!(rate > 0.f)) return;
    timer += engine::Time::DeltaTime();
    SetFill(timer / rate);
    if (timer >= rate) {
        timer -= rate;
        DropCash();
    }
}

void AutoCashGenerator::DropCash() {
    CashStack* s = stack.get();
    PickupItem_Cash* templ = cashTemplate.get();
    if (!s || !templ) return;
    engine::Transform* from = spawnPoint.get();
    engine::Vector3 start = from ? from->Position() : transform().Position();
    engine::Vector3 end = s->GetPos();
    engine::Ref<AutoCashGenerator> self(this);
    templ->Create(start, end, cashValue.Value(),
                  [self](PickupItem* piece) {
                      if (self) self->OnCashLanded(piece);
                  },
                  s->transform().Forward());
}

void AutoCashGenerator::OnCashLanded(PickupItem* piece) {
    CashStack* s = stack.get();
    auto* cash = dynamic_cast<PickupItem_Cash*>(piece);
    if (s && cash)
        s->AddCash(cash);
    else if (piece)
        piece->Deactive();
    UpdateText();
}

void AutoCashGenerator::UpdateText() {
    engine::WorldLabel* label = accumulationText.get();
    CashStack* s = stack.get();
    if (!label || !s) return;
    label->SetText(std::to_string(s->AccumulatedAmount()) + "/" + std::to_string(maxCashAmount.Get()));
}

void AutoCashGenerator::SetFill(float fill) {
    // A bar with a fill component of its own (a marker that travels with it)
    // owns its material; writing an instance here would hide its fill.
    if (SpriteFillBar* f = fillComponent.Get().get()) {
        f->SetFillAmount(fill);
        return;
    }
    if (engine::RendererBase* bar = spawnFillBar.get())
        if (engine::Material* m = bar->Material()) m->SetFloat("_Fill", fill);
}

void AutoCashGenerator::Fields(engine::FieldVisitor& v) {
    v.Field("cashTemplate", cashTemplate);
    v.Field("stack", stack);
    v.Field("spawnRate", spawnRate);
    v.Field("cashValue", cashValue);
    v.Field("accumulationText", accumulationText);
    v.Field("spawnPoint", spawnPoint);
    v.Field("spawnFillBar", spawnFillBar);
    v.Field("unlockOnStart", unlockOnStart);
}

}  // namespace game
