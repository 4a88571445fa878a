// The first world's small extras on its real content: the generators' bars,
// the development gems and kart, the animals' own idles, the order bell, the
// music and the pond's ripples.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_events.h"
#include "game/audio/audio_player.h"
#include "game/autoplay/autoplay.h"
#include "game/combat/animal.h"
#include "game/core/game_resources.h"
#include "game/economy/cash_btn.h"
#include "game/economy/cash_ui_manager.h"
#include "game/economy/auto_cash_generator.h"
#include "game/items/hoarder_based_activator.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"
#include "game/player/character_motor.h"
#include "game/presentation/components/anim_param_randomiser.h"
#include "game/presentation/components/material_tiling.h"
#include "game/presentation/components/sprite_fill_bar.h"
#include "game/presentation/components/sprite_fill_location.h"
#include "game/presentation/components/test_ride.h"
#include "game/presentation/effects/glow_line.h"
#include "game/stations/patrol.h"
#include "game/tutorial/unlock_area_multi_targeter.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Extras : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        // The jukebox (area 15) is bought; so is the forest with its deer.
        store.SetInt("World_1A15Money", 0);
        store.SetInt("World_1A15Gem", 0);
        SeedForestBought(store);
    }
    void Start() { StartPlay(10); }
    CharacterMotor* Motor() { return runtime->FindObjectOfType<CharacterMotor>(); }
    void Teleport(engine::Vector3 at) {
        CharacterMotor* motor = Motor();
        ASSERT_NE(motor, nullptr);
        motor->rb()->SetPosition(at);
        motor->transform().SetPosition(at);
    }
    AutoCashGenerator* Generator(const std::string& name) {
        for (AutoCashGenerator* g : runtime->FindObjectsOfType<AutoCashGenerator>(true))
            if (g->gameObject()->Name() == name) return g;
        return nullptr;
    }
};

TEST_F(World1Extras, EachGeneratorsBarFillsTowardsTheNextPieceOnItsOwnMaterial) {
    Start();
    AutoCashGenerator* jar = Generator("Tip Jar");
    AutoCashGenerator* jukebox = Generator("Jukebox");
    ASSERT_TRUE(jar && jukebox);
    ASSERT_TRUE(jukebox->IsActive()) << "bought";
    auto* jarBar = jar->spawnFillBar->gameObject()->GetComponent<SpriteFillBar>();
    auto* jukeboxBar = jukebox->spawnFillBar->gameObject()->GetComponent<SpriteFill_Location>();
    ASSERT_TRUE(jarBar && jukeboxBar);
    ASSERT_TRUE(jarBar->mat() && jukeboxBar->mat());
    EXPECT_NE(jarBar->mat(), jukeboxBar->mat()) << "one bar's fill must not show on the other";
    ASSERT_NE(jukeboxBar->target, nullptr);

    // The jukebox throws one piece every 3 s; watch its note ride the bar.
    float lastFill = -1.f;
    std::set<int> notePlaces;
    bool rose = false;
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        const float fill = jukeboxBar->mat()->GetFloat("_Fill");
        if (fill > lastFill) rose = true;
        lastFill = fill;
        const engine::Vector3 local =
            jukebox->transform().InverseTransformPoint(jukeboxBar->target->Position());
        notePlaces.insert(static_cast<int>(std::lround(local.x * 10.f)));
    }
    EXPECT_TRUE(rose);
    EXPECT_GE(notePlaces.size(), 10u) << "the note travels along the bar";
    const float jarFill = jarBar->mat()->GetFloat("_Fill");
    EXPECT_GE(jarFill, 0.f);
    EXPECT_LE(jarFill, 1.f);
    EXPECT_NEAR(jarFill, jar->Timer() / jar->spawnRate.Value(), 0.05f);
}

TEST_F(World1Extras, TheDevGemsZoneGivesTenGemsEachVisit) {
    Start();
    auto* currency = engine::Resources::Load<Inventory>("inventories/Currency");
    auto* gem = engine::Resources::Load<ItemType>("items/Gem");
    engine::GameObject* zone = runtime->FindObject("Dev Gems");
    ASSERT_NE(zone, nullptr);
    const int before = currency->GetAmount(gem);
    Teleport(zone->transform().Position() + engine::Vector3(0.f, 0.05f, 0.f));
    Frames(30);
    EXPECT_EQ(currency->GetAmount(gem), before + 10);
    Frames(60);
    EXPECT_EQ(currency->GetAmount(gem), before + 10) << "once a visit, not every frame";
    Teleport(zone->transform().Position() + engine::Vector3(-3.f, 0.05f, -3.f));
    Frames(30);
    Teleport(zone->transform().Position() + engine::Vector3(0.f, 0.05f, 0.f));
    Frames(30);
    EXPECT_EQ(currency->GetAmount(gem), before + 20);
}

// The development read-out of the money resource sits with the development
// cash key, on the HUD's bottom-left corner, where a desktop keyboard is.
TEST_F(World1Extras, TheDevCashReadOutShowsTheMoneyResourceBesideTheDevCashKey) {
    Start();
    CashUIManager* label = runtime->FindObjectOfType<CashUIManager>();
    ASSERT_NE(label, nullptr) << "shown with a keyboard";
    engine::Text* text = label->amountTxt.get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, std::to_string(Cash::Value()));
    Cash::SetValue(1234);
    EXPECT_EQ(text->text, "1234") << "shown again on every change";
    Cash::SetValue(0);
    EXPECT_EQ(text->text, "0");

    // Readable at 540 x 960: on screen, and letters of at least 20 pixels.
    auto* canvas = text->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->ScaleFactor();
    EXPECT_GE(text->fontSize * scale, 20.f);
    auto* rect = text->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Rect r = rect->Rect();
    const engine::Vector3 at = rect->transform().Position();
    EXPECT_GE(at.x + r.x * scale, 0.f);
    EXPECT_GE(at.y + r.y * scale, 0.f);
    EXPECT_LE(at.x + (r.x + r.width) * scale, 540.f);
    EXPECT_LE(at.y + (r.y + r.height) * scale, 960.f);

    // Beside the development cash key, which still adds to the purse.
    auto* key = label->GetComponentInParent<CashBtn>();
    ASSERT_NE(key, nullptr);
    auto* currency = engine::Resources::Load<Inventory>("inventories/Currency");
    auto* money = engine::Resources::Load<ItemType>("items/Money");
    const int before = currency->GetAmount(money);
    engine::Input::Current().InjectKey("Space");
    Frames(2);
    EXPECT_EQ(currency->GetAmount(money), before + CashBtn::kAmount);
}

// A phone has no development keys, so no read-out either; the key stays.
class World1WithoutKeyboard : public World1Extras {
protected:
    void SetUp() override {
        World1Extras::SetUp();
        engine::Input::Current().SetKeyboardPresent(false);
    }
};

TEST_F(World1WithoutKeyboard, ShowsNoDevCashReadOut) {
    Start();
    CashUIManager* label = runtime->FindObjectOfType<CashUIManager>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->gameObject()->ActiveInHierarchy());
    EXPECT_NE(runtime->FindObjectOfType<CashBtn>(), nullptr);
}

TEST_F(World1Extras, TheDevKartStaysParkedUntilThePlayerPushesIt) {
    Start();
    TestRide* kart = runtime->FindObjectOfType<TestRide>(true);
    ASSERT_NE(kart, nullptr);
    EXPECT_FALSE(kart->IsEnabled()) << "parked";
    const engine::Vector3 parked = kart->transform().Position();
    auto& in = engine::Input::Current();

    // A drag that walks the player north, far away, leaves it where it is.
    in.InjectPointer(engine::PointerAction::Down, 270, 500);
    Frames(2);
    in.InjectPointer(engine::PointerAction::Move, 270, 600);
    Frames(30);
    in.InjectPointer(engine::PointerAction::Up, 270, 600);
    Frames(5);
    EXPECT_EQ(kart->transform().Position(), parked);

    // Walking into its back pushes it forward.
    Teleport(parked + engine::Vector3(0.f, 0.05f, -1.6f));
    Frames(5);
    const float startZ = Motor()->transform().Position().z;
    in.InjectPointer(engine::PointerAction::Down, 270, 500);
    Frames(2);
    in.InjectPointer(engine::PointerAction::Move, 270, 600);
    Frames(60);
    EXPECT_GT(kart->transform().Position().z, parked.z + 0.5f)
        << "pushed; the player went from z " << startZ << " to " << Motor()->transform().Position().z;
    in.InjectPointer(engine::PointerAction::Up, 270, 600);
    Frames(30);
    const engine::Vector3 stopped = kart->transform().Position();
    Frames(30);
    EXPECT_EQ(kart->transform().Position(), stopped) << "it stops with the finger";
}

TEST_F(World1Extras, DeerAndHensEachKeepAnIdleOfTheirOwnAndFidgetNowAndThen) {
    Start();
    auto* deerController = engine::Resources::Load<engine::RuntimeAnimatorController>("anim/Deer");
    struct Seen {
        bool deer = false;
        float variant = 0.f;
        std::set<std::string> states;
    };
    std::map<AnimParamRandomiser*, Seen> seen;
    const char* names[] = {"Idle", "Watch", "Flick", "Run", "Peck", "Look", "Scratch", "Walk"};
    for (int f = 0; f < 60 * 10; ++f) {
        Frames(1);
        for (AnimParamRandomiser* r : runtime->FindObjectsOfType<AnimParamRandomiser>()) {
            auto* anim = r->GetComponent<engine::Animator>();
            ASSERT_NE(anim, nullptr) << r->gameObject()->Name();
            Seen& s = seen[r];
            s.deer = anim->controller == deerController;
            s.variant = anim->GetFloat("Variant");
            const auto info = anim->GetCurrentStateInfo(0);
            for (const char* n : names)
                if (info.IsName(n)) s.states.insert(n);
        }
    }
    int deer = 0, hens = 0, fidgets = 0;
    std::set<bool> looks;
    for (const auto& [r, s] : seen) {
        EXPECT_GE(s.variant, 0.f);
        EXPECT_LE(s.variant, 1.f);
        const bool alt = s.variant > 0.5f;
        looks.insert(alt);
        (s.deer ? deer : hens) += 1;
        // Standing, each shows only the idle its own value picks.
        const char* other = s.deer ? (alt ? "Idle" : "Watch") : (alt ? "Peck" : "Look");
        EXPECT_FALSE(s.states.count(other)) << (s.deer ? "a deer" : "a hen") << " with " << s.variant;
        fidgets += s.states.count(s.deer ? "Flick" : "Scratch") ? 1 : 0;
    }
    EXPECT_EQ(hens, 3);
    EXPECT_GE(deer, 3);
    EXPECT_EQ(looks.size(), 2u) << "the herd and the hens do not all look alike";
    EXPECT_GE(fidgets, 3) << "in ten seconds most flick or scratch once";
}

TEST_F(World1Extras, TheOrderBellShowsWhileBurgersWaitAtTheGrill) {
    Frames(120);
    HoarderBasedActivator* bell = runtime->FindObjectOfType<HoarderBasedActivator>();
    ASSERT_NE(bell, nullptr);
    ItemHoarder* out = bell->GetComponent<ItemHoarder>();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(bell->target, nullptr);
    EXPECT_FALSE(bell->target->ActiveSelf()) << "nothing cooked yet";
    // The bot cooks and carries the burgers away; the bell follows the tray.
    Autoplay::Start(*runtime);
    // A burger counts from when the tray accepts it, the bell rings when it
    // lands: the two may differ for a flight's length (the first, off the
    // grill, takes about 0.8 s).
    bool shown = false, hiddenAgain = false;
    int differing = 0;
    for (int f = 0; f < 60 * 90 && !hiddenAgain; ++f) {
        Frames(1);
        const bool waiting = out->ItemCount() > 0;
        const bool ringing = bell->target->ActiveSelf();
        differing = ringing == waiting ? 0 : differing + 1;
        ASSERT_LT(differing, 90) << "frame " << f << ": " << out->ItemCount() << " on the tray";
        shown = shown || ringing;
        hiddenAgain = shown && !ringing;
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hiddenAgain) << "the tray was emptied";
}

TEST_F(World1Extras, TheMusicStartsWithTheFirstTouch) {
    auto* music = engine::Resources::Load<HyperAudioEvent_loop>("audio/Music");
    ASSERT_NE(music, nullptr);
    Frames(120);
    EXPECT_LT(music->currentVolum(), 0.f) << "silent before the first touch";
    Start();  // the start panel takes the first tap
    EXPECT_LT(music->currentVolum(), 0.f);
    auto& in = engine::Input::Current();
    in.InjectPointer(engine::PointerAction::Down, 270, 480);
    Frames(2);
    in.InjectPointer(engine::PointerAction::Up, 270, 480);
    Frames(2);
    EXPECT_GE(music->currentVolum(), 0.f) << "the first touch of play starts it";
    Frames(60 * 5);
    EXPECT_GE(music->currentVolum(), 0.f) << "and it goes on";
}

// Footsteps come from the walk clip's own events, through the one-shot
// player, so the settings' mute silences them.
TEST_F(World1Extras, FootstepsFallOnTheWalksBeatAndStopWithTheFeet) {
    Start();
    AudioPlayer* player = AudioPlayer::Instance;
    ASSERT_NE(player, nullptr);
    engine::AudioSource* source = player->audioSource.get();
    ASSERT_NE(source, nullptr);
    auto* steps = Motor()->Graphic()->gameObject()->GetComponent<AnimatorAudioPlayer>();
    ASSERT_NE(steps, nullptr) << "on the animated model, where the clip's events land";
    // Frames of the run at which a footstep started.
    int frame = 0;
    std::vector<int> started;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            Frames(1);
            for (const auto& v : engine::AudioSystem::Get().Voices())
                if (v.source == source && v.oneShot && v.elapsed < kFrameTime * 0.5f) started.push_back(frame);
        }
    };
    auto& in = engine::Input::Current();
    auto walk = [&](int n) {
        in.InjectPointer(engine::PointerAction::Down, 270, 500);
        run(2);
        in.InjectPointer(engine::PointerAction::Move, 270, 600);
        run(n);
        in.InjectPointer(engine::PointerAction::Up, 270, 600);
        run(40);
    };

    run(90);
    EXPECT_TRUE(started.empty()) << "standing still";

    walk(60);
    ASSERT_GE(started.size(), 3u) << "a step every 0.3 s of walking";
    for (size_t i = 1; i < started.size(); ++i)
        EXPECT_NEAR((started[i] - started[i - 1]) * kFrameTime, 0.3f, kFrameTime * 1.5f) << i;
    started.clear();
    run(60);
    EXPECT_TRUE(started.empty()) << "stopped";

    steps->mute = true;
    walk(60);
    EXPECT_TRUE(started.empty()) << "a muted model";
    steps->mute = false;

    AudioPlayer::ChangeMute();
    EXPECT_TRUE(source->mute) << "the settings' mute reaches the footsteps";
    AudioPlayer::ChangeMute();
    EXPECT_FALSE(source->mute);
}

TEST_F(World1Extras, ThePondsRipplesDrift) {
    Frames(120);
    MaterialTiling* ripples = runtime->FindObjectOfType<MaterialTiling>();
    ASSERT_NE(ripples, nullptr);
    auto* r = ripples->GetComponent<engine::RendererBase>();
    ASSERT_TRUE(r && r->Material());
    const engine::Vector2 before = r->Material()->mainTextureOffset();
    Frames(60);
    const engine::Vector2 after = r->Material()->mainTextureOffset();
    EXPECT_NEAR(after.x - before.x, ripples->Speed.x, 0.01f);
    EXPECT_NEAR(after.y - before.y, ripples->Speed.y, 0.01f);
}

TEST_F(World1Extras, WadingIntoThePondSplashesAndLeavesAWakeThatTurnsWithThePlayer) {
    Start();
    CharacterMotor* motor = Motor();
    ASSERT_NE(motor, nullptr);
    engine::GameObject* wake = motor->transform().Find("Wake") ? motor->transform().Find("Wake")->gameObject() : nullptr;
    ASSERT_NE(wake, nullptr);
    auto* ps = wake->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->IsPlaying()) << "dry";
    const size_t splashesBefore = runtime->FindObjectsOfType<engine::ParticleSystem>().size();
    Teleport({8.f, 0.1f, 22.f});
    Frames(10);
    ASSERT_EQ(motor->CurrentState(), FootingState::Water);
    EXPECT_TRUE(ps->IsPlaying()) << "a wake while wading";
    EXPECT_GT(runtime->FindObjectsOfType<engine::ParticleSystem>().size(), splashesBefore) << "a splash on the way in";
    // Walk along the pond: the wake's particles face the way the player goes.
    auto& in = engine::Input::Current();
    in.InjectPointer(engine::PointerAction::Down, 270, 500);
    Frames(2);
    in.InjectPointer(engine::PointerAction::Move, 370, 500);
    Frames(30);
    in.InjectPointer(engine::PointerAction::Up, 370, 500);
    Frames(2);
    engine::Transform* model = motor->Graphic();
    ASSERT_NE(model, nullptr);
    const float heading = model->LocalEulerAngles().y;
    EXPECT_NEAR(ps->startRotation.constant, heading, 1.f);
    // The foam band lies flat and turns across the heading.
    EXPECT_NEAR(ps->shapeRotation.x, 90.f, 1e-3f);
    EXPECT_NEAR(ps->shapeRotation.y, heading, 1.f);
    Teleport({0.f, 0.1f, 0.f});
    Frames(10);
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
    EXPECT_FALSE(ps->IsPlaying()) << "out of the water";
}

// The grill, the fryer and the oven each sweep a glow once they have popped in.
class World1StationGlow : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        for (const char* area : {"A02", "A03", "A04"}) store.SetInt(std::string("World_1") + area + "Money", 0);
    }
};

TEST_F(World1StationGlow, TheFryerSweepsAGlowOnceItHasPoppedIn) {
    Frames(120);
    GlowLine* glow = nullptr;
    for (GlowLine* g : runtime->FindObjectsOfType<GlowLine>(true))
        if (g->gameObject()->Name() == "Fryer") glow = g;
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->renderers().empty()) << "the fryer's own parts";
    UnlockAreaMultiTargeter* targets = nullptr;
    for (UnlockAreaMultiTargeter* t : runtime->FindObjectsOfType<UnlockAreaMultiTargeter>(true))
        if (t->gameObject()->Name() == "Area 5 Fryer") targets = t;
    ASSERT_NE(targets, nullptr);
    EXPECT_FALSE(glow->IsSweeping());
    targets->JustUnlocked();
    bool swept = false;
    for (int f = 0; f < 90 && !swept; ++f) {
        Frames(1);
        swept = glow->IsSweeping();
    }
    EXPECT_TRUE(swept);
}

}  // namespace
}  // namespace game::test
