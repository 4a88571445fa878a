#pragma once
// Calls bound in content: each a target component, an operation name and an
// optional constant argument. Authored as a plain list:
//   "onClick": [{"target": "#door", "operation": "Open", "arg": {"int": 2}}]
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

    // Loading also checks that the target's type has the operation.
    void Fields(FieldVisitor& v);
};

class CallbackList {
public:
    void Add(Component* target, std::string operation, OpArg arg = {}) {
        calls_.push_back({Ref<Component>(target), std::move(operation), std::move(arg)});
    }
    void Clear() { calls_.clear(); }
    bool Empty() const { return calls_.empty(); }
    size_t Size() const { return calls_.size(); }
    const std::vector<Callback>& Calls() const { return calls_; }

    // Calls each live target in order; destroyed or empty targets are skipped.
    void Invoke() const;

    // Authored as the list itself, not as a record around it.
    void VisitField(FieldVisitor& v, std::string_view name) { v.Field(name, calls_); }

private:
    std::vector<Callback> calls_;
};

}  // namespace engine
