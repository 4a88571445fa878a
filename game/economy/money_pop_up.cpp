#include "game/economy/money_pop_up.h"

#include "engine/anim/clip_player.h"
#include "engine/core/object.h"
#include "engine/ui/world_label.h"

namespace game {

void MoneyPopUp::ObjectInitiated() {
    anim = engine::Ref<engine::ClipPlayer>(GetComponent<engine::ClipPlayer>());
}

engine::ClipPlayer* MoneyPopUp::Anim() {
    if (!anim.Get()) anim = engine::Ref<engine::ClipPlayer>(GetComponent<engine::ClipPlayer>());
    return anim.Get().get();
}

MoneyPopUp* MoneyPopUp::Create(engine::Vector3 Position, int Amount, std::function<void()> fadeCallBack,
                               float fadeDelay) {
    auto* inst = Get<MoneyPopUp>(nullptr, Position, engine::kIdentity, true);
    if (!inst) return nullptr;
    inst->amount = Amount;
    inst->ShowAmount();
    engine::ClipPlayer* a = inst->Anim();
    if (a && a->clip) {
        a->Rewind();
        a->Play();
    }
    inst->FadeDelay = fadeDelay;
    inst->FadeCallBack = std::move(fadeCallBack);
    inst->faded = false;
    inst->CancelInvoke();
    inst->Invoke("StartFade", kFadeStart);
    return inst;
}

void MoneyPopUp::AddMoney(int AddAmount) {
    if (engine::ClipPlayer* a = Anim()) {
        a->Rewind();
        a->Play(AnimPrefix + "Bounce");
    }
    StartFade();
    amount = amount + AddAmount;
    ShowAmount();
}

void MoneyPopUp::StartFade() {
    CancelInvoke("Fade");
    Invoke("Fade", FadeDelay);
}

void MoneyPopUp::Fade() {
    faded = true;
    std::function<void()> cb = std::move(FadeCallBack.Get());
    FadeCallBack = nullptr;
    if (cb) cb();
    engine::ClipPlayer* a = Anim();
    // Without its closing clip the pop-up would never leave.
    if (!a || !a->Play(AnimPrefix + "Go")) Deactive();
}

void MoneyPopUp::Deactive() {
    CancelInvoke();
    gameObject()->SetActive(false);
}

void MoneyPopUp::ShowAmount() {
    if (engine::WorldLabel* l = Amount_txt.get()) l->SetText(Prefix + std::to_string(amount.Get()));
}

void MoneyPopUp::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("Amount_txt", Amount_txt);
    v.Field("Prefix", Prefix);
    v.Field("AnimPrefix", AnimPrefix);
}

void MoneyPopUp::Operations(engine::OperationTable& ops) {
    ops.Add("StartFade", &MoneyPopUp::StartFade);
    ops.Add("Fade", &MoneyPopUp::Fade);
    ops.Add("Deactive", &MoneyPopUp::Deactive);
}

}  // namespace game
