/*
 * Checks how the audio manager lends out sources: one pool for each clip type, growing when its
 * sources are all busy and reusing those that have finished or been stopped. Requests go through
 * static functions that find the current manager in AudioManager::instance, so the tests also
 * cover having none, having two and changing scenes. A refused request returns null. Sources are
 * compared by pointer to tell reuse from growth, and plays made without a step between them
 * overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/runtime.h"
#include "tests/game/audio/audio_fixture.h"

namespace game {
namespace {

using AudioManagerTest = test::AudioTest;

// A set lets tests compare which sources a pool owns without depending on their order.
std::set<engine::AudioSource*> SourcesOf(const AudioSourcePool& pool) {
    std::set<engine::AudioSource*> out;
    for (const auto& r : pool.AllSource) out.insert(r.get());
    return out;
}

TEST_F(AudioManagerTest, PoolGrowsToTheBusiestMomentAndReusesFinishedSources) {
    AudioManager* m = Manager();
    engine::AudioClip* pop = Clip("pop", 0.1f);
    std::set<engine::AudioSource*> first;
    // No time passes between the three plays, so none can reuse another's source and the pool has
    // to reach three.
    for (int i = 0; i < 3; ++i) first.insert(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false));
    EXPECT_EQ(first.size(), 3u);
    AudioSourcePool* pool = Pool(m, ClipType::sfx);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(SourcesOf(*pool), first);
    EXPECT_EQ(pool->gameObject()->Name(), "sfx");
    EXPECT_EQ(pool->transform().Parent(), &m->transform());

    // 0.15 s outlasts the 0.1 s clip, so all three sources are free again.
    h.StepSeconds(0.15f);
    std::set<engine::AudioSource*> second;
    for (int i = 0; i < 3; ++i) second.insert(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false));
    EXPECT_EQ(second, first);
    EXPECT_EQ(pool->AllSource.size(), 3u);

    // A fourth at the same time needs a fourth source.
    EXPECT_EQ(first.count(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false)), 0u);
    EXPECT_EQ(pool->AllSource.size(), 4u);
}

TEST_F(AudioManagerTest, PlayedSourceCarriesTheRequest) {
    Manager();
    engine::AudioClip* pop = Clip("pop", 0.1f);
    engine::AudioClip* hum = Clip("hum", 0.1f);
    engine::AudioSource* s = AudioManager::PlayClip(hum, ClipType::sfx, 0.4f, true);
    // Stopping the loop frees its source at once, with no step, so the next request can take it.
    AudioManager::StopSource(ClipType::sfx, s);
    // The same source, reused: every setting comes from the new request.
    ASSERT_EQ(AudioManager::PlayClip(pop, ClipType::sfx, 0.9f, false), s);
    EXPECT_EQ(s->clip, pop);
    EXPECT_FLOAT_EQ(s->volume, 0.9f);
    EXPECT_FALSE(s->loop);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioManagerTest, LoopsStayBusyUntilStoppedAndOneShotsAreNotStopped) {
    AudioManager* m = Manager();
    engine::AudioClip* hum = Clip("hum", 0.1f);
    engine::AudioClip* pop = Clip("pop", 0.1f);
    engine::AudioSource* loop = AudioManager::PlayClip(hum, ClipType::sfx, 1.f, true);
    engine::AudioSource* shot = AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false);
    // Both clips last 0.1 s, so after 0.3 s the one-shot's source is free while the loop's is
    // still taken.
    h.StepSeconds(0.3f);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false), shot);  // not the loop's source

    AudioManager::StopSource(ClipType::sfx, shot);  // a one-shot is left to finish
    EXPECT_TRUE(shot->IsPlaying());
    AudioManager::StopSource(ClipType::music, loop);  // not that pool's source
    EXPECT_TRUE(loop->IsPlaying());

    AudioManager::StopSource(ClipType::sfx, loop);
    EXPECT_FALSE(loop->IsPlaying());
    // If the source were queued twice, two later requests would be given the same one and the
    // second would cut off the first.
    AudioManager::StopSource(ClipType::sfx, loop);  // twice: still queued once
    AudioSourcePool* pool = Pool(m, ClipType::sfx);
    EXPECT_EQ(std::count_if(pool->EmptySources.begin(), pool->EmptySources.end(),
                            [&](const auto& r) { return r.get() == loop; }),
              1);
    // The stopped loop is next in line, then a new source; never the same one twice.
    engine::AudioSource* a = AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false);
    engine::AudioSource* b = AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false);
    EXPECT_EQ(a, loop);
    EXPECT_NE(b, loop);
    EXPECT_NE(b, shot);
    // The loop's source, the one-shot's and one new source make three; the one-shot is still
    // playing, so it could not be lent again.
    EXPECT_EQ(pool->AllSource.size(), 3u);
}

TEST_F(AudioManagerTest, PositionalRequestsPlayOnlyOnOrOutsideTheListenerArea) {
    Listener({10, 0, 20});
    struct Case {
        engine::Vector2 area;
        engine::Vector3 offset;
        bool plays;
    };
    // The area is a full width and depth centred on the listener, so {10, 10} reaches 5 units each
    // way. A request is refused only when it lies strictly inside on both axes: an offset of 4 is
    // refused, while 5 plays. With {10, 4} the depth reaches 2, so 3 plays, and a zero area has no
    // inside at all.
    const Case cases[] = {
        {{10, 10}, {0, 0, 0}, false},   // at the listener
        {{10, 10}, {4, 0, -4}, false},  // strictly inside
        {{10, 10}, {6, 0, 0}, true},    // beyond the edge along x
        {{10, 10}, {0, 0, -6}, true},   // beyond the edge along z
        {{10, 10}, {5, 0, 0}, true},    // on the edge
        {{10, 10}, {0, 40, 0}, false},  // height does not count
        {{10, 4}, {0, 0, 3}, true},     // depth is the second value
        {{0, 0}, {0, 0, 0}, true},      // no area: everything plays
    };
    AudioManager* m = Manager();
    engine::AudioClip* pop = Clip("pop");
    for (const Case& c : cases) {
        // The area is changed on the live manager and has to apply to the next request.
        m->ListenerArea = c.area;
        const engine::Vector3 at = engine::Vector3(10, 0, 20) + c.offset;
        engine::AudioSource* s = AudioManager::PlayClip(pop, ClipType::sfx, at, 1.f, false);
        EXPECT_EQ(s != nullptr, c.plays) << "area " << c.area.x << "x" << c.area.y << ", offset "
                                         << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        // A non-positional request is never filtered.
        EXPECT_NE(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false), nullptr);
    }

    auto* e = Event<HyperAudioEvent_Simple>("pop");
    e->clip = pop;
    m->ListenerArea = {10, 10};
    e->PlayClip(engine::Vector3(10, 0, 20));
    EXPECT_FALSE(e->cachedSource);
    // x = 16 is 6 units from the listener, past the 5-unit reach; the refused play before it left
    // no source behind.
    e->PlayClip(engine::Vector3(16, 0, 20));
    EXPECT_TRUE(e->cachedSource);
}

TEST_F(AudioManagerTest, PositionalRequestsNeedAListener) {
    Manager();
    engine::AudioClip* pop = Clip("pop");
    // The manager's area is zero here, so it is the lack of a listener and not the distance that
    // refuses this request.
    EXPECT_EQ(AudioManager::PlayClip(pop, ClipType::sfx, {50, 0, 50}, 1.f, false), nullptr);
    EXPECT_NE(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false), nullptr);
}

TEST_F(AudioManagerTest, WithoutAManagerNothingPlays) {
    engine::AudioClip* pop = Clip("pop");
    auto* e = Event<HyperAudioEvent_loop>("hum");
    e->clip = pop;
    // The same checks run before a manager exists and after one has been destroyed, so its removal
    // has to bring back the starting state in full.
    auto check = [&](const char* when) {
        EXPECT_EQ(AudioManager::instance, nullptr) << when;
        EXPECT_EQ(AudioManager::PlayClip(pop, ClipType::sfx, 1.f, false), nullptr) << when;
        EXPECT_EQ(AudioManager::PlayClip(pop, ClipType::music, {9, 9, 9}, 1.f, true), nullptr) << when;
        e->PlayClip();
        EXPECT_FALSE(e->cachedSource) << when;
        e->StopAudio();
        EXPECT_EQ(e->currentVolum(), -1.f) << when;
        EXPECT_EQ(sys->BusyChannels(), 0) << when;
    };
    check("before any manager");

    AudioManager* m = Manager();
    // This source loops, so it cannot fall silent by reaching its end; only the manager's removal
    // can free the channel.
    engine::AudioSource* s = AudioManager::PlayClip(pop, ClipType::sfx, 1.f, true);
    ASSERT_NE(s, nullptr);
    engine::Runtime::Get().Destroy(m->gameObject());
    h.Step();
    AudioManager::StopSource(ClipType::sfx, s);  // a dead source: ignored
    check("after the manager went");
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
    AudioManager* first = Manager();
    engine::GameObject* secondObject = Manager()->gameObject();
    // The second manager's object is still there when Manager returns and is gone after the step,
    // so a Ref is used to see it disappear.
    engine::Ref<engine::GameObject> second(secondObject);
    h.Step();
    EXPECT_FALSE(second);
    // The second manager's departure must not clear the instance that belongs to the first.
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_NE(AudioManager::PlayClip(Clip("pop"), ClipType::sfx, 1.f, false), nullptr);
}

TEST_F(AudioManagerTest, AfterASceneChangeTheNewSceneManagerPlaysAndOldSourcesAreGone) {
    // LoadSceneNow takes an index into this list, so 1 is A and 2 is B. Each scene's builder makes
    // its own manager.
    h.Rt().SetBuildScenes({"", "A", "B"});
    for (const char* scene : {"A", "B"})
        h.Rt().RegisterSceneBuilder(scene, [this](engine::Scene&) { Manager(); });
    auto* e = Event<HyperAudioEvent_loop>("music");
    e->clip = Clip("music", 0.5f);
    e->clipType = ClipType::music;

    h.Rt().LoadSceneNow(1);
    engine::Ref<AudioManager> first(AudioManager::instance);
    e->PlayClip();
    ASSERT_TRUE(e->cachedSource);
    h.Rt().LoadSceneNow(2);
    // The event is an asset and outlives the scene, but its source does not, so the reference has
    // to read as empty rather than point at a destroyed object.
    EXPECT_FALSE(e->cachedSource);  // went with the old scene's pool
    EXPECT_EQ(e->currentVolum(), -1.f);
    EXPECT_EQ(sys->BusyChannels(), 0);
    // The old manager's removal must not leave the instance null once the new scene has set up its
    // own.
    ASSERT_NE(AudioManager::instance, nullptr);
    EXPECT_FALSE(first);
    // The event is not reset by hand: the same object plays again through the new manager.
    e->PlayClip();
    EXPECT_TRUE(e->cachedSource && e->cachedSource->IsPlaying());
}

}  // namespace
}  // namespace game
