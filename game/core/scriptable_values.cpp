/*
 * Ties shared values and events to the engine's services: integers are read from and written to
 * the preference store, and a component runs its callback list once when a shared event fires.
 */
#include "game/core/scriptable_values.h"

#include "engine/prefs/prefs.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(FootingState) {
    static const engine::EnumInfo info{{{"Ground", 0}, {"Water", 1}, {"Air", 2}}};
    return info;
}

void ScriptableInt::Load() {
    ValueChangeEvent.Clear();
    _value = engine::Prefs::GetInt(saveKey, defaultValue);
}

void ScriptableInt::Save() {
    engine::Prefs::SetInt(saveKey, _value);
}

void ScriptableInt::Fields(engine::FieldVisitor& v) {
    ScriptableValue<int>::Fields(v);
    v.Field("saveKey", saveKey);
    v.Field("defaultValue", defaultValue);
}

void EventReciever::Created() {
    if (targetEvent) targetEvent->Event.Add(this, &EventReciever::Call);
}

// Unsubscribing comes before the callbacks run, so one that fires the same event again does not
// start the list a second time.
void EventReciever::Call() {
    // Reacts to the first firing only.
    if (targetEvent) targetEvent->Event.Remove(this, &EventReciever::Call);
    calls.Invoke();
}

void EventReciever::Fields(engine::FieldVisitor& v) {
    v.Field("targetEvent", targetEvent);
    calls.VisitField(v, "calls");
}

}  // namespace game
