// World_1's VIP on its real content: one comes on its own timer, eats at the
// counter the staff keep stocked and pays at the register's side.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/customers/behaviour_check_out_vip.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_spawner.h"
#include "game/customers/reception.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Vip : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        // Seats, host, waiter, runner and busser: the staff keep the counter
        // stocked and the plates clear.
        for (const char* area : {"A02", "A03", "A07", "A10", "A12"}) store.SetInt(std::string("World_1") + area + "Money", 0);
    }
};

TEST_F(World1Vip, AVipComesOnItsOwnTimerEatsAndPaysAtTheRegistersSide) {
    StartPlay(1);
    CustomerSpawner* spawner = runtime->FindObjectOfType<CustomerSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->vipTemplate.get(), nullptr);

    BehaviourManager* vip = nullptr;
    float cameAt = 0.f;
    while (!vip && engine::Time::GameTime() < 240.f) {
        Frames(30);
        vip = spawner->LatestVIP();
        cameAt = engine::Time::GameTime();
    }
    ASSERT_NE(vip, nullptr) << "no VIP in four minutes";
    EXPECT_GE(cameAt, 150.f);
    EXPECT_LE(cameAt, 215.f);
    Behaviour_Sit* sit = vip->Step<Behaviour_Sit>();
    ASSERT_NE(sit, nullptr);
    EXPECT_TRUE(sit->isVIP);

    const int paidBefore = Reception::PaidTotal.get();
    bool checkedOut = false;
    while (vip->gameObject()->ActiveInHierarchy() && engine::Time::GameTime() < cameAt + 150.f) {
        Frames(10);
        if (dynamic_cast<Behaviour_CheckOut_VIP*>(vip->CurrentBehaviour())) checkedOut = true;
    }
    EXPECT_TRUE(checkedOut) << "it paid at the VIP stand, not in the line";
    EXPECT_FALSE(vip->gameObject()->ActiveInHierarchy()) << "it left, back to its pool";
    EXPECT_GT(Reception::PaidTotal.get(), paidBefore);
}

}  // namespace
}  // namespace game::test
