#include "game/customers/register_customers.h"

#include "engine/content/registry.h"
#include "game/customers/behaviour_check_in.h"
#include "game/customers/behaviour_check_out.h"
#include "game/customers/behaviour_check_out_vip.h"
#include "game/customers/behaviour_eat.h"
#include "game/customers/behaviour_get_item.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_data.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_eat.h"
#include "game/customers/customer_guider.h"
#include "game/customers/emoji.h"
#include "game/customers/reception_check_in.h"
#include "game/customers/customer_spawner.h"
#include "game/customers/navigation_movement.h"

namespace game {

void RegisterCustomersTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterAsset<CustomerData>();
    TypeRegistry::RegisterComponent<CustomerGuider>();
    TypeRegistry::RegisterComponent<BehaviourManager>();
    TypeRegistry::RegisterComponent<CustomerSpawner>();
    TypeRegistry::RegisterComponent<Behaviour_Eat>();
    TypeRegistry::RegisterComponent<Behaviour_Sit>();
    TypeRegistry::RegisterComponent<CustomerEat>();
    TypeRegistry::RegisterComponent<Emoji>();
    TypeRegistry::RegisterComponent<Reception>();
    TypeRegistry::RegisterComponent<Reception_CheckIn>();
    TypeRegistry::RegisterComponent<Behaviour_CheckIn>();
    TypeRegistry::RegisterComponent<Behaviour_CheckOut>();
    TypeRegistry::RegisterComponent<Behaviour_CheckOut_VIP>();
    TypeRegistry::RegisterComponent<Behaviour_GetItem>();
    TypeRegistry::RegisterComponent<NavigationMovement>();
}

}  // namespace game
