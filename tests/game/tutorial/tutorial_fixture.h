#pragma once
// A tutorial manager built from code, with its guide objects and a shared
// player transform, over the stations fixture (item types, stockpiles,
// factories).
#include <string>
#include <vector>

#include "engine/platform/analytics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/lines.h"
#include "engine/render/renderers.h"
#include "game/core/scriptable_values.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_step.h"
#include "tests/game/stations/stations_fixture.h"

namespace game::test {

// A step driven by the test: it starts when told (or at once when targeted)
// and records what the manager asked of it.
class ScriptStep : public TutorialStep {
public:
    bool startAtOnce = true;
    TutorialType type = TutorialType::LineArrow;
    std::string eventName = "Script";
    engine::Vector3 point{0.f};
    bool wantsFocus = false;
    int prepared = 0;
    int targeted = 0;
    // Whether the guide line was on when the start reached the manager.
    std::vector<std::string> log;

    TutorialType Type() const override { return type; }
    engine::Vector3 BasePoint() const override { return point; }
    std::string EventName() const override { return eventName; }
    bool focus() const override { return wantsFocus; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override { return {progress, 3}; }
    void TutorialPrepare() override { ++prepared; }
    void OnTutorialTargeted() override {
        ++targeted;
        if (startAtOnce) Begin();
    }
    void Begin() {
        RaiseStart();
        PointerActivation(true);
    }
    // Begins without showing the guide, as steps with no guide of their own do.
    void BeginQuietly() { RaiseStart(); }
    void Progress() {
        ++progress;
        RaiseProgress();
    }
    void Complete() { RaiseComplete(); }

    int progress = 0;
};

class TutorialTest : public StationsTest {
protected:
    TutorialTest() {
        start = MakeAsset<ScriptableEvent>("events/TutorialStart");
        player = MakeAsset<ScriptableTransform>("player/Transform");
        engine::GameObject* p = h.Create("Player");
        p->SetActive(false);
        p->AddComponent<ScriptTransformSet>()->target = player;
        p->SetActive(true);
        playerObject = p;
    }

    ScriptStep* Step(const std::string& name, bool atOnce = true) {
        auto* s = h.Create(name)->AddComponent<ScriptStep>();
        s->startAtOnce = atOnce;
        s->eventName = name;
        return s;
    }

    // The manager over `steps` (created, not started: step a frame for that).
    TutorialManager* Manager(const std::vector<engine::Component*>& steps, float delay = 0.5f, int saveOffset = 0) {
        engine::GameObject* g = h.Create("Tutorial");
        g->SetActive(false);
        pointers = h.Create("Pointers", &g->transform());
        engine::GameObject* lineObject = h.Create("Line", &pointers->transform());
        line = lineObject->AddComponent<engine::LineRenderer>();
        line->SetPositionCount(2);
        engine::GameObject* markerObject = h.Create("Marker", &pointers->transform());
        marker = markerObject->AddComponent<engine::SpriteRenderer>();
        arrow = h.Create("Arrow", &markerObject->transform());
        auto* m = g->AddComponent<TutorialManager>();
        for (engine::Component* c : steps) m->TutorialTargets.emplace_back(c);
        m->gameStartEvent = start;
        m->perTutorialDelay = delay;
        m->tutorialSaveOffset = saveOffset;
        m->Player = player;
        m->ArrowLine = engine::Ref<engine::LineRenderer>(line);
        m->AreaObject = engine::Ref<engine::SpriteRenderer>(marker);
        m->AreaObjectArrow = engine::Ref<engine::GameObject>(arrow);
        m->TutorialPointers_go = engine::Ref<engine::GameObject>(pointers);
        g->SetActive(true);
        return m;
    }

    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : engine::Analytics::Events())
            if (e.event.rfind(prefix, 0) == 0) out.push_back(e.event);
        return out;
    }
    static int SavedStep() { return engine::Prefs::GetInt("World_1StepKey", -1); }
    static bool Finished() { return engine::Prefs::GetInt("World_1TutorialKey", 0) == 1; }

    ScriptableEvent* start = nullptr;
    ScriptableTransform* player = nullptr;
    engine::GameObject* playerObject = nullptr;
    engine::GameObject* pointers = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::SpriteRenderer* marker = nullptr;
    engine::GameObject* arrow = nullptr;
};

}  // namespace game::test
