#include "engine/content/callback_list.h"

#include <deque>

#include <fmt/format.h>

#include "engine/content/json_reader.h"
#include "engine/core/log.h"

namespace engine {

void Callback::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("operation", operation);
    v.Field("arg", arg);
}

void CallbackList::VisitField(FieldVisitor& v, std::string_view name) {
    v.Field(name, calls_);
    auto* reader = dynamic_cast<content::JsonReader*>(&v);
    if (!reader) return;
    content::LoadContext& ctx = reader->Context();
    std::string listPath = content::JoinPath(reader->CurrentPath(), name);
    // The list stays put: its owner was made before its fields were read.
    for (size_t i = 0; i < calls_.size(); ++i) {
        std::string path = content::JoinPath(content::JoinPath(listPath, std::to_string(i)), "operation");
        ctx.AfterResolve([this, i, &ctx, path] {
            const Callback& call = calls_[i];
            Component* c = call.target.get();
            if (!c) return;  // an empty target does nothing, as in the editor
            const OperationTable& ops = c->ClassInfo().operations;
            const OpParam* param = ops.ParamOf(call.operation);
            if (!param) {
                std::string known;
                for (auto& [n, op] : ops.All()) known += (known.empty() ? "" : ", ") + n;
                ctx.Error(path,
                          fmt::format("{} has no operation \"{}\"{}", c->ClassInfo().name, call.operation,
                                      known.empty() ? " (it has none)" : " (it has " + known + ")"));
                return;
            }
            // Only entries that take the caller's value need it to fit.
            if (!call.arg.IsNone() || passes_.kind == OpParam::Kind::None ||
                param->kind == OpParam::Kind::None)
                return;
            if (!param->Takes(passes_))
                ctx.Error(
                    path,
                    fmt::format("{}.{} takes {}, but this list passes {} (give a constant \"arg\")",
                                c->ClassInfo().name, call.operation, param->Describe(), passes_.Describe()));
        });
    }
}

void CallbackList::Invoke(const OpArg& arg) const {
    // A call may change the list (or destroy its owner): walk a copy. The
    // copies are kept per nesting depth (a deque: growing it keeps the outer
    // raises' copies in place), so a warm raise allocates nothing.
    thread_local std::deque<std::vector<Callback>> copies;
    thread_local size_t depth = 0;
    if (copies.size() <= depth) copies.resize(depth + 1);
    std::vector<Callback>& calls = copies[depth];
    calls = calls_;
    struct Nest {
        std::vector<Callback>& calls;
        Nest(std::vector<Callback>& c) : calls(c) { ++depth; }
        // Handles must not outlive the raise.
        ~Nest() {
            --depth;
            for (Callback& c : calls) c.target = {};
        }
    } nest(calls);
    for (const Callback& call : calls) {
        Component* c = call.target.get();
        if (!c) continue;
        if (!c->CallOperation(call.operation, call.arg.IsNone() ? arg : call.arg))
            Log::Errorf("callback: {} on '{}' has no operation '{}'", c->ClassInfo().name, c->Name(),
                        call.operation);
    }
}

}  // namespace engine
