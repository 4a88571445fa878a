#pragma once
// Field tables: every component, data asset and plain record lists its
// fields once in `void Fields(FieldVisitor& v)`. The same list drives content
// loading, template copies (reference remapping), the debug inspector and
// error messages.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class Asset;
class GameObject;
class Component;
struct Colour;
class AnimationCurve;

// Names and values of an enumeration used as a field. Provide it next to the
// enum as `const EnumInfo& EnumInfoOf(MyEnum)` (found by argument lookup).
struct EnumInfo {
    std::vector<std::pair<std::string, int>> members;
    const char* NameOf(int v) const {
        for (auto& [n, x] : members)
            if (x == v) return n.c_str();
        return nullptr;
    }
};

// A type-erased reference field to a scene object, a component or an
// interface of one.
struct RefSlot {
    const char* typeName = "";
    // Assigns the target when it is of the slot's type; false otherwise.
    bool (*assign)(void* ref, Object* target) = nullptr;
    Object* (*get)(const void* ref) = nullptr;
    void* ref = nullptr;
    bool Assign(Object* target) const { return assign(ref, target); }
    Object* Get() const { return get(ref); }
};

// A type-erased pointer field to a data asset or an engine resource.
struct AssetSlot {
    const char* typeName = "";
    bool (*assign)(void* ptr, Asset* target) = nullptr;
    Asset* (*get)(const void* ptr) = nullptr;
    void* ptr = nullptr;
    bool Assign(Asset* target) const { return assign(ptr, target); }
    Asset* Get() const { return get(ptr); }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vector2& v) = 0;
    virtual void Value(std::string_view name, Vector3& v) = 0;
    virtual void Value(std::string_view name, Vector4& v) = 0;
    virtual void Value(std::string_view name, Quaternion& v) = 0;
    virtual void Value(std::string_view name, Colour& v) = 0;
    virtual void Value(std::string_view name, AnimationCurve& v) = 0;
    virtual void Value(std::string_view name, OpArg& v) = 0;
    // Visitors that only follow references may leave integer vectors alone.
    virtual void Value(std::string_view, Vector2Int&) {}
    virtual void Value(std::string_view, Vector3Int&) {}
    virtual void Enum(std::string_view name, int& v, const EnumInfo& info) = 0;
    virtual void ObjectRef(std::string_view name, const RefSlot& slot) = 0;
    virtual void AssetRef(std::string_view name, const AssetSlot& slot) = 0;
    // Lists: BeginList tells the visitor the current size and may change it
    // (a loader sets the authored count); elements follow, then EndList.
    // Returning false skips the elements.
    virtual bool BeginList(std::string_view name, size_t& count) = 0;
    virtual void EndList() = 0;
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;

    // The one entry point that field tables call.
    template <class T>
    void Field(std::string_view name, T& v);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
const char* TypeNameOf();
}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, T& v) {
    if constexpr (std::is_enum_v<T>) {
        const EnumInfo& info = EnumInfoOf(T{});
        int x = static_cast<int>(v);
        Enum(name, x, info);
        v = static_cast<T>(x);
    } else if constexpr (detail::IsVector<T>::value) {
        size_t n = v.size();
        if (BeginList(name, n)) {
            if (n != v.size()) v.resize(n);
            for (size_t i = 0; i < v.size(); ++i) {
                std::string idx = std::to_string(i);
                Field(idx, v[i]);
            }
            EndList();
        }
    } else if constexpr (detail::IsArray<T>::value) {
        size_t n = v.size();
        if (BeginList(name, n)) {
            for (size_t i = 0; i < v.size(); ++i) {
                std::string idx = std::to_string(i);
                Field(idx, v[i]);
            }
            EndList();
        }
    } else if constexpr (detail::IsRef<T>::value) {
        using U = typename detail::IsRef<T>::Target;
        RefSlot slot;
        slot.typeName = detail::TypeNameOf<U>();
        slot.ref = &v;
        slot.assign = [](void* r, Object* target) {
            if (!target) {
                static_cast<Ref<U>*>(r)->reset();
                return true;
            }
            U* typed = dynamic_cast<U*>(target);
            if (!typed) return false;
            *static_cast<Ref<U>*>(r) = Ref<U>(typed);
            return true;
        };
        slot.get = [](const void* r) -> Object* {
            U* p = static_cast<const Ref<U>*>(r)->get();
            if constexpr (std::is_base_of_v<Object, U>) {
                return p;
            } else {
                return dynamic_cast<Object*>(p);
            }
        };
        ObjectRef(name, slot);
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        using U = std::remove_cv_t<std::remove_pointer_t<T>>;
        AssetSlot slot;
        slot.typeName = detail::TypeNameOf<U>();
        slot.ptr = &v;
        slot.assign = [](void* p, Asset* target) {
            if (!target) {
                *static_cast<T*>(p) = nullptr;
                return true;
            }
            U* typed = dynamic_cast<U*>(target);
            if (!typed) return false;
            *static_cast<T*>(p) = typed;
            return true;
        };
        slot.get = [](const void* p) -> Asset* { return const_cast<U*>(*static_cast<const T*>(p)); };
        AssetRef(name, slot);
    } else if constexpr (requires(T & r, FieldVisitor & fv, std::string_view n) { r.VisitField(fv, n); }) {
        // A type with its own authored form (a callback list is written as a plain list).
        v.VisitField(*this, name);
    } else if constexpr (requires(T & r, FieldVisitor & fv) { r.Fields(fv); }) {
        if (BeginRecord(name)) {
            v.Fields(*this);
            EndRecord();
        }
    } else {
        Value(name, v);
    }
}

}  // namespace engine

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace engine::detail {
// The class name without namespaces, for error messages.
std::string ShortTypeName(const std::type_info& t);
template <class T>
const char* TypeNameOf() {
    static const std::string name = ShortTypeName(typeid(T));
    return name.c_str();
}
}  // namespace engine::detail
