// Tools and mining: the tools owned from the first start and kept across
// restarts, what a lifted finger starts working on, the missing tool's
// bubble, and swings wearing resources down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "game/player/character_mining.h"
#include "game/player/player_tool_manager.h"
#include "game/player/tool_notif.h"
#include "game/stations/minable.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

constexpr int kResourceLayer = 9;

class Mining : public PlayerWorldTest {
protected:
    // The tool records; tools are handed out when the manager starts.
    PlayerToolManager* MakeTools(engine::GameObject* on, int* collected = nullptr) {
        engine::GameObject* g = h.Create("Tools", &on->transform());
        g->SetActive(false);
        auto* m = g->AddComponent<PlayerToolManager>();
        for (DestrcutionType t : {DestrcutionType::Mine, DestrcutionType::Chop, DestrcutionType::Harvest,
                                  DestrcutionType::Slice}) {
            ToolData d;
            d.Type = t;
            d.ToolDmg.value = 2 + static_cast<int>(t);
            d.ToolObject = engine::Ref<engine::GameObject>(h.Create("Tool " + NameOf(t), &on->transform()));
            d.ToolObject->SetActive(false);
            m->rawdata.push_back(d);
        }
        m->defaultTool = engine::Ref<engine::GameObject>(h.Create("Empty hand", &on->transform()));
        if (collected) m->ToolCollectEvent.Subscribe([collected] { ++*collected; });
        g->SetActive(true);
        return m;
    }

    // The player at the origin facing +z, standing, with tools and a bubble.
    void MakeMiner() {
        Floor("Ground", -10.f, 10.f, -10.f, 10.f);
        MakePlayer({0.f, 0.f, 0.f});
        Settle();
        tools = MakeTools(player);
        engine::GameObject* bubble = h.Create("Bubble", &player->transform());
        notif = bubble->AddComponent<ToolNotif>();
        notif->tool_icon =
            engine::Ref<engine::SpriteRenderer>(bubble->AddComponent<engine::SpriteRenderer>());
        for (int i = 0; i < kDestrcutionTypeCount; ++i) {
            icons.push_back(MakeAsset<engine::Sprite>("sprites/tool" + std::to_string(i)));
            notif->icons.push_back(icons.back());
        }
        model->SetActive(false);
        mining = model->AddComponent<CharacterMining>();
        mining->connectedController = engine::Ref<engine::Component>(motor);
        mining->tools = engine::Ref<PlayerToolManager>(tools);
        mining->destructableMask = static_cast<int>(engine::LayerBit(kResourceLayer));
        mining->toolNotif = engine::Ref<ToolNotif>(notif);
        model->SetActive(true);
        h.Step();
    }

    Minable* Resource(const std::string& name, DestrcutionType tool, Vector3 pos, int health = 10) {
        engine::GameObject* g = h.Create(name);
        g->SetActive(false);
        g->transform().SetPosition(pos);
        engine::GameObject* body = h.Create("Body", &g->transform());
        body->SetLayer(kResourceLayer);
        body->AddComponent<engine::SphereCollider>(0.4f)->isTrigger = true;
        auto* m = g->AddComponent<Minable>();
        m->MaxHealth = health;
        m->DropCount = 0;
        m->toolType = tool;
        g->SetActive(true);
        h.Step();
        return m;
    }

    void Lift() { motor->OnTouch(false); }
    void Touch() { motor->OnTouch(true); }
    std::vector<IDestructable*> Work() const { return mining->Destructables(); }

    PlayerToolManager* tools = nullptr;
    ToolNotif* notif = nullptr;
    CharacterMining* mining = nullptr;
    std::vector<engine::Sprite*> icons;
};

TEST_F(Mining, AFirstStartOwnsMineChopAndHarvestAndARestartKeepsWhatWasCollected) {
    int collected = 0;
    PlayerToolManager* first = MakeTools(h.Create("Player"), &collected);
    EXPECT_EQ(collected, 3);
    for (DestrcutionType t : {DestrcutionType::Mine, DestrcutionType::Chop, DestrcutionType::Harvest}) {
        EXPECT_TRUE(first->HasTool(t)) << NameOf(t);
        EXPECT_EQ(engine::Prefs::GetInt("playerTools_" + NameOf(t)), 1);
    }
    EXPECT_FALSE(first->HasTool(DestrcutionType::Slice));
    EXPECT_FALSE(engine::Prefs::HasKey("playerTools_Slice"));
    first->CollectTool(DestrcutionType::Slice);
    EXPECT_EQ(collected, 4);
    first->CollectTool(DestrcutionType::Slice);
    EXPECT_EQ(collected, 4) << "an owned tool is not collected twice";

    h.Rt().Destroy(first->gameObject());
    h.Step();
    Reopen();
    int again = 0;
    PlayerToolManager* second = MakeTools(h.Create("Player"), &again);
    EXPECT_EQ(again, 0) << "not a first start";
    EXPECT_EQ(second->Tools().size(), 4u);
    EXPECT_EQ(second->GetData(DestrcutionType::Slice)->ToolDmg.Value(), 5);
}

TEST_F(Mining, OnlyWhatIsInFrontStartsWorkButEverythingInReachJoinsIt) {
    MakeMiner();
    Minable* rock = Resource("Rock", DestrcutionType::Mine, {0.f, 0.f, -1.5f});
    Lift();
    EXPECT_TRUE(Work().empty()) << "a rock behind starts nothing";
    EXPECT_FALSE(tools->hasToolInHand);

    Minable* tree = Resource("Tree", DestrcutionType::Chop, {0.5f, 0.f, 1.5f});
    Resource("Far tree", DestrcutionType::Chop, {0.f, 0.f, 4.f});
    Touch();
    Lift();
    ASSERT_EQ(Work().size(), 2u) << "the tree in front and the rock behind, not the far one";
    EXPECT_EQ(Work()[0], rock) << "in the order found, nearest first";
    EXPECT_EQ(Work()[1], tree);
    EXPECT_TRUE(tools->hasToolInHand);
    EXPECT_TRUE(tools->rawdata[1].ToolObject->ActiveSelf()) << "the axe is in the hand";
    EXPECT_FALSE(tools->defaultTool->ActiveSelf());
    EXPECT_EQ(mining->CurrentTool().Type, DestrcutionType::Chop);

    mining->ToolHit();
    EXPECT_EQ(tree->Health(), 7) << "the axe's damage";
    EXPECT_EQ(rock->Health(), 7) << "the same swing wears the rock down";
}

TEST_F(Mining, SwingsUntilEverythingIsUsedUpThenStops) {
    MakeMiner();
    Minable* a = Resource("Crop A", DestrcutionType::Harvest, {0.f, 0.f, 1.f}, 4);
    Minable* b = Resource("Crop B", DestrcutionType::Harvest, {1.f, 0.f, 0.5f}, 8);
    Lift();
    ASSERT_EQ(Work().size(), 2u);
    mining->ToolHit();  // 4 a swing
    EXPECT_EQ(Work(), std::vector<IDestructable*>{b}) << "a used-up crop leaves the work";
    EXPECT_TRUE(tools->hasToolInHand);
    mining->ToolHit();
    EXPECT_TRUE(Work().empty());
    EXPECT_FALSE(tools->hasToolInHand) << "nothing left: the swing stops";
    EXPECT_TRUE(tools->defaultTool->ActiveSelf());
    EXPECT_FALSE(a->IsActive());
    mining->ToolHit();  // a late swing event does nothing
    EXPECT_EQ(b->Health(), 0);
}

TEST_F(Mining, TouchingStopsTheSwingAndTheNextLiftSearchesAgain) {
    MakeMiner();
    Minable* rock = Resource("Rock", DestrcutionType::Mine, {0.f, 0.f, 1.f});
    Lift();
    ASSERT_EQ(Work().size(), 1u);
    Touch();
    EXPECT_TRUE(Work().empty());
    EXPECT_FALSE(tools->hasToolInHand);
    mining->ToolHit();
    EXPECT_EQ(rock->Health(), 10) << "no targets after a touch";
    Lift();
    EXPECT_EQ(Work().size(), 1u);
}

TEST_F(Mining, AMissingToolShowsItsIconForTwoSecondsAndStartsNoSwing) {
    MakeMiner();
    Minable* pumpkin = Resource("Pumpkin", DestrcutionType::Slice, {0.f, 0.f, 1.f});
    Lift();
    EXPECT_TRUE(Work().empty());
    EXPECT_FALSE(tools->hasToolInHand);
    EXPECT_EQ(notif->tool_icon->sprite, icons[3]);
    EXPECT_TRUE(notif->IsOpen());
    h.StepSeconds(1.9f);
    EXPECT_TRUE(notif->IsOpen());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(notif->IsOpen());

    tools->CollectTool(DestrcutionType::Slice);
    Touch();
    Lift();
    EXPECT_EQ(Work(), std::vector<IDestructable*>{pumpkin});
    mining->ToolHit();
    EXPECT_EQ(pumpkin->Health(), 5);
}

}  // namespace
}  // namespace game::test
