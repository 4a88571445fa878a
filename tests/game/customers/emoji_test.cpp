// The pooled bubble over a character.
#include "game/customers/emoji.h"

#include <gtest/gtest.h>

#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

class EmojiTest : public GameTest {};

TEST_F(EmojiTest, SitsOnItsPointAndGoesHomeWhenClosedUnlessItLoops) {
    engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Emoji");
    auto* templ = t->AddComponent<Emoji>();
    engine::GameObject* head = h.Create("Head");
    head->transform().SetPosition({1.f, 2.f, 3.f});
    int closed = 0;
    Emoji* e = templ->Create(&head->transform(), true, [&] { ++closed; });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform().Parent(), &head->transform());
    EXPECT_EQ(e->transform().Position(), head->transform().Position());
    e->Close();
    EXPECT_TRUE(e->gameObject()->ActiveSelf()) << "a looping bubble stays";
    e->Stop();
    EXPECT_FALSE(e->gameObject()->ActiveSelf());
    EXPECT_EQ(closed, 1);
    h.Step(2);
    EXPECT_EQ(templ->Create(&head->transform(), false, nullptr), e) << "back in its pool";
}

}  // namespace
}  // namespace game::test
