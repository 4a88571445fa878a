#include "game/player/tool_unlock.h"

#include "engine/prefs/prefs.h"
#include "game/player/player_tool_manager.h"

namespace game {

bool ToolUnlock::isUnlocked() const {
    return PlayerToolManager::UnlockedTool(type);
}

void ToolUnlock::Unlock() {
    // Taken once: a second touch of the zone while it glows away gives nothing.
    if (isUnlocked()) return;
    if (PlayerToolManager* m = PlayerToolManager::Instance) {
        m->CollectTool(type);
    } else {
        // No player to hold it yet: the ownership is still kept.
        engine::Prefs::SetInt(PlayerToolManager::KeyOf(type), 1);
    }
    if (anim) anim->Play("toolUnlock_Get");
    Invoke("Deactive", kHideDelay);
    CapturedItem::Unlock();
}

}  // namespace game
