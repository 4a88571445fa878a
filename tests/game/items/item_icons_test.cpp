#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/render/icon_baker.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/register.h"
#include "tests/engine/render/gl_fixture.h"

namespace game {
namespace {

// With a window (offscreen here) the game draws each item type's icon from its Drop model.
class ItemIcons : public engine::test::GlScene {
protected:
    ItemIcons() {
        burger.Name = "Burger";
        money.Name = "Money";
        gem.Name = "Gem";
        ItemType::SetCatalogueSource([this] { return std::vector<ItemType*>{&burger, &money, &gem}; });
    }

    engine::Ref<ItemTransfer> Drop(const char* name, engine::Colour colour) {
        engine::GameObject* g = h->Rt().CreateObjectIn(h->Rt().TemplateScene(), name);
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
        r->colour = colour;
        return engine::Ref<ItemTransfer>(g->AddComponent<ItemTransfer>());
    }

    ItemType burger, money, gem;
};

TEST_F(ItemIcons, WindowReadyDrawsTheMissingIconsAndKeepsAuthoredOnes) {
    burger.Drop = Drop("Drop_Burger", engine::Colour::Red());
    money.Drop = Drop("Drop_Money", engine::Colour::Green());
    engine::Sprite authored;
    money.Icon = &authored;  // gem has no Drop: nothing to draw from

    WindowReady(h->Rt());

    auto* icon = dynamic_cast<engine::Sprite*>(burger.Icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, h->Rt().Module<engine::IconBaker>().Placeholder());
    const engine::Colour centre =
        icon->texture->GetPixel(static_cast<int>(icon->rect.x + icon->rect.width / 2),
                                static_cast<int>(icon->rect.y + icon->rect.height / 2));
    EXPECT_EQ(std::lround(centre.a * 255), 255);
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, 0.2f);
    EXPECT_EQ(money.Icon, &authored);
    EXPECT_EQ(gem.Icon, nullptr);
    // The drawn icon is kept with the saves for the next start.
    EXPECT_TRUE(std::filesystem::exists(h->DataDir() / "icons"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h->DataDir() / "icons"),
                            std::filesystem::directory_iterator()),
              1);

    WindowReady(h->Rt());  // again: the same sprite, not a new cell
    EXPECT_EQ(burger.Icon, icon);
}

}  // namespace
}  // namespace game
