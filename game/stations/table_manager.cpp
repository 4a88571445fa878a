#include "game/stations/table_manager.h"

#include <vector>

#include "game/stations/table.h"

namespace game {

void TableManager::Created() {
    std::vector<Table*> tables;
    GetComponentsInChildren(tables, true);
    for (size_t i = 0; i < tables.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        tables[i]->UnlockEvent.Subscribe([this, n] { onTableUnlock(n); }, this);
    }
}

void TableManager::onTableUnlock(int n) {
    if (currentIndex.Get().value >= n) return;
    if (engine::GameObject* top = topSide.get())
        top->transform().SetLocalPosition(transform().Right() * tableLength * float(n));
    currentIndex.Get().value = n;
}

}  // namespace game
