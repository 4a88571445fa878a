#include "app/debug_overlay.h"

#include "engine/core/runtime.h"
#include "engine/render/window.h"

#ifdef CARRYALL_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>
#include <variant>

#include "engine/content/json_writer.h"
#include "engine/core/debug_draw.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#endif

namespace carryall {

#ifdef CARRYALL_IMGUI

// Lives on the heap behind `state_`, so its address stays fixed for the draw callback that holds a
// plain pointer to it. The runtime and window are borrowed, not owned.
struct DebugOverlay::State {
    engine::Runtime* runtime = nullptr;
    engine::Window* window = nullptr;
    int overlayId = 0;
    bool visible = false;
};

namespace {

// Recurses through the children, but only below nodes the user has opened: a closed node returns
// at once, so its subtree costs nothing. ImGui hides what follows "##" yet includes it in the id,
// so two objects of the same name still open and close separately.
void DrawObject(engine::GameObject& g) {
    std::string label = g.Name() + (g.ActiveInHierarchy() ? "" : " (inactive)") + "##" +
                        std::to_string(reinterpret_cast<uintptr_t>(&g));
    if (!ImGui::TreeNode(label.c_str())) return;
    auto p = g.transform().Position();
    ImGui::Text("position %.2f %.2f %.2f  tag %s  layer %d", p.x, p.y, p.z, g.Tag().c_str(), g.Layer());
    for (auto& c : g.Components()) {
        if (!c->IsAlive()) continue;
        std::string name = c->ClassInfo().name + (c->IsEnabled() ? "" : " (disabled)");
        // The component's address is the id, which keeps two components of one class on the same
        // object apart.
        if (ImGui::TreeNode(c.get(), "%s", name.c_str())) {
            std::string fields = engine::content::FieldsToJson(*c).dump(2);
            // Unformatted, because a field's text may contain a percent sign.
            ImGui::TextUnformatted(fields.c_str());
            ImGui::TreePop();
        }
    }
    for (engine::Transform* child : g.transform().Children())
        if (child->gameObject()->IsAlive()) DrawObject(*child->gameObject());
    ImGui::TreePop();
}

// Runs inside the renderer's overlay pass with the GL context current. Both backends must start
// their frame before `ImGui::NewFrame`, which reads the display size and input they supply.
void DrawWindow(DebugOverlay::State& s) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
    ImGui::Begin("Carryall debug (F1)");
    auto& clock = s.runtime->GetClock();
    const auto& stats = s.runtime->Module<engine::Renderer>().Stats();
    ImGui::Text("frame %llu  %.2f ms  time %.1f s", static_cast<unsigned long long>(clock.frameCount),
                clock.unscaledDeltaTime * 1000.f, clock.gameTime);
    ImGui::Text("draw calls %d  triangles %d  instances %d", stats.drawCalls, stats.triangles,
                stats.instances);
    if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (engine::Scene* scene : s.runtime->LoadedScenes()) {
            if (!ImGui::TreeNode(scene, "%s (%d)", scene->Name().c_str(), scene->BuildIndex())) continue;
            for (engine::GameObject* root : scene->RootObjects()) DrawObject(*root);
            ImGui::TreePop();
        }
    }
    if (ImGui::CollapsingHeader("Preference store")) {
        if (engine::PreferenceStore* store = engine::Prefs::Current()) {
            for (const auto& e : store->All()) {
                // Strings are shown in quotes, so a saved text "5" can be told from the number 5.
                std::string v = std::visit(
                    [](const auto& x) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) {
                            return "\"" + x + "\"";
                        } else {
                            return std::to_string(x);
                        }
                    },
                    e.value);
                ImGui::Text("%s = %s", e.key.c_str(), v.c_str());
            }
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace

DebugOverlay::DebugOverlay(engine::Runtime& runtime, engine::Window& window)
    : state_(std::make_unique<State>()) {
    state_->runtime = &runtime;
    state_->window = &window;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    // Needs the window's GL context to be current on this thread already.
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    State* s = state_.get();
    state_->overlayId = runtime.Module<engine::Renderer>().AddOverlay(
        [s] {
            if (s->visible) DrawWindow(*s);
        },
        1000);
}

DebugOverlay::~DebugOverlay() {
    // The runtime or its renderer may be gone by now, hence both null checks. The callback has to
    // go before the ImGui context and the state it points to.
    if (engine::Runtime* rt = engine::Runtime::Current())
        if (auto* r = rt->GetSubsystem<engine::Renderer>()) r->RemoveOverlay(state_->overlayId);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugOverlay::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        state_->visible = !state_->visible;
        // Development read-outs in the game's own HUD show with the overlay.
        engine::DebugDraw::SetView("overlay", state_->visible);
        return true;
    }
    if (!state_->visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGuiIO& io = ImGui::GetIO();
    bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                 e.type == SDL_MOUSEWHEEL;
    bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

bool DebugOverlay::Available() {
    return true;
}

#else

struct DebugOverlay::State {};
DebugOverlay::DebugOverlay(engine::Runtime&, engine::Window&) {}
DebugOverlay::~DebugOverlay() = default;
bool DebugOverlay::HandleEvent(const SDL_Event&) {
    return false;
}
bool DebugOverlay::Available() {
    return false;
}

#endif

}  // namespace carryall
