#include "game/presentation/components/test_ride.h"

#include "engine/core/time.h"
#include "game/player/input.h"

namespace game {

void TestRide::Created() {
    if (!inputProvider || !inputProvider->InputManager()) return;
    inputProvider->OnTouch().Add(this, &TestRide::OnTouch);
    inputProvider->OnDrag().Add(this, &TestRide::OnDrag);
}

void TestRide::Tick() {
    transform().Translate(MovementDirection * Speed * engine::Time::DeltaTime(), engine::Space::Self);
}

}  // namespace game
