#include "game/items/item_type.h"

#include "engine/content/resources.h"
#include "engine/core/per_world.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/render/icon_baker.h"
#include "engine/render/renderer.h"
#include "game/items/item_transfer.h"

namespace game {
namespace {
engine::PerWorld<std::function<std::vector<ItemType*>()>> g_catalogueSource;
}  // namespace

bool ItemType::Load(const std::string& prefix, int& count) const {
    std::string key = prefix + Name;
    if (!engine::Prefs::HasKey(key)) {
        count = 0;
        return false;
    }
    count = engine::Prefs::GetInt(key, 0);
    // A stored 0 is worth restoring only for a type that takes no space; a stored 3 is for either
    // kind.
    return count > 0 || !TakeSpace;
}

void ItemType::Save(const std::string& prefix, int count) const {
    // The key is put together on the stack: the autosave writes every
    // inventory's every type each time.
    char key[256];
    if (prefix.size() + Name.size() <= sizeof key) {
        prefix.copy(key, prefix.size());
        Name.copy(key + prefix.size(), Name.size());
        engine::Prefs::SetInt(std::string_view(key, prefix.size() + Name.size()), count);
        return;
    }
    engine::Prefs::SetInt(prefix + Name, count);
}

void ItemType::Fields(engine::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Icon", Icon);
    v.Field("Drop", Drop);
    v.Field("Price", Price);
    v.Field("TakeSpace", TakeSpace);
}

void ItemType::Loaded() {
    // Name is part of the save key, so an unnamed type takes its asset name instead of saving
    // under the bare prefix.
    if (Name.empty()) Name = engine::Asset::Name();
}

void ItemType::BakeIcons() {
    engine::Runtime& rt = engine::Runtime::Get();
    auto* renderer = rt.GetSubsystem<engine::Renderer>();
    if (!renderer || !renderer->Active()) return;  // headless without pictures: keep the placeholders
    auto& baker = rt.Module<engine::IconBaker>();
    for (ItemType* t : Catalogue())
        if (t && !t->Icon && t->Drop) t->Icon = baker.Bake(*t->Drop->gameObject());
}

std::vector<ItemType*> ItemType::Catalogue() {
    const auto& source = g_catalogueSource.get();
    return source ? source() : engine::Resources::LoadAll<ItemType>();
}

void ItemType::SetCatalogueSource(std::function<std::vector<ItemType*>()> source) {
    g_catalogueSource = std::move(source);
}

}  // namespace game
