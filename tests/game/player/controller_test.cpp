// The player controller between the joystick and the motor, and the shared
// speed multiplier.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/player/player_controller.h"
#include "game/ui/panels.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::PointerAction;
using engine::Vector3;

// Drives injected pointer events through the input manager, the provider and the controller to the
// motor, and reads the result from the player's position and the recorded move events. SetUp
// builds that chain in order: floor, input manager, assets, the BeforePlayer hook, then the
// player. The start event, where there is one, and open panels both gate the drag, so a swipe
// moves the player only with the game started and the panels closed. The last fixture calls the
// motor directly to check the speed multiplier.
class TestPanel : public GameUIPanel {
public:
    void OnShow() override {}
    void OnHide() override {}
};

class PlayerControllerTest : public PlayerWorldTest {
protected:
    TestPanel* Panel(const char* name) { return h.Create(name)->AddComponent<TestPanel>(); }

    void SetUp() override {
        Floor("Ground", -30, 30, -30, 30);
        engine::GameObject* im = h.Create("InputManager");
        im->SetActive(false);
        auto* m = im->AddComponent<InputManager>();
        // A fifth of the screen's 540-pixel shorter side is 108, so the 200-pixel drag in Swipe
        // reaches full deflection.
        m->_dragMax = 0.2f;
        m->_distanceSensitive = true;
        im->SetActive(true);
        start = MakeAsset<ScriptableEvent>("events/PlayerStart");
        provider = MakeAsset<InputProvider>("player/InputProvider");
        shared = MakeAsset<ScriptableTransform>("values/Player");
        // Runs after the assets exist but before the controller is given them, so a derived
        // fixture can clear start or open a panel first.
        BeforePlayer();
        MakePlayer({0, 0.05f, 0}, [&](CharacterMotor&) {
            controller = player->AddComponent<PlayerController>();
            controller->GameStart = start;
            controller->inputProvider = provider;
            controller->playerTransform = shared;
        });
        // Gets one entry per start or stop, not one per drag step, so a full swipe reads true,
        // false.
        motor->onMove().Subscribe([this](bool m) { moves.push_back(m); });
        Steps(30);
    }
    virtual void BeforePlayer() {}
    // A full-deflection drag to the right for `steps` physics steps, then release.
    void Swipe(int steps) {
        auto& in = engine::Input::Current();
        in.InjectPointer(PointerAction::Down, 200, 200);
        Steps(1);
        in.InjectPointer(PointerAction::Move, 400, 200);
        Steps(steps);
        in.InjectPointer(PointerAction::Up, 400, 200);
        Steps(1);
    }

    ScriptableEvent* start = nullptr;
    InputProvider* provider = nullptr;
    ScriptableTransform* shared = nullptr;
    PlayerController* controller = nullptr;
    std::vector<bool> moves;
};

TEST_F(PlayerControllerTest, ThePlayerIsSharedAndSteersOnlyAfterTheGameStarts) {
    EXPECT_EQ(shared->transform(), &player->transform());
    EXPECT_TRUE(controller->IsPlugged());
    Swipe(25);
    // The controller is already plugged here; the missing start signal is what holds the drag
    // back.
    EXPECT_TRUE(moves.empty());
    EXPECT_NEAR(Pos().x, 0.f, 0.01f);

    start->Invoke();
    Swipe(25);
    EXPECT_EQ(moves, (std::vector<bool>{true, false}));
    EXPECT_NEAR(Pos().x, kSpeed * 0.5f, 0.3f);
    // Raising it again changes nothing: the controller listened once.
    EXPECT_FALSE(start->Event.HasSubscribers());
}

TEST_F(PlayerControllerTest, AnOpenPanelUnplugsInputAndClosingTheLastReconnects) {
    start->Invoke();
    auto& in = engine::Input::Current();
    in.InjectPointer(PointerAction::Down, 200, 200);
    Steps(1);
    in.InjectPointer(PointerAction::Move, 400, 200);
    Steps(10);
    // Without real motion first, the zero speed checked below would prove nothing.
    ASSERT_GT(motor->Speed(), 0.f);

    TestPanel* shop = Panel("Shop");
    TestPanel* settings = Panel("Settings");
    shop->Show();
    settings->Show();
    EXPECT_EQ(motor->Speed(), 0.f);  // unplugging stops it at once
    const float x = Pos().x;
    Steps(20);
    // Ends the held touch while input is unplugged, so the next swipe begins with a fresh press.
    in.InjectPointer(PointerAction::Up, 400, 200);
    Steps(1);
    Swipe(20);
    EXPECT_NEAR(Pos().x, x, 0.05f);
    EXPECT_EQ(moves, (std::vector<bool>{true, false}));  // the unplug's own stop

    settings->Hide();  // one still open
    Swipe(20);
    EXPECT_NEAR(Pos().x, x, 0.05f);
    shop->Hide();
    Swipe(20);
    EXPECT_GT(Pos().x, x + 1.f);
    EXPECT_EQ(moves, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PlayerControllerTest, PluggingTwiceStillRaisesEachTouchOnce) {
    start->Invoke();
    controller->Plug(true);  // e.g. a panel closed while the camera looked away
    controller->Plug(true);
    Swipe(5);
    EXPECT_EQ(moves, (std::vector<bool>{true, false}));
    controller->Plug(false);
    Swipe(5);
    // The extra false comes from Plug(false) itself, raised even though the player already stands
    // still; the swipe after it adds nothing.
    EXPECT_EQ(moves, (std::vector<bool>{true, false, false}));
}

TEST_F(PlayerControllerTest, TheCameraLooksAtTheLivePosition) {
    // Returns a callable that reads the position when called, so the move made after this line
    // must show.
    auto look = controller->CamlookPos();
    player->transform().SetPosition({3, 0, 4});
    EXPECT_EQ(look(), Vector3(3, 0, 4));
}

class PlayerBehindAPanelTest : public PlayerControllerTest {
protected:
    void BeforePlayer() override {
        panel = Panel("Start");
        // Shown before the controller exists, so it has to find the open panel when it starts
        // rather than hear of the opening.
        panel->Show();
    }
    TestPanel* panel = nullptr;
};

TEST_F(PlayerBehindAPanelTest, APanelOpenBeforeThePlayerStartsKeepsInputUnpluggedUntilItCloses) {
    EXPECT_FALSE(controller->IsPlugged());
    start->Invoke();
    Swipe(20);
    EXPECT_NEAR(Pos().x, 0.f, 0.05f);
    // The start signal came while input was unplugged and still counts: hiding the panel is enough
    // to steer.
    panel->Hide();
    Swipe(20);
    EXPECT_GT(Pos().x, 1.f);
}

class PlayerWithoutStartSignalTest : public PlayerControllerTest {
protected:
    void BeforePlayer() override { start = nullptr; }
};

TEST_F(PlayerWithoutStartSignalTest, WithoutAStartSignalThePlayerSteersAtOnce) {
    Swipe(20);
    EXPECT_GT(Pos().x, 1.f);
}

class SpeedMultiplierTest : public PlayerWorldTest {};

TEST_F(SpeedMultiplierTest, TheMotorFollowsItFromTheNextDrag) {
    Floor("Ground", -30, 30, -30, 30);
    MakePlayer({0, 0.05f, 0});
    Settle();
    EXPECT_FLOAT_EQ(multiplier->Value(), 1.f);  // reset at creation
    motor->Move({1, 0, 0}, 1.f);
    EXPECT_FLOAT_EQ(motor->Speed(), kSpeed);
    multiplier->SetValue(1.5f);
    // Speed is fixed by Move from the limit at that moment, so only MaxSpeed follows the new
    // multiplier until the next drag.
    EXPECT_FLOAT_EQ(motor->Speed(), kSpeed);
    EXPECT_FLOAT_EQ(motor->MaxSpeed(), kSpeed * 1.5f);
    motor->Move({1, 0, 0}, 1.f);
    EXPECT_FLOAT_EQ(motor->Speed(), kSpeed * 1.5f);
}

TEST_F(SpeedMultiplierTest, DestroyingTheMotorLeavesOtherSubscribersInPlace) {
    Floor("Ground", -30, 30, -30, 30);
    MakePlayer({0, 0.05f, 0});
    Settle();
    float seen = 0.f;
    multiplier->ValueChangeEvent.Subscribe([&](float v) { seen = v; });
    ASSERT_EQ(multiplier->ValueChangeEvent.Count(), 2u);

    h.Rt().Destroy(player);
    Steps(1);
    EXPECT_EQ(multiplier->ValueChangeEvent.Count(), 1u);
    multiplier->SetValue(2.f);
    EXPECT_FLOAT_EQ(seen, 2.f);
}

}  // namespace
}  // namespace game::test
