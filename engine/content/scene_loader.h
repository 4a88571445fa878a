#pragma once
// Scenes from content/scenes/<Name>.json, the build list from
// content/build.json, and the whole-folder check behind --check-content.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resources.h"

namespace engine {
class FieldVisitor;
}

namespace engine::content {

// build.json: {"scenes": ["", "Boot", "World_1"]}; index 0 is unused. Every
// named scene must have its file. Throws ContentError.
std::vector<std::string> ReadBuildScenes(const std::filesystem::path& root);

// For a field listing scenes that play loads by name later (so a wrong name
// would only fail then): when `v` reads content, the list must name at least
// one scene and only scenes of build.json. Each fault is an error of the file
// being read, at the field's path. Nothing is checked when the content has no
// readable build list (its own errors say why) or the reader no store.
void CheckBuildSceneNames(FieldVisitor& v, std::string_view field, const std::vector<std::string>& names);

// Fills `scene` from scenes/<name>.json under the store's root. On any error
// throws ContentError with every error line and leaves nothing of the file
// alive in the scene.
void LoadSceneFile(Scene& scene, std::string_view name, ResourceStore& store);

// The same from scene JSON text; `file` names it in errors.
void LoadSceneText(Scene& scene, const std::string& text, ResourceStore& store, const std::string& file);

// Loads a scene made from JSON text now, replacing the loaded scenes like any
// scene load (hooks run once the whole text is in). For tests and tools.
Scene& LoadSceneFromText(Runtime& runtime, const std::string& name, const std::string& text);

// Points the runtime's resource store at `root`, sets the build list from
// build.json and loads scenes from their files (throws ContentError).
void InstallSceneLoader(Runtime& runtime, const std::filesystem::path& root);

// Loads every scene, template and data asset under `dir` without running
// anything and returns every error line (empty when the content is clean).
std::vector<std::string> CheckContent(const std::filesystem::path& dir);

// The same at start-up: throws ContentError with every error line, so that
// broken content stops the game before any scene plays.
void ValidateContent(const std::filesystem::path& dir);

}  // namespace engine::content
