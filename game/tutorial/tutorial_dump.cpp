#include "game/tutorial/tutorial_dump.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "game/core/lifecycle.h"
#include "game/tutorial/tutorial_manager.h"

namespace game {

void DumpTutorial(engine::Runtime&, nlohmann::json& dump) {
    const bool finished = TutorialManager::IsFinished();
    int index = engine::Prefs::GetInt(LevelLoad::WorldKey.get() + TutorialManager::TUTORIALSTEPINDEX, 0);
    nlohmann::json name = nullptr;
    bool running = false;
    if (TutorialManager* m = TutorialManager::Instance) {
        index = m->CurrentStepIndex();
        if (ITutorialTarget* s = m->StepAt(index); s && !finished) name = s->EventName();
        running = m->CurrentStep() != nullptr;
    }
    dump["tutorial"] = {{"index", index}, {"name", name}, {"running", running}, {"finished", finished}};
}

}  // namespace game
