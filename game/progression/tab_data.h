#pragma once
// One tab of the shop: its button, its dot ("not looked at yet") and its page.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace game {

struct TabData {
    engine::Ref<engine::Image> TabButton;
    engine::Ref<engine::Image> TabIcon;
    engine::Ref<engine::GameObject> Notif;
    engine::Ref<engine::GameObject> Panel;
    int Minlevel = 0;

    void Fields(engine::FieldVisitor& v) {
        v.Field("TabButton", TabButton);
        v.Field("TabIcon", TabIcon);
        v.Field("Notif", Notif);
        v.Field("Panel", Panel);
        v.Field("Minlevel", Minlevel);
    }
};

}  // namespace game
