#pragma once
// A kind of item: its name, icon, flying model, price and whether it takes
// space in an inventory.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class ItemTransfer;

class ItemType : public engine::Asset {
public:
    // Display name and the suffix of every save key of this type.
    std::string Name;
    // A sprite; when none is authored, one is rendered from the Drop model.
    engine::Asset* Icon = nullptr;
    // The template of one visible, flying item of this type.
    engine::Ref<ItemTransfer> Drop;
    int Price = 0;
    bool TakeSpace = true;

    // The count stored under prefix + Name; true when it is worth restoring.
    bool Load(const std::string& prefix, int& count) const;
    void Save(const std::string& prefix, int count) const;
    void Fields(engine::FieldVisitor& v) override;
    void Loaded() override;

    // Renders the missing icons from each type's Drop model (needs a window).
    static void BakeIcons();
    // Every item type of the game, in a stable order: the runtime's resource
    // store unless this runtime was given another source.
    static std::vector<ItemType*> Catalogue();
    // Where this runtime's catalogue comes from (a test's own list); an empty
    // source goes back to the resource store.
    static void SetCatalogueSource(std::function<std::vector<ItemType*>()> source);
};

}  // namespace game
