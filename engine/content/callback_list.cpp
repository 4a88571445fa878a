#include "engine/content/callback_list.h"

#include <fmt/format.h>

#include "engine/content/json_reader.h"
#include "engine/core/log.h"

namespace engine {

void Callback::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("operation", operation);
    v.Field("arg", arg);
    if (auto* reader = dynamic_cast<content::JsonReader*>(&v)) {
        content::LoadContext& ctx = reader->Context();
        std::string path = content::JoinPath(reader->CurrentPath(), "operation");
        // The element stays put: its list was sized before its elements were read.
        ctx.AfterResolve([this, &ctx, path] {
            Component* c = target.get();
            if (!c) return;  // an empty target does nothing, as in the editor
            if (!c->ClassInfo().operations.Find(operation)) {
                std::string known;
                for (auto& [n, op] : c->ClassInfo().operations.All()) known += (known.empty() ? "" : ", ") + n;
                ctx.Error(path, fmt::format("{} has no operation \"{}\"{}", c->ClassInfo().name, operation,
                                            known.empty() ? " (it has none)" : " (it has " + known + ")"));
            }
        });
    }
}

void CallbackList::Invoke() const {
    // A call may change the list (or destroy its owner): walk a copy.
    std::vector<Callback> calls = calls_;
    for (const Callback& call : calls) {
        Component* c = call.target.get();
        if (!c) continue;
        if (!c->CallOperation(call.operation, call.arg))
            Log::Errorf("callback: {} on '{}' has no operation '{}'", c->ClassInfo().name, c->Name(),
                        call.operation);
    }
}

}  // namespace engine
