/*
 * Checks that calling Play by name sends the component's sound event to a pooled sfx source, and
 * that an unset event is harmless.
 */
#include <gtest/gtest.h>

#include "game/audio/sound_event_player.h"
#include "tests/game/audio/audio_fixture.h"

namespace game::test {
namespace {

using SoundEventPlayerTest = AudioTest;

TEST_F(SoundEventPlayerTest, PlaysItsEventWhenCalledByName) {
    Listener();
    AudioManager* m = Manager();
    auto* step = Event<HyperAudioEvent_Simple>("step");
    step->clip = Clip("step", 0.2f);
    auto* player = h.Create("feet")->AddComponent<SoundEventPlayer>();
    player->sound = step;
    ASSERT_TRUE(player->CallOperation("Play"));  // as an animation event or button binding would
    AudioSourcePool* pool = Pool(m, ClipType::sfx);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->AllSource.size(), 1u);
    EXPECT_TRUE(pool->AllSource[0]->IsPlaying());

    player->sound = nullptr;
    // Still true without an event: the result tells that the operation was called, not that a
    // sound started.
    EXPECT_TRUE(player->CallOperation("Play"));  // nothing to play: nothing happens
}

}  // namespace
}  // namespace game::test
