#pragma once
// A pooled bubble over a character's head that pops in, and pops out when
// closed (unless it loops), then goes back to its pool.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/core/pools.h"

namespace game {

class Emoji : public PooledComponent {
public:
    using Callback = std::function<void()>;

    bool IsLoop() const { return st.isLoop; }

    // Called on a template: an instance from its pool on `point`.
    Emoji* Create(engine::Transform* point, bool loop, Callback callBack);
    void Animate();
    void Close();
    void Stop();
    void Deactive();

    void ObjectInitiated() override;
    static void Operations(engine::OperationTable& ops);

private:
    void OnClipEnd(const std::string& name);

    struct State {
        engine::Ref<engine::Animator> emojiAnim;
        engine::Ref<engine::ClipPlayer> anim;
        Callback callBack;
        bool isLoop = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
