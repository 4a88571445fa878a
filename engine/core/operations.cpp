/*
 * Reads the constant held by an OpArg as the type a callee wants, converting between some number
 * kinds. A kind that a reader does not handle gives zero, false, an empty string or null, not an
 * error.
 */
#include "engine/core/operations.h"

#include "engine/core/object.h"

namespace engine {

OpArg::OpArg(Object* v) : value(Ref<Object>(v)) {}

int OpArg::AsInt() const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    // Truncates toward zero: 2.9 becomes 2.
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return 0;
}
float OpArg::AsFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return 0.f;
}
bool OpArg::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<int>(&value)) return *i != 0;
    return false;
}
std::string OpArg::AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}
Object* OpArg::AsObject() const {
    if (auto* r = std::get_if<Ref<Object>>(&value)) return r->get();
    return nullptr;
}

}  // namespace engine
