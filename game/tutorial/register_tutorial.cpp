#include "game/tutorial/register_tutorial.h"

#include "engine/content/registry.h"
#include "game/tutorial/cash_pick_tutorial.h"
#include "game/tutorial/cook_tutorial.h"
#include "game/tutorial/customer_tutorial.h"
#include "game/tutorial/dispence_trash_tutorial.h"
#include "game/tutorial/drag_tutorial.h"
#include "game/tutorial/hoarder_tutorial.h"
#include "game/tutorial/hunt_tutorial.h"
#include "game/tutorial/multi_hoarder_tutorial.h"
#include "game/tutorial/offscreen_target.h"
#include "game/tutorial/pointer_panel.h"
#include "game/tutorial/reception_tutorial.h"
#include "game/tutorial/shop_button_tutorial.h"
#include "game/tutorial/trash_spawn_block.h"
#include "game/tutorial/tutorial_customer_block.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_panel.h"
#include "game/tutorial/tutorial_step_calls.h"
#include "game/tutorial/ui_target_manager.h"
#include "game/tutorial/ui_targeter.h"
#include "game/tutorial/unlock_area_multi_targeter.h"
#include "game/tutorial/unlock_area_tutorial.h"

namespace game {

void RegisterTutorialTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<UnlockAreaMultiTargeter>();
    TypeRegistry::RegisterComponent<TutorialManager>();
    TypeRegistry::RegisterComponent<TutorialPanel>();
    TypeRegistry::RegisterComponent<TutorialStepCalls>();
    // Steps.
    TypeRegistry::RegisterComponent<Hoarder_Tutorial>();
    TypeRegistry::RegisterComponent<MultiHoarder_Tutorial>();
    TypeRegistry::RegisterComponent<CookTutorial>();
    TypeRegistry::RegisterComponent<CashPickTutorial>();
    TypeRegistry::RegisterComponent<DispenceTrash_Tutorial>();
    TypeRegistry::RegisterComponent<Hunt_Tutorial>();
    TypeRegistry::RegisterComponent<CustomerTutorial>();
    TypeRegistry::RegisterComponent<ReceptionTutorial>();
    TypeRegistry::RegisterComponent<ShopButton_Tutorial>();
    TypeRegistry::RegisterComponent<UnlockAreaTutorial>();
    TypeRegistry::RegisterComponent<TutorialCustomerBlock>();
    TypeRegistry::RegisterComponent<TrashSpawnBlock>();
    // Pointers.
    TypeRegistry::RegisterComponent<UITargeter>();
    TypeRegistry::RegisterComponent<UITargetManager>();
    TypeRegistry::RegisterComponent<PointerPanel>();
    TypeRegistry::RegisterComponent<DragTutorial>();
    TypeRegistry::RegisterComponent<OffscreenTarget>();
}

}  // namespace game
