#pragma once
// The settings menu (vibration and sound switches, persisted), the button
// that toggles a settings sub-panel and the mute button.
#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace game {

class Setting : public engine::Component {
public:
    static constexpr const char* vibrationKey = "Vibrate";
    static constexpr const char* soundKey = "Sound";
    static constexpr const char* kOpenClip = "Setting_Open";
    static constexpr const char* kCloseClip = "Setting_Close";

    engine::Ref<engine::Image> vibrationIcon;
    engine::Ref<engine::Image> soundIcon;
    engine::Sprite* vibrateOff = nullptr;
    engine::Sprite* vibrateOn = nullptr;
    engine::Sprite* soundOff = nullptr;
    engine::Sprite* soundOn = nullptr;
    engine::Ref<engine::ClipPlayer> anim;
    bool isOpen = false;

    static inline engine::PerWorld<bool> isVibrationOn{true};
    static inline engine::PerWorld<bool> isSoundOn{true};

    void Created() override;
    // Bound to buttons.
    void OnGearClick();
    void OnVibrateClick();
    void OnSoundClick();

    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void UpdateIcons();
};

// Toggles a sub-panel; hidden once everything is created.
class SettingBtn : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;

    void Started() override;
    void OnClick();

    void Fields(engine::FieldVisitor& v) override { v.Field("content", content); }
    static void Operations(engine::OperationTable& ops) { ops.Add("OnClick", &SettingBtn::OnClick); }
};

// Flips the persisted mute switch and shows its state.
class MuteBtn : public engine::Component {
public:
    engine::Ref<engine::Image> muteImage;
    engine::Sprite* muteSprite = nullptr;
    engine::Sprite* unMuteSprite = nullptr;

    void Started() override;
    void OnClick();

    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops) { ops.Add("OnClick", &MuteBtn::OnClick); }

private:
    void UpdateImage();
};

}  // namespace game
