/*
 * Binds names to component methods so that content can call them with one constant argument. Add
 * wraps a method pointer in an Operation that casts the component, reads the OpArg as the
 * parameter type and makes the call; beside it goes an OpParam describing that type. Find gives
 * the callable and ParamOf the description, and OpParam::Takes compares a method's description
 * with that of the value on offer, so a mismatch can be found before the call, which itself
 * converts without complaint.
 */
#pragma once
// Operations callable by name on a component type. The same table serves
// delayed calls, editor-bound callback lists, buttons and animation events.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;

// The optional constant argument of a call by name.
struct OpArg {
    // The empty state must stay first, since IsNone tests for index 0 and a default-built OpArg
    // holds the first alternative.
    std::variant<std::monostate, int, float, bool, std::string, Ref<Object>> value;

    OpArg() = default;
    OpArg(int v) : value(v) {}
    OpArg(float v) : value(v) {}
    OpArg(bool v) : value(v) {}
    OpArg(std::string v) : value(std::move(v)) {}
    // Without this overload a string literal would pick the bool constructor, as pointer to bool
    // is a built-in conversion and wins over building a std::string.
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

// What an operation takes, or what a callback list passes, so that content
// can be checked at load.
struct OpParam {
    enum class Kind { None, Int, Float, Bool, String, Object };
    Kind kind = Kind::None;
    // Objects: the class name, and a null pointer of that class thrown, which
    // a catch by base pointer matches (the only run-time test of "derives from").
    const char* typeName = "";
    void (*throwNull)() = nullptr;
    // Called on the taker's description with the passed one's thrower: true when the thrown
    // pointer converts to the taker's class.
    bool (*catches)(void (*thrower)()) = nullptr;

    template <class T>
    static OpParam Of();
    // Can an operation taking this be given what `passed` describes?
    bool Takes(const OpParam& passed) const {
        // One way only: AsFloat converts a stored int, so 3 suits a float parameter, but a float
        // is refused for an int one.
        if (kind == Kind::Float && passed.kind == Kind::Int) return true;
        if (kind != passed.kind) return false;
        return kind != Kind::Object || catches(passed.throwNull);
    }
    // "nothing", "an int", "a Container", for messages.
    std::string Describe() const {
        switch (kind) {
            case Kind::None:
                return "nothing";
            case Kind::Int:
                return "an int";
            case Kind::Float:
                return "a float";
            case Kind::Bool:
                return "a bool";
            case Kind::String:
                return "a string";
            case Kind::Object:
                return std::string("a ") + typeName;
        }
        return "nothing";
    }
};

namespace detail {
template <class T>
const char* TypeNameOf();
}

template <class T>
OpParam OpParam::Of() {
    OpParam p;
    if constexpr (std::is_same_v<T, void>) {
        p.kind = Kind::None;
    } else if constexpr (std::is_same_v<T, int>) {
        p.kind = Kind::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        p.kind = Kind::Float;
    } else if constexpr (std::is_same_v<T, bool>) {
        p.kind = Kind::Bool;
    } else if constexpr (std::is_same_v<T, std::string>) {
        p.kind = Kind::String;
    } else {
        static_assert(std::is_base_of_v<Object, T>,
                      "operations take int, float, bool, a string or an object");
        p.kind = Kind::Object;
        p.typeName = detail::TypeNameOf<T>();
        // Captureless lambdas turn into plain function pointers, so T survives in them after the
        // template is gone and OpParam itself needs no type parameter.
        p.throwNull = [] { throw static_cast<T*>(nullptr); };
        p.catches = [](void (*thrower)()) {
            try {
                thrower();
            } catch (T*) {
                return true;
            } catch (...) {
            }
            return false;
        };
    }
    return p;
}

class OperationTable {
public:
    // The static_cast in the stored call is unchecked, so an operation must be run on a component
    // that really is a C.
    template <class C>
    void Add(std::string name, void (C::*fn)()) {
        Put(
            std::move(name), [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); },
            OpParam::Of<void>());
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(int)) {
        Put(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsInt()); },
            OpParam::Of<int>());
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(float)) {
        Put(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsFloat()); },
            OpParam::Of<float>());
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(bool)) {
        Put(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsBool()); },
            OpParam::Of<bool>());
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(const std::string&)) {
        Put(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsString()); },
            OpParam::Of<std::string>());
    }
    template <class C>
    void Add(std::string name, void (C::*fn)(std::string)) {
        Put(
            std::move(name), [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(a.AsString()); },
            OpParam::Of<std::string>());
    }
    // The dynamic_cast turns an object of another class, an empty argument or a destroyed object
    // into null, so the method must accept null.
    template <class C, class T>
    requires std::is_base_of_v<Object, T>
    void Add(std::string name, void (C::*fn)(T*)) {
        Put(
            std::move(name),
            [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(dynamic_cast<T*>(a.AsObject())); },
            OpParam::Of<T>());
    }

    const Operation* Find(std::string_view name) const {
        auto it = ops_.find(name);
        return it == ops_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Operation, std::less<>>& All() const { return ops_; }
    // What the operation takes; null when there is no such operation.
    const OpParam* ParamOf(std::string_view name) const {
        auto it = params_.find(name);
        return it == params_.end() ? nullptr : &it->second;
    }

private:
    // Both maps get the same key, so Find and ParamOf agree; a repeated name replaces the earlier
    // entry. The name is copied first and moved last, as it is needed twice.
    void Put(std::string name, Operation op, OpParam param) {
        params_[name] = param;
        ops_[std::move(name)] = std::move(op);
    }
    std::map<std::string, Operation, std::less<>> ops_;
    std::map<std::string, OpParam, std::less<>> params_;
};

}  // namespace engine
