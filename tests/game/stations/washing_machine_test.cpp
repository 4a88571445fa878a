// The washing machine: its rate, its bubbles and animation while it washes,
// and partial progress kept when its pile is emptied from outside.
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/render/particles.h"
#include "game/core/interfaces.h"
#include "game/items/item_hoarder_actual.h"
#include "game/stations/washing_machine.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

class Washing : public ItemsTest {
protected:
    static constexpr float kRate = 1.5f;

    WashingMachine* MakeSink() {
        engine::GameObject* g = h.Create("Sink");
        g->SetActive(false);
        g->transform().SetPosition({-1.6f, 0.f, 11.8f});
        pile = MakeHoarder<ItemHoarder_Actual>(meat, 8, {-1.6f, 0.f, 11.8f});
        pile->cellsCount = {2, 4, 1};
        Activate(pile);
        auto* m = g->AddComponent<WashingMachine>();
        m->hoarder = engine::Ref<ItemHoarder>(pile);
        m->cleanRate.value = kRate;
        m->workerPos = {-1.f, 0.f, -1.f};
        bubbles = h.Create("Bubbles", &g->transform())->AddComponent<engine::ParticleSystem>();
        m->bubblePs = engine::Ref<engine::ParticleSystem>(bubbles);
        auto* anim = g->AddComponent<engine::ClipPlayer>();
        anim->playOnEnable = false;
        auto* clip = MakeAsset<engine::AnimationClip>("anim/Sink_Work");
        clip->length = 0.5f;
        clip->loop = true;
        anim->clip = clip;
        m->workAnim = engine::Ref<engine::ClipPlayer>(anim);
        g->SetActive(true);
        h.Step();
        return m;
    }
    void Put(int n) {
        for (int i = 0; i < n; ++i) pile->AddItem(Model(meat), false, 1.f);
    }

    ItemHoarder_Actual* pile = nullptr;
    engine::ParticleSystem* bubbles = nullptr;
};

TEST_F(Washing, TwoItemsAreWashedInTwiceTheRateThenItStops) {
    WashingMachine* m = MakeSink();
    EXPECT_EQ(AITaskData::WashStationPos.get(), engine::Vector3(-2.6f, 0.f, 10.8f))
        << "workers know where to stand";
    EXPECT_FALSE(m->IsWorking());
    Put(2);
    h.Step();
    EXPECT_TRUE(m->IsWorking());
    EXPECT_TRUE(bubbles->IsEmitting());
    EXPECT_TRUE(m->workAnim->IsPlaying());
    h.StepSeconds(kRate - 0.05f);
    EXPECT_EQ(pile->ItemCount(), 2);
    h.StepSeconds(0.1f);
    EXPECT_EQ(pile->ItemCount(), 1);
    EXPECT_TRUE(m->IsWorking());
    h.StepSeconds(kRate);
    EXPECT_EQ(pile->ItemCount(), 0);
    EXPECT_EQ(m->Washed(), 2);
    EXPECT_FALSE(m->IsWorking()) << "stops as soon as the pile is empty";
    EXPECT_FALSE(bubbles->IsEmitting());
    EXPECT_FALSE(m->workAnim->IsPlaying());
    h.StepSeconds(3.f);
    EXPECT_EQ(m->Washed(), 2);
}

TEST_F(Washing, EmptiedFromOutsideItStopsAndKeepsItsProgress) {
    WashingMachine* m = MakeSink();
    Put(1);
    h.StepSeconds(1.f);
    if (ItemTransfer* t = pile->GetItem()) t->DeactivateObject();
    h.Step();
    EXPECT_FALSE(m->IsWorking());
    EXPECT_FALSE(bubbles->IsEmitting());
    EXPECT_NEAR(m->Timer(), 1.f, 0.05f);
    Put(1);
    h.StepSeconds(kRate - 1.f + 0.05f);
    EXPECT_EQ(pile->ItemCount(), 0) << "the time already spent counts";
    EXPECT_EQ(m->Washed(), 1);
}

}  // namespace
}  // namespace game::test
