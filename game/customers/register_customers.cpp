#include "game/customers/register_customers.h"

#include "engine/content/registry.h"
#include "game/customers/customer_guider.h"
#include "game/customers/navigation_movement.h"

namespace game {

void RegisterCustomersTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<CustomerGuider>();
    TypeRegistry::RegisterComponent<NavigationMovement>();
}

}  // namespace game
