#include "game/combat/sd_damagable_col.h"

namespace game {

void SD_DamagableCol::Add(engine::Collider* col, IDamagable* target) {
    if (!col || !target) return;
    auto it = Dict.find(col);
    // An entry left by a destroyed collider or target gives way.
    if (it != Dict.end() && (!it->second.col || !it->second.target)) Remove(col);
    Add(col, DamagableColEntry{engine::Ref<engine::Collider>(col), engine::Ref<IDamagable>(target)});
}

IDamagable* SD_DamagableCol::Find(const engine::Collider* col) const {
    if (!col) return nullptr;
    auto it = Dict.find(col);
    if (it == Dict.end() || it->second.col.get() != col) return nullptr;
    return it->second.target.get();
}

}  // namespace game
