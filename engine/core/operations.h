#pragma once
// Operations callable by name on a component type. The same table serves
// delayed calls, editor-bound callback lists, buttons and animation events.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;

// The optional constant argument of a call by name.
struct OpArg {
    std::variant<std::monostate, int, float, bool, std::string, Ref<Object>> value;

    OpArg() = default;
    OpArg(int v) : value(v) {}
    OpArg(float v) : value(v) {}
    OpArg(bool v) : value(v) {}
    OpArg(std::string v) : value(std::move(v)) {}
    OpArg(const char* v) : value(std::string(v)) {}
    OpArg(Object* v);

    bool IsNone() const { return value.index() == 0; }
    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    Object* AsObject() const;
};

using Operation = std::function<void(Component&, const OpArg&)>;

class OperationTable {
public:
    template <class C>
    void Add(std::string name, void (C::*fn)()) {
        Put(std::move(name), [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(int)) {
        Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsInt()); });
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(float)) {
        Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsFloat()); });
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(bool)) {
        Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsBool()); });
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(const std::string&)) {
        Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsString()); });
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(std::string)) {
        Put(std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsString()); });
    }
    template <class C, class T>
    requires std::is_base_of_v<Object, T>
    void Add(std::string name, void (C::*fn)(T*)) {
        Put(std::move(name),
            [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(dynamic_cast<T*>(a.AsObject())); });
    }

    const Operation* Find(std::string_view name) const {
        auto it = ops_.find(name);
        return it == ops_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Operation, std::less<>>& All() const { return ops_; }

private:
    void Put(std::string name, Operation op) { ops_[std::move(name)] = std::move(op); }
    std::map<std::string, Operation, std::less<>> ops_;
};

}  // namespace engine
