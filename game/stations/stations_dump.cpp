#include "game/stations/stations_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/stations/factory.h"
#include "game/stations/hoarder_truck_fill.h"
#include "game/stations/minable.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"

namespace game {

void DumpTables(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (Table* t : runtime.FindObjectsOfType<Table>(true)) {
        if (!t->IsUnlocked()) continue;
        nlohmann::json seats = nlohmann::json::array();
        for (SitPoint* s : t->Seats()) {
            if (t->IsFree(s))
                seats.push_back("free");
            else if (!s->CurrentCustomer() && s->TrashCount() > 0)
                seats.push_back("trash");
            else
                seats.push_back("taken");
        }
        all.push_back({{"name", t->Name()}, {"seats", seats}});
    }
    dump["tables"] = all;
}

void DumpFactories(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (Factory* f : runtime.FindObjectsOfType<Factory>(true))
        all.push_back({{"name", f->Name()},
                       {"unlocked", f->IsUnlocked()},
                       {"producing", f->isProducing()},
                       {"made", f->Made()}});
    dump["factories"] = all;
}

void DumpMinables(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (Minable* m : runtime.FindObjectsOfType<Minable>())
        all.push_back({{"name", m->Name()}, {"health", m->Health()}, {"state", m->State()}});
    dump["minables"] = all;
}

void DumpTrucks(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (HoarderTruckFill* t : runtime.FindObjectsOfType<HoarderTruckFill>(true))
        all.push_back({{"name", t->Name()}, {"state", t->StateName()}, {"delivered", t->Delivered()}});
    dump["trucks"] = all;
}

}  // namespace game
