// The floating joystick, driven through injected pointer events on the
// default 540 x 960 screen (the shorter side is 540 pixels).
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/player/input.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::PointerAction;
using engine::Vector3;

// Checks how finger movement on the screen becomes touch and drag events. Each pointer helper
// injects one event and runs one step, so the manager handles it in its own frame, and MakeManager
// records what it raises in touches and drags. A touch that starts clear of the button sets a
// centre; the distance from it is weighed against a dead zone and a maximum radius to give a
// magnitude from 0 to 1, and the direction is laid onto the ground plane. The last fixture asks
// providers for the manager instead of building it.
struct Drag {
    Vector3 direction;
    float magnitude;
};

class JoystickTest : public GameTest {
protected:
    // Tuning: radii are fractions of 540 pixels.
    InputManager* MakeManager(float dragMin, float dragMax, bool freeMove = false,
                              bool distanceSensitive = true, float followSpeed = 0.f) {
        engine::GameObject* g = h.Create("InputManager");
        // Held inactive until the tuning is in place, so becoming active finds these values and
        // not the defaults.
        g->SetActive(false);
        manager = g->AddComponent<InputManager>();
        manager->_dragMin = dragMin;
        manager->_dragMax = dragMax;
        manager->_freeMove = freeMove;
        manager->_distanceSensitive = distanceSensitive;
        manager->_handleFollowSpeed = followSpeed;
        g->SetActive(true);
        manager->OnTouchEvent.Subscribe([this](bool t) { touches.push_back(t); });
        manager->OnDragEvent.Subscribe([this](Vector3 d, float m) { drags.push_back({d, m}); });
        return manager;
    }
    void Pointer(PointerAction a, float x, float y) {
        engine::Input::Current().InjectPointer(a, x, y);
        h.Step();
    }
    void Down(float x, float y) { Pointer(PointerAction::Down, x, y); }
    void MoveTo(float x, float y) { Pointer(PointerAction::Move, x, y); }
    void Up(float x, float y) { Pointer(PointerAction::Up, x, y); }

    // A 200 x 100 canvas-unit button (100 x 50 pixels) centred at screen (270, 280).
    void MakeButton() {
        auto& ui = h.Rt().Module<engine::UISystem>();
        ui.SetScreenSizeOverride(540, 960);
        engine::GameObject* canvasObject = h.Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* b = h.Create("Button", &canvasObject->transform());
        auto* rt = b->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta({200, 100});
        // A canvas unit is half a pixel here: 400 units below the centre is 200 pixels, and 480 -
        // 200 = 280 on the screen.
        rt->SetAnchoredPosition({0, -400});
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
        // Places the button now, so that the first press already finds it at its position.
        ui.UpdateLayout();
    }

    InputManager* manager = nullptr;
    std::vector<bool> touches;
    std::vector<Drag> drags;
};

TEST_F(JoystickTest, RadiiComeFromTheShorterScreenSide) {
    MakeManager(0.05f, 0.2f);
    EXPECT_FLOAT_EQ(manager->MinDragRadius(), 27.f);
    EXPECT_FLOAT_EQ(manager->MaxDragRadius(), 108.f);
}

TEST_F(JoystickTest, APressOverAButtonStartsNothingForTheWholeTouch) {
    MakeButton();
    MakeManager(0.f, 0.2f);
    Down(270, 280);
    MoveTo(270 + 200, 280 + 200);  // dragged well off the button
    MoveTo(270 + 250, 280 + 300);
    Up(270 + 250, 280 + 300);
    // Not even the release is reported, since the press itself was never taken as a touch.
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(manager->IsDragging());

    // Beside the button a touch starts as usual.
    Down(270 + 60, 280);
    // The button reaches from x = 220 to 320, so a press at 330 is 10 pixels clear of it; the
    // ignored touch has left nothing behind.
    EXPECT_EQ(touches, std::vector<bool>{true});
}

TEST_F(JoystickTest, NothingDragsInsideTheDeadZoneAndDraggingSticksOnceLeft) {
    MakeManager(0.1f, 0.2f);  // dead zone 54 px, radius 108 px
    Down(200, 400);
    EXPECT_EQ(touches, std::vector<bool>{true});
    MoveTo(200 + 40, 400);
    EXPECT_FALSE(manager->IsDragging());
    EXPECT_TRUE(drags.empty());

    MoveTo(200 + 54, 400);  // exactly on the dead-zone edge counts
    ASSERT_TRUE(manager->IsDragging());
    ASSERT_EQ(drags.size(), 1u);
    // Magnitude counts from the centre, not from the dead-zone edge: 54 / 108 = 0.5.
    EXPECT_FLOAT_EQ(drags[0].magnitude, 0.5f);

    MoveTo(200 + 10, 400);  // back inside: still dragging
    EXPECT_TRUE(manager->IsDragging());
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_NEAR(drags[1].magnitude, 10.f / 108.f, 1e-5f);
}

struct MagnitudeCase {
    const char* name;
    bool distanceSensitive;
    float dx, dy;  // finger offset in pixels from the press
    Vector3 direction;
    float magnitude;
};

class JoystickMagnitude : public JoystickTest, public ::testing::WithParamInterface<MagnitudeCase> {};

TEST_P(JoystickMagnitude, DirectionMapsScreenToGroundAndMagnitudeIsClamped) {
    const MagnitudeCase& c = GetParam();
    MakeManager(0.f, 0.2f, false, c.distanceSensitive);
    Down(270, 480);
    MoveTo(270 + c.dx, 480 + c.dy);
    ASSERT_FALSE(drags.empty());
    // The press frame has raised a drag of its own, so the finger's move is the last entry.
    const Drag& d = drags.back();
    EXPECT_NEAR(d.direction.x, c.direction.x, 1e-5f);
    EXPECT_FLOAT_EQ(d.direction.y, 0.f);
    EXPECT_NEAR(d.direction.z, c.direction.z, 1e-5f);
    EXPECT_NEAR(d.magnitude, c.magnitude, 1e-5f);
}

// The radius is 108 pixels: 54 up gives 54 / 108 = 0.5, 216 right gives 2 and is cut to 1, and
// (-300, -300) is some 424 pixels long and cut likewise. Without distance sensitivity 20 pixels
// already count as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickMagnitude,
    ::testing::Values(MagnitudeCase{"HalfRadiusUp", true, 0, 54, {0, 0, 1}, 0.5f},
                      MagnitudeCase{"TwiceTheRadiusRight", true, 216, 0, {1, 0, 0}, 1.f},
                      MagnitudeCase{
                          "FarDiagonalDown", true, -300, -300, {-0.70710678f, 0, -0.70710678f}, 1.f},
                      MagnitudeCase{"NotSensitiveIsAlwaysFull", false, 0, -20, {0, 0, -1}, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

// With a dead zone of 0 the press itself, at distance 0, lies on the edge and so counts as
// dragging. It has no direction of its own, so the stored one is sent.
TEST_F(JoystickTest, WithoutADeadZoneThePressFrameDragsWithThePreviousDirection) {
    MakeManager(0.f, 0.2f);
    Down(100, 100);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].direction, Vector3(0.f));  // none yet
    EXPECT_FLOAT_EQ(drags[0].magnitude, 0.f);
    MoveTo(100, 100 + 80);
    Up(100, 100 + 80);

    drags.clear();
    Down(300, 300);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_NEAR(drags[0].direction.z, 1.f, 1e-6f);  // kept from the last touch
    EXPECT_FLOAT_EQ(drags[0].magnitude, 0.f);
}

TEST_F(JoystickTest, AFingerBackOnTheCentreKeepsTheLastDirection) {
    for (bool sensitive : {true, false}) {
        SCOPED_TRACE(sensitive);
        MakeManager(0.f, 0.2f, false, sensitive);
        drags.clear();
        Down(200, 200);
        MoveTo(200 - 60, 200);
        MoveTo(200, 200);
        ASSERT_FALSE(drags.empty());
        EXPECT_NEAR(drags.back().direction.x, -1.f, 1e-6f);
        EXPECT_FLOAT_EQ(drags.back().magnitude, sensitive ? 0.f : 1.f);
        Up(200, 200);
        // Must be gone before the next pass, or two managers would answer the same pointer events.
        // The step after it lets the removal take effect.
        h.Rt().Destroy(manager->gameObject());
        h.Step();
    }
}

TEST_F(JoystickTest, AZeroRadiusCountsEveryDragAsFullDeflection) {
    MakeManager(0.f, 0.f);
    Down(100, 100);
    MoveTo(130, 100);
    ASSERT_FALSE(drags.empty());
    EXPECT_FLOAT_EQ(drags.back().magnitude, 1.f);  // not 0 / 0
}

TEST_F(JoystickTest, FreeMovePullsTheCentreAfterAFingerBeyondTheRadius) {
    // Follow rate 6 per second at 1/60 s frames: a tenth of the gap per frame.
    MakeManager(0.f, 0.2f, true, true, 6.f);
    Down(100, 100);
    MoveTo(100 + 80, 100);  // within the radius: the centre stays
    EXPECT_EQ(manager->CenterPos(), Vector3(100, 100, 0));

    MoveTo(100 + 216, 100);  // twice the radius
    // The finger is 216 from the centre, 108 beyond the radius, and one frame closes 6 / 60 of
    // that: 100 + 10.8 = 110.8.
    EXPECT_NEAR(manager->CenterPos().x, 100 + 0.1f * 108.f, 1e-3f);
    EXPECT_FLOAT_EQ(drags.back().magnitude, 1.f);
    float last = manager->CenterPos().x;
    // No pointer event is sent here: the finger rests and the centre keeps following. After 120
    // frames 0.9^120 of the gap is left, far less than the 0.01 tolerance below.
    for (int i = 0; i < 120; ++i) {
        h.Step();
        EXPECT_GE(manager->CenterPos().x, last);
        last = manager->CenterPos().x;
    }
    // The handle ends up the maximum radius from the centre, no nearer.
    EXPECT_NEAR(manager->CenterPos().x, 100 + 216 - 108, 0.01f);
    EXPECT_EQ(manager->HandlePos(), Vector3(316, 100, 0));
}

TEST_F(JoystickTest, WithoutFreeMoveTheCentreNeverMoves) {
    // The follow speed is set all the same, so it is the free-move flag alone that holds the
    // centre.
    MakeManager(0.f, 0.2f, false, true, 6.f);
    Down(100, 100);
    MoveTo(100 + 400, 100);
    h.Step(30);
    EXPECT_EQ(manager->CenterPos(), Vector3(100, 100, 0));
}

TEST_F(JoystickTest, ReleaseEndsTheTouchOnceAndStopsDragEvents) {
    MakeManager(0.f, 0.2f);
    Down(100, 100);
    MoveTo(150, 100);
    Up(150, 100);
    EXPECT_EQ(touches, (std::vector<bool>{true, false}));
    EXPECT_FALSE(manager->IsDragging());
    EXPECT_FALSE(manager->IsTouching());
    const size_t dragsAtRelease = drags.size();
    h.Step(5);
    EXPECT_EQ(drags.size(), dragsAtRelease);
    EXPECT_EQ(touches.size(), 2u);
}

class InputProviderTest : public GameTest {};

TEST_F(InputProviderTest, TwoProvidersShareOneManagerMadeOnDemandThatSurvivesSceneLoads) {
    auto* a = MakeAsset<InputProvider>("player/ProviderA");
    auto* b = MakeAsset<InputProvider>("player/ProviderB");
    InputManager* m = a->InputManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(b->InputManager(), m);
    EXPECT_EQ(a->InputManager(), m);
    EXPECT_EQ(h.Rt().FindObjectsOfType<InputManager>().size(), 1u);
    // The persistent scene outlives a scene load, so the shared manager stays with it.
    EXPECT_EQ(m->gameObject()->GetScene(), &h.Rt().PersistentScene());

    int touches = 0;
    a->OnTouch().Subscribe([&](bool) { ++touches; });
    b->OnTouch().Subscribe([&](bool) { ++touches; });
    engine::Input::Current().InjectPointer(PointerAction::Down, 10, 10);
    h.Step();
    // One press counted twice: both providers hand out the event of the same manager.
    EXPECT_EQ(touches, 2);
}

TEST_F(InputProviderTest, AManagerMadeWithoutATemplateSteers) {
    auto* provider = MakeAsset<InputProvider>("player/Provider");
    std::vector<Vector3> directions;
    // Asking for the drag event already has to produce a manager, as none exists yet.
    provider->OnDrag().Subscribe([&](Vector3 d, float) { directions.push_back(d); });
    EXPECT_GT(provider->InputManager()->MaxDragRadius(), 0.f);
    engine::Input::Current().InjectPointer(PointerAction::Down, 270, 480);
    h.Step();
    engine::Input::Current().InjectPointer(PointerAction::Move, 370, 480);
    h.Step();
    ASSERT_FALSE(directions.empty());
    EXPECT_NEAR(directions.back().x, 1.f, 1e-5f);
}

TEST_F(InputProviderTest, AManagerAlreadyInTheSceneIsUsedAndTheTemplateIsCopiedOnlyWithoutOne) {
    // The template scene is left out of searches, so this manager is not mistaken for one placed
    // in the scene.
    engine::GameObject* templ = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "InputManagerTemplate");
    auto* tm = templ->AddComponent<InputManager>();
    tm->_dragMax = 0.25f;
    auto* provider = MakeAsset<InputProvider>("player/Provider");
    provider->inputManagerTemplate = engine::Ref<InputManager>(tm);

    auto* placed = h.Create("Placed")->AddComponent<InputManager>();
    EXPECT_EQ(provider->InputManager(), placed);

    h.Rt().Destroy(placed->gameObject());
    h.Step();
    // The provider looks again once its manager is gone, and with none in the scene copies the
    // template. The value 0.25 marks the copy: 0.25 x 540 = 135 pixels.
    InputManager* made = provider->InputManager();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, tm);
    EXPECT_FLOAT_EQ(made->_dragMax, 0.25f);
    EXPECT_FLOAT_EQ(made->MaxDragRadius(), 0.25f * 540.f);
}

}  // namespace
}  // namespace game::test
