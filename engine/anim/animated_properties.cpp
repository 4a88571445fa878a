/*
 * Keeps one process-wide table of setters and getters through which an animated float reaches a
 * component. Registrations fill two maps, one keyed by type and property, the other by type alone,
 * and Find tries the exact pair before it falls back to the type-wide entry. There is no locking
 * here.
 */
#include "engine/anim/animated_properties.h"

#include <map>
#include <utility>

#include "engine/core/object.h"

namespace engine {
namespace {
struct AnyEntry {
    std::function<bool(const Component&)> accepts;
    AnimatedProperties::NamedSetter set;
};
struct Registry {
    std::map<std::pair<std::string, std::string>, AnimatedProperty, std::less<>> named;
    std::map<std::string, AnyEntry, std::less<>> any;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void AnimatedProperties::Register(const std::string& componentType, const std::string& property, Setter set,
                                  Getter get) {
    AnimatedProperty p;
    p.accepts = [componentType](const Component& c) { return c.ClassInfo().name == componentType; };
    p.set = std::move(set);
    p.get = std::move(get);
    Add(componentType, property, std::move(p));
}

void AnimatedProperties::RegisterAny(const std::string& componentType,
                                     std::function<bool(const Component&)> accepts, NamedSetter set) {
    // A second registration for the same type replaces the first, as Add does for a type and
    // property pair.
    Reg().any[componentType] = {std::move(accepts), std::move(set)};
}

void AnimatedProperties::Add(const std::string& componentType, const std::string& property,
                             AnimatedProperty p) {
    Reg().named[{componentType, property}] = std::move(p);
}

void AnimatedProperties::Unregister(const std::string& componentType, const std::string& property) {
    Reg().named.erase({componentType, property});
}

bool AnimatedProperties::Find(std::string_view componentType, std::string_view property,
                              AnimatedProperty& out) {
    Registry& r = Reg();
    auto it = r.named.find(std::pair<std::string, std::string>(componentType, property));
    if (it != r.named.end()) {
        out = it->second;
        return true;
    }
    auto any = r.any.find(componentType);
    if (any == r.any.end()) return false;
    out.accepts = any->second.accepts;
    // The property name is copied into the closure because the caller's string_view may not
    // outlive this call.
    out.set = [set = any->second.set, name = std::string(property)](Component& c, float v) {
        set(c, name, v);
    };
    // Clears any getter left in a reused `out`; a type-wide entry has no resting value to offer.
    out.get = {};
    return true;
}

}  // namespace engine
