#pragma once
// The small on-screen card of the running step: its icon, what to do and a
// progress bar; a hand shows on it while the player is idle, and a tap on it
// looks at the step's target again.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace engine {
class ClipPlayer;
class Image;
class Text;
}  // namespace engine

namespace game {

class ScriptableBool;
class TutorialManager;

class TutorialPanel : public engine::Component {
public:
    // How long the finished card stays when no closing clip takes it out.
    static constexpr float kFinishedHold = 2.f;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Image> stepIcon;
    engine::Ref<engine::Image> step_FinshedIcon;
    engine::Ref<engine::Image> fillBar;
    engine::Ref<engine::Text> description_txt;
    engine::Ref<engine::Text> description_finished_txt;
    engine::Ref<engine::Text> fillBar_txt;
    ScriptableBool* isAfk = nullptr;
    engine::Ref<engine::GameObject> hand_go;
    // The finished view, shown in place of the running one once a step ends.
    engine::Ref<engine::GameObject> finishedView;
    engine::Ref<engine::GameObject> runningView;

    bool isActive() const { return st.Get().isActive; }
    engine::ClipPlayer* anim() const { return st.Get().anim.get(); }

    void OnAFK(bool afk);
    void OnStepStart();
    void OnStepEnd();
    void OnTutorialProgress();
    void UpdateUI();
    void OnClick();
    void HideContent();

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void OnClipEnd(const std::string& clip);
    void ShowView(bool finished);
    void ListenToManager();

    struct State {
        engine::Ref<engine::ClipPlayer> anim;
        engine::Ref<TutorialManager> manager;
        bool isActive = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
