/*
 * Starts up and tears down the global values and events, and backs the int values with the
 * preference store. Each manager publishes itself, fills its list and only then wakes the entries
 * in InitOrder, because OnAwake of the self-publishing types searches that list through Instance.
 */
#include "game/core/game_resources.h"

#include "engine/prefs/prefs.h"

namespace game {

int IntPrefsResource::LoadValue() {
    return engine::Prefs::GetInt(PrefsKey(), defaultValue);
}
void IntPrefsResource::SaveValue() {
    engine::Prefs::SetInt(PrefsKey(), value());
}

// Reads 0 while no manager or level asset is set, and SetValue then drops the write.
int LevelNumber::Value() {
    GameResourceManager* m = GameResourceManager::Instance;
    return m && m->levelNumber ? m->levelNumber->value() : 0;
}
void LevelNumber::SetValue(int v) {
    GameResourceManager* m = GameResourceManager::Instance;
    if (m && m->levelNumber) m->levelNumber->set_value(v);
}

namespace {
// Stable: equal InitOrder keeps field order.
template <class T>
void SortAndAwake(std::vector<T*>& list) {
    std::stable_sort(list.begin(), list.end(), [](T* a, T* b) { return a->InitOrder() < b->InitOrder(); });
    for (T* e : list) e->OnAwake();
}
}  // namespace

void GameResourceManager::Created() {
    Instance.Set(this);
    dataSources.clear();
    for (GameResource* r : {static_cast<GameResource*>(cash), static_cast<GameResource*>(levelNumber)})
        if (r) dataSources.push_back(r);
    SortAndAwake(dataSources);
}

void GameResourceManager::Destroyed() {
    // Drops the subscribers but keeps the values, which were saved at each assignment.
    for (GameResource* r : dataSources) r->ClearEvents();
    Instance.Release(this);
}

void GameEventsManager::Created() {
    Instance.Set(this);
    gameEvents.clear();
    if (gameStartEvent) gameEvents.push_back(gameStartEvent);
    SortAndAwake(gameEvents);
}

}  // namespace game
