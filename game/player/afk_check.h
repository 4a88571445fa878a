#pragma once
// Notices a player who has not touched the screen for a while: the shared
// flag rises afkTimer seconds after the last release and falls at the next
// touch. Menus unplug it, so a player reading a menu is not idle.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/core/scriptable_values.h"

namespace game {

class InputProvider;

class AFKCheck : public engine::Component {
public:
    InputProvider* inputProvider = nullptr;
    // Seconds.
    int afkTimer = 8;
    ScriptableBool* afkBool = nullptr;
    bool isAfking = false;

    void Plug();
    void UnPlug();
    void OnTouch(bool touching);
    void Afk();

    void Started() override;
    void Destroyed() override;
    static void Operations(engine::OperationTable& ops) { ops.Add("Afk", &AFKCheck::Afk); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("inputProvider", inputProvider);
        v.Field("afkTimer", afkTimer);
        v.Field("afkBool", afkBool);
    }

private:
    bool plugged = false;
};

}  // namespace game
