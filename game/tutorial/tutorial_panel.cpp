#include "game/tutorial/tutorial_panel.h"

#include "engine/anim/clip_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/scriptable_values.h"
#include "game/tutorial/tutorial_manager.h"

namespace game {

void TutorialPanel::Created() {
    State& s = st;
    if (engine::GameObject* c = content.get()) {
        s.anim = engine::Ref<engine::ClipPlayer>(c->GetComponent<engine::ClipPlayer>());
        c->SetActive(false);
    }
    if (engine::ClipPlayer* a = s.anim.get()) a->OnClipEnd.Add(this, &TutorialPanel::OnClipEnd);
    ListenToManager();
    if (isAfk) isAfk->ValueChangeEvent.Add(this, &TutorialPanel::OnAFK);
}

// A manager made after the panel in the scene is there by the first frame.
void TutorialPanel::Started() { ListenToManager(); }

void TutorialPanel::ListenToManager() {
    State& s = st;
    TutorialManager* m = TutorialManager::Instance;
    if (!m || s.manager.get() == m) return;
    s.manager = engine::Ref<TutorialManager>(m);
    m->StepEndEvent.Add(this, &TutorialPanel::OnStepEnd);
    m->StepStartEvent.Add(this, &TutorialPanel::OnStepStart);
    m->StepProgressEvent.Add(this, &TutorialPanel::OnTutorialProgress);
}

void TutorialPanel::Destroyed() {
    if (isAfk) isAfk->ValueChangeEvent.Remove(this, &TutorialPanel::OnAFK);
}

void TutorialPanel::OnAFK(bool afk) {
    if (engine::GameObject* h = hand_go.get()) h->SetActive(afk);
}

void TutorialPanel::ShowView(bool finished) {
    if (engine::GameObject* g = runningView.get()) g->SetActive(!finished);
    if (engine::GameObject* g = finishedView.get()) g->SetActive(finished);
}

void TutorialPanel::OnStepStart() {
    TutorialManager* m = TutorialManager::Instance;
    if (!m || !m->StepHasUI()) return;
    st.Get().isActive = true;
    CancelInvoke("HideContent");
    ShowView(false);
    if (engine::GameObject* c = content.get()) c->SetActive(true);
    if (engine::ClipPlayer* a = anim()) a->PlayQueued("TutPanel_Open");
    if (engine::Image* i = stepIcon.get()) i->SetSprite(m->StepIcon());
    if (engine::Text* t = description_txt.get()) t->SetText(m->StepDesc());
    UpdateUI();
}

void TutorialPanel::UpdateUI() {
    TutorialManager* m = TutorialManager::Instance;
    if (!m) return;
    const auto [c, r] = m->GetCurrentStepProgress();
    if (engine::Text* t = fillBar_txt.get()) t->SetText(std::to_string(c) + "/" + std::to_string(r));
    // A step without a count shows an empty bar rather than dividing by zero.
    if (engine::Image* f = fillBar.get()) f->SetFillAmount(r > 0 ? static_cast<float>(c) / static_cast<float>(r) : 0.f);
}

void TutorialPanel::OnTutorialProgress() {
    if (!isActive()) return;
    if (engine::ClipPlayer* a = anim(); a && !a->IsPlaying()) a->Play("TutPanel_Progress");
    UpdateUI();
}

void TutorialPanel::OnStepEnd() {
    if (!isActive()) return;
    TutorialManager* m = TutorialManager::Instance;
    if (m) {
        if (engine::Image* i = step_FinshedIcon.get()) i->SetSprite(m->StepIcon());
        if (engine::Text* t = description_finished_txt.get()) t->SetText(m->StepDesc());
    }
    st.Get().isActive = false;
    ShowView(true);
    engine::ClipPlayer* a = anim();
    // Without its closing clip the card would stay up for good.
    if (!a || !a->Play("TutPanel_Complete")) Invoke("HideContent", kFinishedHold);
}

void TutorialPanel::OnClipEnd(const std::string& clip) {
    if (clip == "TutPanel_Complete" && !isActive()) HideContent();
}

void TutorialPanel::HideContent() {
    if (isActive()) return;
    if (engine::GameObject* c = content.get()) c->SetActive(false);
}

void TutorialPanel::OnClick() {
    if (engine::GameObject* h = hand_go.get()) h->SetActive(false);
    if (TutorialManager* m = TutorialManager::Instance) m->FocusOnTarget();
}

void TutorialPanel::Fields(engine::FieldVisitor& v) {
    v.Field("content", content);
    v.Field("stepIcon", stepIcon);
    v.Field("step_FinshedIcon", step_FinshedIcon);
    v.Field("fillBar", fillBar);
    v.Field("description_txt", description_txt);
    v.Field("description_finished_txt", description_finished_txt);
    v.Field("fillBar_txt", fillBar_txt);
    v.Field("isAfk", isAfk);
    v.Field("hand_go", hand_go);
    v.Field("finishedView", finishedView);
    v.Field("runningView", runningView);
}

void TutorialPanel::Operations(engine::OperationTable& ops) {
    ops.Add("OnClick", &TutorialPanel::OnClick);
    ops.Add("HideContent", &TutorialPanel::HideContent);
}

}  // namespace game
