// Factories: material in, timed work, product out.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "tests/game/stations/stations_fixture.h"

namespace game::test {
namespace {

class FactoryTest : public StationsTest {};

// Seconds from now until the product stockpile holds `count` products.
float TimeUntilProducts(engine::test::Harness& h, ItemHoarder* product, int count, float limit = 10.f) {
    float t = 0.f;
    while (product->ItemCount() < count && t < limit) {
        h.Step();
        t += engine::test::Harness::kFrameTime;
    }
    return t;
}

TEST_F(FactoryTest, WaitsForAllItsMaterialThenConsumesItAndFliesTheLastIntoTheWorkingPoint) {
    Factory* f = MakeFactory(3, 1.f);
    f->Unlock(true);
    Feed(2);
    h.Step();
    EXPECT_FALSE(f->isProducing());
    EXPECT_EQ(material->ItemCount(), 2);
    Feed(1);
    EXPECT_TRUE(f->isProducing()) << "the third arrival starts production";
    EXPECT_EQ(material->ItemCount(), 0);
    ItemTransfer* working = f->CurrentItem();
    ASSERT_NE(working, nullptr);
    EXPECT_TRUE(working->IsFlying());
    h.StepSeconds(kFlight + 0.05f);
    EXPECT_LT(engine::math::Distance(working->position(), f->producePoint->Position()), 1e-3f);
    EXPECT_TRUE(f->isProducing());
    h.StepSeconds(0.5f);
    EXPECT_FALSE(f->isProducing());
    EXPECT_FALSE(working->gameObject()->ActiveSelf()) << "the material went back to its pool";
    EXPECT_EQ(product->ItemCount(), 1);
}

TEST_F(FactoryTest, WorkTimeIncludesTheFlightAndScalesWithTheSpeedFactor) {
    struct Case {
        float multiplier;
        float expected;
    };
    for (Case c : {Case{1.f, 2.f}, Case{2.f, 1.f}, Case{4.f, 0.5f}}) {
        Factory* f = MakeFactory(1, 2.f);
        f->SetSpeedMulitplier(c.multiplier);
        f->Unlock(true);
        int made = 0;
        f->ItemProduceEvent.Subscribe([&] { ++made; });
        Feed(1);
        float t = TimeUntilProducts(h, product, 1);
        EXPECT_NEAR(t, c.expected, 2.5f * engine::test::Harness::kFrameTime) << c.multiplier;
        EXPECT_EQ(made, 1);
    }
}

TEST_F(FactoryTest, WaitsTwoTenthsOfASecondBetweenProductsAndStopsWhenOutOfMaterial) {
    Factory* f = MakeFactory(1, 0.5f);
    f->Unlock(true);
    Feed(3);
    TimeUntilProducts(h, product, 1);
    EXPECT_FALSE(f->isProducing());
    h.StepSeconds(0.15f);
    EXPECT_FALSE(f->isProducing()) << "material and room are there, but the gap holds";
    h.StepSeconds(0.1f);
    EXPECT_TRUE(f->isProducing());
    TimeUntilProducts(h, product, 3);
    h.StepSeconds(1.f);
    EXPECT_EQ(product->ItemCount(), 3);
    EXPECT_FALSE(f->isProducing());
    EXPECT_EQ(f->TotalFreeSpace(), 10 + 1 * (10 - 3) - 0);
}

TEST_F(FactoryTest, AFullProductStockpileHoldsItIdleUntilAProductIsTaken) {
    Factory* f = MakeFactory(1, 0.3f, 10, 2);
    f->Unlock(true);
    Feed(4);
    h.StepSeconds(3.f);
    EXPECT_EQ(product->ItemCount(), 2);
    EXPECT_EQ(material->ItemCount(), 2);
    EXPECT_FALSE(f->isProducing());
    ItemTransfer* taken = product->GetItem();
    ASSERT_NE(taken, nullptr);
    taken->DeactivateObject();
    EXPECT_TRUE(f->isProducing()) << "a freed product slot restarts it at once";
    EXPECT_EQ(material->ItemCount(), 1);
}

TEST_F(FactoryTest, UnlockShowsItsGraphicRegistersItsStockpilesOnceAndMirrorsTheFlag) {
    Factory* f = MakeFactory(1, 0.3f);
    auto* flag = MakeAsset<ScriptableBool>("values/GrillUnlocked");
    f->unlockBool = flag;
    Table* table = MakeTable("Counter", 1);
    f->connectedTable = engine::Ref<Table>(table);
    f->Unlock(false);
    EXPECT_FALSE(f->graphic->ActiveSelf());
    EXPECT_FALSE(flag->Value());
    EXPECT_TRUE(AITaskData::ActiveFactories().empty());
    Feed(1);
    h.Step();
    EXPECT_FALSE(f->isProducing()) << "a locked factory does not work";
    f->JustUnlocked();
    f->Unlock(true);
    EXPECT_TRUE(f->graphic->ActiveSelf());
    EXPECT_TRUE(flag->Value());
    EXPECT_EQ(AITaskData::ActiveFactories().size(), 2u) << "material and product, once each";
    EXPECT_TRUE(table->IsReady());
    EXPECT_EQ(AITaskData::ActiveShelves().size(), 1u) << "the table's food";
    EXPECT_TRUE(f->isProducing()) << "material already there starts it";
}

}  // namespace
}  // namespace game::test
