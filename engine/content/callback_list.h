#pragma once
// Calls bound in content: each a target component, an operation name and an
// optional constant argument. Authored as a plain list:
//   "onClick": [{"target": "#door", "operation": "Open", "arg": {"int": 2}}]
// A list may pass a run-time argument (CallbackListOf<T>): an entry without
// its own constant gets the caller's value.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace engine {

struct Callback {
    Ref<Component> target;
    std::string operation;
    OpArg arg;

    void Fields(FieldVisitor& v);
};

class CallbackList {
public:
    CallbackList() = default;

    void Add(Component* target, std::string operation, OpArg arg = {}) {
        calls_.push_back({Ref<Component>(target), std::move(operation), std::move(arg)});
    }
    void Clear() { calls_.clear(); }
    bool Empty() const { return calls_.empty(); }
    size_t Size() const { return calls_.size(); }
    const std::vector<Callback>& Calls() const { return calls_; }
    // What Invoke passes to entries without their own argument.
    const OpParam& Passes() const { return passes_; }

    // Calls each live target in order; destroyed or empty targets are skipped.
    void Invoke() const { Invoke(OpArg{}); }
    // The same, giving `arg` to every entry that has no constant of its own.
    void Invoke(const OpArg& arg) const;

    // Authored as the list itself, not as a record around it. Loading checks
    // that each target has the operation and can take what the list passes.
    void VisitField(FieldVisitor& v, std::string_view name);

protected:
    explicit CallbackList(OpParam passes) : passes_(passes) {}

private:
    std::vector<Callback> calls_;
    OpParam passes_;
};

// A callback list whose callers pass a T (an object class, int, float, bool
// or std::string).
template <class T>
class CallbackListOf : public CallbackList {
public:
    using Param = std::conditional_t<std::is_base_of_v<Object, T>, T*, T>;
    CallbackListOf() : CallbackList(OpParam::Of<T>()) {}
    void Invoke(Param value) const {
        if constexpr (std::is_base_of_v<Object, T>) {
            CallbackList::Invoke(OpArg(static_cast<Object*>(value)));
        } else {
            CallbackList::Invoke(OpArg(value));
        }
    }
};

}  // namespace engine
