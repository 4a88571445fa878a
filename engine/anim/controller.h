#pragma once
// Animator controllers: parameters, layers of states with clips, transitions
// between states, and override controllers that swap clips of a base one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/core/asset.h"

namespace engine {

class AnimationClip;
class AnimatorController;
class FieldVisitor;
struct EnumInfo;

// A stable hash of a parameter or state name (32-bit FNV-1a).
int AnimatorHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
const EnumInfo& EnumInfoOf(AnimatorParameterType);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // Bools and triggers: non-zero is true. Ints: rounded.
    float defaultValue = 0.f;

    void Fields(FieldVisitor& v);
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
const EnumInfo& EnumInfoOf(ConditionMode);

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;

    void Fields(FieldVisitor& v);
};

struct AnimatorTransition {
    std::string to;
    // All must hold. Triggers they test are consumed when the transition fires.
    std::vector<AnimatorCondition> conditions;
    // Waits until the state's normalised time reaches `exitTime`. Below 1 on
    // a looping state it is checked once per loop.
    bool hasExitTime = false;
    float exitTime = 1.f;
    // Cross-fade in seconds; 0 switches at once.
    float duration = 0.f;
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;

    void Fields(FieldVisitor& v);

    AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If,
                             float threshold = 0.f);
    AnimatorTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& Blend(float seconds) {
        duration = seconds;
        return *this;
    }
};

// A behaviour named by registered type, with its authored fields held in a
// prototype that each animator copies.
struct StateBehaviourSpec {
    std::string type;
    std::shared_ptr<StateMachineBehaviour> prototype;
    StateBehaviours::Clone clone;
    std::string prototypeType;  // the type the prototype was made for
    StateBehaviours::Assign assign;

    // "class" first, then the behaviour's own fields in the same record.
    void Fields(FieldVisitor& v);
};

enum class StateLoop { FromClip, Loop, Once };
const EnumInfo& EnumInfoOf(StateLoop);

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;
    float speed = 1.f;
    StateLoop loop = StateLoop::FromClip;
    std::vector<StateBehaviourSpec> behaviours;
    std::vector<AnimatorTransition> transitions;

    void Fields(FieldVisitor& v);

    AnimatorTransition& AddTransition(std::string to);
    // The prototype whose fields every animator's copy starts from.
    template <class T>
    T& AddBehaviour(std::string typeName = {}) {
        auto proto = std::make_shared<T>();
        T& ref = *proto;
        StateBehaviours::Entry e = StateBehaviours::MakeEntry<T>();
        behaviours.push_back({typeName, std::move(proto), e.clone, typeName, e.assign});
        return ref;
    }
    // By registered type name; null (and nothing added) when unknown.
    StateMachineBehaviour* AddBehaviour(const std::string& typeName);
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.f;
    // Empty: the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;
    // Checked before the current state's own transitions.
    std::vector<AnimatorTransition> anyStateTransitions;

    void Fields(FieldVisitor& v);

    // Builders. Returned references last until the next change of the list.
    AnimatorState& AddState(std::string stateName, AnimationClip* clip = nullptr, float speed = 1.f);
    AnimatorTransition& AddTransition(const std::string& from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    AnimatorState* FindState(std::string_view stateName);
};

// What an animator runs, resolved to indices once per change of the controller.
struct CompiledController {
    struct Condition {
        int parameter = -1;  // -1: unknown, never holds
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.f;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.f;
        float duration = 0.f;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        int hash = 0;
        AnimationClip* clip = nullptr;
        float speed = 1.f;
        StateLoop loop = StateLoop::FromClip;
        std::vector<StateBehaviourSpec> behaviours;
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        float weight = 1.f;
        int defaultState = -1;
        std::vector<State> states;
        std::vector<Transition> anyState;
        std::unordered_map<int, int> stateByHash;
    };
    std::vector<AnimatorParameter> parameters;
    std::unordered_map<int, int> parameterByHash;
    std::vector<Layer> layers;
};

// What an animator's controller field holds: a controller or an override.
class RuntimeAnimatorController : public Asset {
public:
    virtual const AnimatorController* BaseController() const = 0;
    virtual AnimationClip* ResolveClip(AnimationClip* clip) const { return clip; }
    // Changes whenever the controller (or its base) changes.
    virtual uint64_t Version() const = 0;
};

class AnimatorController : public RuntimeAnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    void Fields(FieldVisitor& v) override;
    void Loaded() override { Changed(); }

    const AnimatorController* BaseController() const override { return this; }
    uint64_t Version() const override { return version_; }
    // Call after editing the public lists directly; builders do it themselves.
    void Changed() { ++version_; }

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
    // The first layer gets weight 1 whatever is asked: it is the base pose.
    AnimatorLayer& AddLayer(std::string name, float weight = 1.f);
    AnimatorLayer& Layer(size_t index);

    // Built on first use after each change; problems are logged once then.
    std::shared_ptr<const CompiledController> Compile() const;

private:
    uint64_t version_ = 1;
    mutable uint64_t compiledVersion_ = 0;
    mutable std::shared_ptr<const CompiledController> compiled_;
};

struct ClipOverride {
    AnimationClip* original = nullptr;
    AnimationClip* replacement = nullptr;

    void Fields(FieldVisitor& v);
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    AnimatorController* controller = nullptr;
    std::vector<ClipOverride> overrides;

    void Fields(FieldVisitor& v) override;
    void Loaded() override { ++version_; }

    const AnimatorController* BaseController() const override { return controller; }
    AnimationClip* ResolveClip(AnimationClip* clip) const override;
    uint64_t Version() const override {
        return version_ * 1000003u + (controller ? controller->Version() : 0);
    }

    AnimatorOverrideController& Override(AnimationClip* original, AnimationClip* replacement);
    // By the name of a clip the base controller uses; false when none has it.
    bool Override(std::string_view originalName, AnimationClip* replacement);

private:
    uint64_t version_ = 1;
};

}  // namespace engine
