#pragma once
// Component and asset types by the names content files use. Each module
// registers its types from one explicit function (static libraries drop
// self-registering globals).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"

namespace engine {

struct ComponentType {
    std::string name;
    const TypeInfo* info = nullptr;
};

struct AssetType {
    std::string name;
    const std::type_info* type = nullptr;
    std::unique_ptr<Asset> (*create)() = nullptr;
    // A default instance, made on first use, to test what a type derives from.
    const Asset& Probe() const;

private:
    mutable std::unique_ptr<Asset> probe_;
};

class TypeRegistry {
public:
    // Asset types are made with their default constructor also to answer
    // LoadAll<Base>() and to restore defaults on release, so it must have no
    // side effects.
    // Registering the same type under the same name again does nothing; a name
    // taken by another type, or a type under a second name, throws std::logic_error.
    template <class T>
    static void RegisterComponent(std::string name = {}) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        static_assert(std::is_default_constructible_v<T>,
                      "content creates components with their default constructor");
        const TypeInfo& info = TypeInfoFor<T>();
        AddComponent(name.empty() ? info.name : std::move(name), info);
    }
    template <class T>
    static void RegisterAsset(std::string name = {}) {
        static_assert(std::is_base_of_v<Asset, T>, "assets derive from engine::Asset");
        static_assert(std::is_default_constructible_v<T>,
                      "content creates assets with their default constructor");
        AddAsset(name.empty() ? TypeInfoFor<T>().name : std::move(name), typeid(T),
                 []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); });
    }

    static const ComponentType* FindComponent(std::string_view name);
    static const ComponentType* ComponentTypeOf(const TypeInfo& info);
    static const AssetType* FindAsset(std::string_view name);
    static const AssetType* AssetTypeOf(const std::type_info& type);
    // Sorted by name.
    static std::vector<std::string> ComponentNames();
    static std::vector<std::string> AssetNames();

    // Names of the registered asset types that are T or derive from it.
    template <class T>
    static std::vector<std::string> AssetNamesOf() {
        std::vector<std::string> out;
        for (const std::string& n : AssetNames())
            if (dynamic_cast<const T*>(&FindAsset(n)->Probe())) out.push_back(n);
        return out;
    }

private:
    static void AddComponent(std::string name, const TypeInfo& info);
    static void AddAsset(std::string name, const std::type_info& type, std::unique_ptr<Asset> (*create)());
};

}  // namespace engine
