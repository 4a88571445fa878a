#include "game/presentation/components/text_popup.h"

#include "engine/anim/clip_player.h"
#include "engine/core/object.h"
#include "engine/ui/world_label.h"

namespace game {

void TextPopup::ObjectInitiated() {
    state_.Anim = GetComponent<engine::ClipPlayer>();
}

engine::ClipPlayer* TextPopup::Anim() {
    if (!state_.Anim) state_.Anim = GetComponent<engine::ClipPlayer>();
    return state_.Anim.get();
}

TextPopup* TextPopup::Create(engine::Vector3 Position, int Amount, std::function<void()> FadeCallBack,
                             float FadeDelay) {
    auto* inst = Get<TextPopup>(nullptr, Position, engine::kIdentity, true);
    if (!inst) return nullptr;
    inst->state_.Amount = Amount;
    // The template's prefix, whatever a used copy was left with.
    inst->Prefix = Prefix;
    inst->ShowAmount();
    if (engine::ClipPlayer* a = inst->Anim()) {
        a->Rewind();
        a->Play();
    }
    inst->state_.FadeDelay = FadeDelay;
    inst->state_.FadeCallBack = std::move(FadeCallBack);
    inst->CancelInvoke();
    inst->Invoke("StartFade", kFadeStart);
    return inst;
}

void TextPopup::StartFade() {
    CancelInvoke("Fade");
    Invoke("Fade", state_.FadeDelay);
}

void TextPopup::Fade() {
    std::function<void()> cb = std::move(state_.FadeCallBack);
    state_.FadeCallBack = nullptr;
    if (cb) cb();
    engine::ClipPlayer* a = Anim();
    // Without its closing clip the pop-up would never leave.
    if (!a || !a->Play(AnimPrefix + "Go")) Deactive();
}

void TextPopup::AddMoney(int AddAmount) {
    if (engine::ClipPlayer* a = Anim()) {
        a->Rewind();
        a->Play(AnimPrefix + "Bounce");
    }
    StartFade();
    state_.Amount += AddAmount;
    ShowAmount();
}

void TextPopup::Deactive() {
    CancelInvoke();
    gameObject()->SetActive(false);
}

void TextPopup::ShowAmount() {
    if (engine::WorldLabel* l = Amount_txt.get()) l->text = Prefix + std::to_string(state_.Amount);
}

void TextPopup::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("Amount_txt", Amount_txt);
    v.Field("Prefix", Prefix);
    v.Field("AnimPrefix", AnimPrefix);
}

void TextPopup::Operations(engine::OperationTable& ops) {
    ops.Add("StartFade", &TextPopup::StartFade);
    ops.Add("Fade", &TextPopup::Fade);
    ops.Add("Deactive", &TextPopup::Deactive);
}

}  // namespace game
