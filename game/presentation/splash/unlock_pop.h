#pragma once
// An area's bought things pop into place: each target grows from a fifth of
// its size and drops from a little above, with the unlock sound.
#include <vector>

#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/interfaces.h"
#include "game/presentation/splash/splash_object.h"

namespace game {

class HyperAudioEvent;
class ScriptableInt;
class TextPopup;

class UnlockPop : public SplashObject, public IUnlockable {
public:
    std::vector<engine::Ref<engine::Transform>> targets;
    // Pops each child of a target about its own pivot (for groups placed at the origin).
    bool eachChild = false;
    // Null: the Splasher on this object.
    engine::Ref<game::Splasher> runner;
    float duration = 0.35f;
    float startScale = 0.2f;
    float dropHeight = 0.6f;
    HyperAudioEvent* sound = nullptr;
    // A floating number over the first target ("Area 3"), read from popupValue.
    engine::Ref<TextPopup> popup;
    ScriptableInt* popupValue = nullptr;
    // Where it floats; null: over the first target.
    engine::Ref<engine::Transform> popupAt;
    float popupHeight = 2.5f;
    float popupFadeDelay = 1.2f;
    // The camera looks at what was bought this long (0: it stays on the player).
    float focusSeconds = 1.5f;
    // Once everything has come to rest (a glow sweep over what was bought).
    engine::CallbackList PopEnded;

    void Unlock(bool unlock) override;
    void JustUnlocked() override;
    // The last splash to end reshapes the navigation mesh around the targets at rest.
    void OnSplashEnds() override;

    // Splashes still running.
    bool IsPopping() const { return !SplashIndexes().empty(); }

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    struct Rest {
        engine::Ref<engine::Transform> target;
        engine::Vector3 position{0.f};
        engine::Vector3 scale{1.f};
    };
    void PutAtRest();
    void ReshapeNavigation();
    engine::RuntimeOnly<std::vector<Rest>> rest_;
};

}  // namespace game
