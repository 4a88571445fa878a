#include "game/stations/register_stations.h"

#include "engine/content/registry.h"
#include "game/stations/factory.h"
#include "game/stations/hoarder_truck_fill.h"
#include "game/stations/minable.h"
#include "game/stations/patrol.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/stations/table_manager.h"
#include "game/stations/tank_calculator_cube.h"
#include "game/stations/tank_calculator_cylinder.h"
#include "game/stations/trash_can.h"
#include "game/stations/washing_machine.h"

namespace game {

void RegisterStationsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<Factory>();
    TypeRegistry::RegisterComponent<Table>();
    TypeRegistry::RegisterComponent<SitPoint>();
    TypeRegistry::RegisterComponent<TableManager>();
    TypeRegistry::RegisterComponent<TrashCan>();
    TypeRegistry::RegisterComponent<Minable>();
    TypeRegistry::RegisterComponent<HoarderTruckFill>();
    TypeRegistry::RegisterComponent<WashingMachine>();
    TypeRegistry::RegisterComponent<TankCalculator_Cube>();
    TypeRegistry::RegisterComponent<TankCalculator_Cylinder>();
    TypeRegistry::RegisterComponent<Patrol>();
}

}  // namespace game
