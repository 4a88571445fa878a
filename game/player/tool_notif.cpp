#include "game/player/tool_notif.h"

namespace game {

void ToolNotif::Open(DestrcutionType type, float closeDelay) {
    const auto index = static_cast<size_t>(type);
    if (tool_icon && index < icons.size()) tool_icon->sprite = icons[index];
    if (!IsInvoking("Close") && anim) anim->Play();
    CancelInvoke("Close");
    Invoke("Close", closeDelay);
}

void ToolNotif::Close() {
    if (anim) anim->Play("ToolNotif_Close");
}

}  // namespace game
