#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/render/icon_baker.h"
#include "game/audio/audio_dump.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_dump.h"
#include "game/combat/animals_dump.h"
#include "game/customers/customers_dump.h"
#include "game/economy/economy_dump.h"
#include "game/items/item_type.h"
#include "game/items/items_dump.h"
#include "game/notifications/notifications_dump.h"
#include "game/player/player_dump.h"
#include "game/presentation/presentation_dump.h"
#include "game/tutorial/tutorial_dump.h"
#include "game/progression/progression_dump.h"
#include "game/register.h"
#include "game/stations/stations_dump.h"
#include "game/ui/ui_dump.h"
#include "game/workers/workers_dump.h"

namespace game {

void WindowReady(engine::Runtime& runtime) {
    // Drawn icons are kept with the saves: the next start copies them back.
    if (!runtime.DataDir().empty())
        runtime.Module<engine::IconBaker>().SetCacheDir(runtime.DataDir() / "icons");
    ItemType::BakeIcons();
}

void StartAutoplay(engine::Runtime& runtime, int standStillAfterHires) {
    Autoplay& bot = Autoplay::Start(runtime);
    if (standStillAfterHires > 0) bot.StandStillAfterHires(standStillAfterHires);
}

void DumpState(engine::Runtime& runtime, nlohmann::json& dump) {
    DumpPlayer(runtime, dump);
    DumpTools(runtime, dump);
    DumpPanels(runtime, dump);
    DumpInventories(runtime, dump);
    DumpCarried(runtime, dump);
    DumpStockpiles(runtime, dump);
    DumpMoney(runtime, dump);
    DumpCashStacks(runtime, dump);
    DumpShop(runtime, dump);
    DumpAreas(runtime, dump);
    DumpCustomers(runtime, dump);
    DumpTables(runtime, dump);
    DumpFactories(runtime, dump);
    DumpMinables(runtime, dump);
    DumpTrucks(runtime, dump);
    DumpAnimals(runtime, dump);
    DumpCamera(runtime, dump);
    DumpTutorial(runtime, dump);
    DumpPresentation(runtime, dump);
    DumpHaptics(runtime, dump);
    DumpNotifications(runtime, dump);
    DumpWorkers(runtime, dump);
    DumpAutoplay(runtime, dump);
}

}  // namespace game
