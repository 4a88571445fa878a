#pragma once
// The shop: a menu of tabs with upgrade buttons. It starts every button at
// creation, keeps the HUD's badge saying whether anything is affordable, and
// animates itself open and closed.
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "game/progression/shop_button.h"
#include "game/progression/tab_data.h"
#include "game/ui/panels.h"

namespace game {

class ShoppingPanel : public GameUIPanelSingletone<ShoppingPanel> {
public:
    engine::Sprite* TabSelectImg = nullptr;
    engine::Sprite* TabDeselectImg = nullptr;
    std::vector<TabData> Tabs;
    std::vector<engine::Ref<ShopButton>> AllButtons;
    engine::Ref<engine::GameObject> Notif_icon;
    engine::Ref<engine::ClipPlayer> Anim;
    int PreSelect = 0;

    void OnShow() override;
    void OnHide() override {}

    // Plays the closing clip; the panel hides when it ends.
    void CloseBtn();
    void Open_btn() { Show(); }
    void SelectTab(int index);
    void CheckCanBuy();
    void ReapplyButtonInfo();
    // Whether some button can be bought for cash now, and one of them drawn at random.
    std::pair<bool, int> HasBuyable() const;

    void Created() override;
    void Started() override;
    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

    static constexpr const char* kOpenClip = "ShopPanel_open";
    static constexpr const char* kCloseClip = "ShopPanel_close";

private:
    void ClipEnded(const std::string& name);
};

}  // namespace game
