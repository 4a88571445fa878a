#include "game/tutorial/dispence_trash_tutorial.h"

#include "game/stations/trash_can.h"

namespace game {

engine::Vector3 DispenceTrash_Tutorial::BasePoint() const {
    const TrashCan* can = target.get();
    return can ? can->StandPos() : transform().Position();
}

void DispenceTrash_Tutorial::OnTutorialTargeted() {
    RaiseStart();
    if (TrashCan* can = target.get()) {
        st.Get().counting = true;
        can->TrashDispenceEvent.Add(this, &DispenceTrash_Tutorial::OnTrashDrop);
    }
}

void DispenceTrash_Tutorial::OnTrashDrop() {
    State& s = st;
    if (!s.counting) return;
    s.currentDropCount += 1;
    RaiseProgress();
    if (s.currentDropCount < Count) return;
    s.counting = false;
    if (TrashCan* can = target.get()) can->TrashDispenceEvent.Remove(this, &DispenceTrash_Tutorial::OnTrashDrop);
    RaiseComplete();
}

void DispenceTrash_Tutorial::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("tutorialIcon", tutorialIcon);
    v.Field("Count", Count);
}

}  // namespace game
