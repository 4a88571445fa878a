/*
 * Keeps two process-wide tables, one for component types and one for asset types, each keyed by
 * the name used in content files. Registration refuses a second type under a name and a second
 * name for a type, so lookups by name and by type agree. Nothing is removed, so the pointers
 * handed out stay valid until the tables are destroyed at exit.
 */
#include "engine/content/registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace engine {
namespace {
struct Tables {
    std::map<std::string, ComponentType, std::less<>> components;
    std::map<std::string, std::unique_ptr<AssetType>, std::less<>> assets;
};
// A function-local static is built on the first call, so registration works whatever the order in
// which globals are initialised.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

// The instance is kept after the first call, so AssetNamesOf can test a type with dynamic_cast
// repeatedly without constructing it again.
const Asset& AssetType::Probe() const {
    if (!probe_) probe_ = create();
    return *probe_;
}

void TypeRegistry::AddComponent(std::string name, const TypeInfo& info) {
    auto& table = T().components;
    auto it = table.find(name);
    if (it != table.end()) {
        if (it->second.info == &info) return;
        throw std::logic_error(
            fmt::format("component type name '{}' is already taken by {}", name, it->second.info->name));
    }
    // The name is free here; this scan catches the same type arriving under another name.
    if (const ComponentType* other = ComponentTypeOf(info))
        throw std::logic_error(
            fmt::format("component type {} is already registered as '{}'", info.name, other->name));
    table.emplace(name, ComponentType{name, &info});
}

void TypeRegistry::AddAsset(std::string name, const std::type_info& type,
                            std::unique_ptr<Asset> (*create)()) {
    auto& table = T().assets;
    auto it = table.find(name);
    if (it != table.end()) {
        // Compared by value, since one type can have several type_info objects at different
        // addresses. Component types are compared by the address of their TypeInfo instead.
        if (*it->second->type == type) return;
        throw std::logic_error(fmt::format("asset type name '{}' is already taken", name));
    }
    if (const AssetType* other = AssetTypeOf(type))
        throw std::logic_error(fmt::format("asset type is already registered as '{}'", other->name));
    auto entry = std::make_unique<AssetType>();
    entry->name = name;
    entry->type = &type;
    entry->create = create;
    table.emplace(name, std::move(entry));
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
    auto& table = T().components;
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const ComponentType* TypeRegistry::ComponentTypeOf(const TypeInfo& info) {
    for (auto& [n, c] : T().components)
        if (c.info == &info) return &c;
    return nullptr;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) {
    auto& table = T().assets;
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

const AssetType* TypeRegistry::AssetTypeOf(const std::type_info& type) {
    for (auto& [n, a] : T().assets)
        if (*a->type == type) return a.get();
    return nullptr;
}

std::vector<std::string> TypeRegistry::ComponentNames() {
    std::vector<std::string> out;
    for (auto& [n, c] : T().components) out.push_back(n);
    return out;
}

std::vector<std::string> TypeRegistry::AssetNames() {
    std::vector<std::string> out;
    for (auto& [n, a] : T().assets) out.push_back(n);
    return out;
}

}  // namespace engine
