// The authored customers: their steps, their looks and their animations.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/nav/nav_system.h"
#include "game/customers/behaviour_check_in.h"
#include "game/customers/behaviour_check_out.h"
#include "game/customers/behaviour_check_out_vip.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_eat.h"
#include "game/register.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

class CustomerTemplateTest : public GameTest {
protected:
    CustomerTemplateTest() {
        RegisterGameTypes();
        engine::Resources::Store().SetRoot(CARRYALL_CONTENT_DIR);
        engine::NavGeometry floor;
        floor.AddWalkableQuad({-10, 0, -10}, {10, 0, 10});
        EXPECT_TRUE(h.Rt().Module<engine::NavSystem>().Bake(floor, {}));
    }
    BehaviourManager* Make(const char* path) {
        auto* templ = engine::Resources::Template<BehaviourManager>(path);
        EXPECT_NE(templ, nullptr) << path;
        return templ ? templ->Create({0.f, 0.f, 0.f}, nullptr, nullptr) : nullptr;
    }
    static engine::Transform* Find(engine::Transform& root, std::string_view name) {
        if (root.Name() == name) return &root;
        for (engine::Transform* c : root.Children())
            if (engine::Transform* t = Find(*c, name)) return t;
        return nullptr;
    }
};

TEST_F(CustomerTemplateTest, AnOrdinaryCustomerChecksInSitsAndChecksOutAndAVipLooksAndPaysDifferently) {
    BehaviourManager* c = Make("templates/customers/Customer");
    BehaviourManager* v = Make("templates/customers/VIP");
    ASSERT_TRUE(c && v);
    ASSERT_EQ(c->behaviours.size(), 3u);
    EXPECT_NE(dynamic_cast<Behaviour_CheckIn*>(c->behaviours[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Behaviour_Sit*>(c->behaviours[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Behaviour_CheckOut*>(c->behaviours[2].get()), nullptr);
    ASSERT_EQ(v->behaviours.size(), 2u);
    auto* vipSit = dynamic_cast<Behaviour_Sit*>(v->behaviours[0].get());
    ASSERT_NE(vipSit, nullptr);
    EXPECT_TRUE(vipSit->isVIP);
    EXPECT_NE(dynamic_cast<Behaviour_CheckOut_VIP*>(v->behaviours[1].get()), nullptr);
    EXPECT_EQ(Find(c->transform(), "Crown"), nullptr);
    EXPECT_NE(Find(v->transform(), "Crown"), nullptr);
    // The level data of World_1: 3, 5, 7, 9 customers; 4 to 10 items.
    CustomerData* data = c->Step<Behaviour_Sit>()->data;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->maxCustomerCount(), 3);
    EXPECT_EQ(data->CustomerRequiredFood(), 4);
    EXPECT_NE(c->GetComponent<CustomerEat>(), nullptr);
}

TEST_F(CustomerTemplateTest, WalksSitsEatsAndBowsThroughItsAnimator) {
    BehaviourManager* c = Make("templates/customers/Customer");
    ASSERT_NE(c, nullptr);
    engine::Animator* anim = c->Motor()->Anim();
    ASSERT_NE(anim, nullptr);
    engine::Transform* leg = Find(c->transform(), "LegL");
    h.Step(5);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
    c->Motor()->Move({6.f, 0.f, 6.f}, nullptr);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(anim->GetBool("Walk"));
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Walk") || anim->IsInTransition(0));
    h.StepSeconds(4.f);
    EXPECT_FALSE(anim->GetBool("Walk")) << "arrived";
    anim->SetBool("Sit", true);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Sit"));
    EXPECT_NEAR(leg->LocalEulerAngles().x, 360.f - 85.f, 3.f) << "legs forward on the stool";
    anim->SetBool("Eat", true);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Eat"));
    anim->SetBool("Eat", false);
    anim->SetBool("Sit", false);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
    anim->SetTrigger("Bow");
    h.StepSeconds(0.3f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Bow"));
    h.StepSeconds(1.5f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle")) << "a bow ends by itself";
}

}  // namespace
}  // namespace game::test
