#pragma once
// Component properties that clips can animate, by "ComponentType.property".
// Other modules register theirs (UI: "CanvasGroup.alpha", "Image.fillAmount";
// render: material parameters) at start-up.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

struct AnimatedProperty {
    // Which component on the target object carries the property.
    std::function<bool(const Component&)> accepts;
    std::function<void(Component&, float)> set;
    // Optional: the value to fall back to while no clip animates it.
    std::function<float(const Component&)> get;
};

class AnimatedProperties {
public:
    using Setter = std::function<void(Component&, float)>;
    using Getter = std::function<float(const Component&)>;
    // Matches components whose registered type name is `componentType`.
    static void Register(const std::string& componentType, const std::string& property, Setter set,
                         Getter get = {});
    // Matches any component of class T (or derived from it).
    template <class T>
    static void Register(const std::string& componentType, const std::string& property,
                         std::function<void(T&, float)> set, std::function<float(const T&)> get = {}) {
        AnimatedProperty p;
        p.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        p.set = [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); };
        if (get) p.get = [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); };
        Add(componentType, property, std::move(p));
    }
    // Every property name of a type at once, e.g. "Material._Fill" for any
    // material parameter; named registrations win over this.
    using NamedSetter = std::function<void(Component&, std::string_view property, float)>;
    static void RegisterAny(const std::string& componentType, std::function<bool(const Component&)> accepts,
                            NamedSetter set);
    static void Add(const std::string& componentType, const std::string& property, AnimatedProperty p);
    static void Unregister(const std::string& componentType, const std::string& property);

    // The property for "Type.property", or false when nothing is registered.
    static bool Find(std::string_view componentType, std::string_view property, AnimatedProperty& out);
};

}  // namespace engine
