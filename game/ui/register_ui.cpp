/*
 * Hands each concrete interface component and asset class to the type registry. The panel bases
 * stay out: they have pure virtual methods, so no object of them can be made.
 */
#include "game/ui/register_ui.h"

#include "engine/content/registry.h"
#include "game/ui/panels.h"
#include "game/ui/settings.h"

namespace game {

void RegisterUiTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<StartPanel>();
    TypeRegistry::RegisterComponent<GamePlayPanel>();
    TypeRegistry::RegisterComponent<UpgradePanel>();
    TypeRegistry::RegisterAsset<PanelEvent>();
    TypeRegistry::RegisterComponent<UIPanelEventConnector>();
    TypeRegistry::RegisterComponent<Setting>();
    TypeRegistry::RegisterComponent<SettingBtn>();
    TypeRegistry::RegisterComponent<MuteBtn>();
}

}  // namespace game
