#pragma once
// The animator: runs a controller's state machine on its object, blends the
// states' clips onto the object's children, fires clip events and tells the
// states' behaviours what happens.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/bindings.h"
#include "engine/anim/controller.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/runtime_only.h"

namespace engine {

class Animator : public AnimatedComponent {
public:
    RuntimeAnimatorController* controller = nullptr;
    // Multiplies every state's playback; 0 freezes the animator.
    float speed = 1.f;

    Animator() = default;
    explicit Animator(RuntimeAnimatorController* c) : controller(c) {}
    ~Animator() override;

    void Fields(FieldVisitor& v) override;
    // Parameters and states go back to the controller's defaults, as when
    // the object was new.
    void Created() override;
    void Disabled() override;
    void Animate(float dt) override;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    RuntimeAnimatorController* Controller() const { return controller; }
    // Starts the new controller from its defaults.
    void SetController(RuntimeAnimatorController* c);

    // Parameters by name or by StringToHash(name). Unknown names and type
    // mismatches are logged once and ignored (getters return 0 / false).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name);
    float GetFloat(int hash);
    void SetInt(std::string_view name, int value);
    void SetInt(int hash, int value);
    int GetInt(std::string_view name);
    int GetInt(int hash);
    // Bools and triggers.
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name);
    bool GetBool(int hash);
    // Set until a transition that tests it fires (or it is reset).
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool HasParameter(std::string_view name);

    int LayerCount();
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view name);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    // Jumps to a state at once (no blend), from `normalizedTime` of it. Layer
    // -1: the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.f);
    bool HasState(int layer, int stateHash);

    // During a transition the current state is the one being left.
    StateInfo GetCurrentStateInfo(int layer);
    StateInfo GetNextStateInfo(int layer);
    bool IsInTransition(int layer);

    // This animator's own instance of a state behaviour type, if any state has one.
    template <class T>
    T* GetBehaviour() {
        if (!EnsureLive()) return nullptr;
        for (auto& l : live_->layers)
            for (auto& s : l.states)
                for (auto& b : s.behaviours)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // Looks the curve targets up again (after the object tree changed).
    void Rebind();

private:
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0.f;
        int i = 0;
    };
    struct StateSlot {
        AnimationClip* clip = nullptr;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };
    struct LayerLive {
        int current = -1;
        double time = 0;  // seconds of clip time since the state began
        bool entered = false;
        bool fresh = true;  // the state's start time has not been played yet
        int next = -1;
        double nextTime = 0;
        bool nextFresh = true;
        float elapsed = 0.f, duration = 0.f;
        float weight = 1.f;
        uint64_t serial = 0;  // bumped by Play, so callbacks that jump stop the step
        std::vector<std::pair<int, double>> pendingExit;  // state, its time
        std::vector<StateSlot> states;
    };
    struct Live {
        std::shared_ptr<const CompiledController> compiled;
        const RuntimeAnimatorController* source = nullptr;
        uint64_t version = 0;
        std::vector<Param> params;
        std::vector<LayerLive> layers;
    };
    struct EventHit {
        const ClipEvent* event;
    };

    bool EnsureLive();
    void BuildLive();
    // Puts the kept state back to how a fresh one starts; false when it cannot be reused.
    bool ResetSpare();
    static Param StartValue(const AnimatorParameter& p);
    const std::string& Who();
    Param* FindParam(int hash, std::string_view name, bool numeric, AnimatorParameterType type);
    LayerLive* LayerAt(int layer);
    const CompiledController::State& StateAt(int layer, int state) const;
    double StateLength(int layer, int state) const;
    bool StateLoops(int layer, int state) const;
    StateInfo MakeInfo(int layer, int state, double time) const;
    void PlayIn(int layer, int state, float normalizedTime);

    void StepLayer(int layer, float dt, bool collectEvents);
    void Enter(int layer, int state, double time);
    void Exit(int layer, int state, double time);
    void UpdateBehaviours(int layer, int state, double time);
    const CompiledController::Transition* FindTransition(int layer, double prevTime, double time, bool fresh);
    bool ConditionsHold(const CompiledController::Transition& t) const;
    void Consume(const CompiledController::Transition& t);
    void Evaluate();

    // A copy takes the authored fields and starts afresh.
    RuntimeOnly<std::unique_ptr<Live>> live_;
    // A disabled animator's state, kept to be reset in place when it comes back
    // (pooled characters come and go all the time).
    RuntimeOnly<std::unique_ptr<Live>> spare_;
    RuntimeOnly<ClipBindings> bindings_;
    RuntimeOnly<OnceLog> log_;
    RuntimeOnly<std::string> who_;
    RuntimeOnly<std::vector<const ClipEvent*>> events_;
    RuntimeOnly<std::vector<float>> scratchA_, scratchB_;
    RuntimeOnly<std::vector<uint8_t>> mask_;
    RuntimeOnly<bool> updating_;
    RuntimeOnly<bool> resetPending_;
    RuntimeOnly<bool> controllerPending_;
    RuntimeOnly<bool> rebindPending_;
    RuntimeOnly<RuntimeAnimatorController*> pendingController_;
};

}  // namespace engine
