#include "game/customers/emoji.h"

namespace game {

void Emoji::ObjectInitiated() {
    auto* a = GetComponentInChildren<engine::Animator>(true);
    st.emojiAnim = engine::Ref<engine::Animator>(a);
    if (a) a->speed = 0.7f;
    auto* clips = GetComponent<engine::ClipPlayer>();
    st.anim = engine::Ref<engine::ClipPlayer>(clips);
    if (clips) clips->OnClipEnd.Add(this, &Emoji::OnClipEnd);
}

Emoji* Emoji::Create(engine::Transform* point, bool loop, Callback callBack) {
    auto* e = Get<Emoji>(point, true);
    if (!e) return nullptr;
    e->st.isLoop = loop;
    e->st.callBack = std::move(callBack);
    e->Animate();
    return e;
}

void Emoji::Animate() {
    if (engine::ClipPlayer* c = st.anim.get()) {
        c->Rewind();
        c->Play();
    }
}

void Emoji::Close() {
    if (st.isLoop) return;
    if (engine::Animator* a = st.emojiAnim.get()) a->Play("Emote", -1, 0.f);
    engine::ClipPlayer* c = st.anim.get();
    // Without a closing clip there is nothing to wait for.
    if (!c || !c->Play("Emoji_Close")) Deactive();
}

void Emoji::Stop() {
    st.isLoop = false;
    Close();
}

void Emoji::OnClipEnd(const std::string& name) {
    if (name == "Emoji_Close") Deactive();
}

void Emoji::Deactive() {
    Callback call = std::move(st.callBack);
    st.callBack = nullptr;
    if (call) call();
    gameObject()->SetActive(false);
}

void Emoji::Operations(engine::OperationTable& ops) {
    ops.Add("Animate", &Emoji::Animate);
    ops.Add("Close", &Emoji::Close);
    ops.Add("Stop", &Emoji::Stop);
    ops.Add("Deactive", &Emoji::Deactive);
}

}  // namespace game
