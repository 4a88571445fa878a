#pragma once
// Item icons drawn from the items' own meshes. Each icon is one cell of a
// shared atlas page, drawn with an orthographic camera that frames the
// object's world bounds from a fixed three-quarter view and lit like the
// scene (the main light, or the default light direction).
//
// The baker is a runtime module: `Runtime::Get().Module<IconBaker>()`. It
// owns its sprites and atlas pages; they live until Clear() or until the
// runtime goes.
//
// Objects are drawn straight from their mesh renderers, so templates in the
// runtime's inert TemplateScene bake just like scene objects, without being
// copied or registered with the renderer. Only MeshRenderer and
// SkinnedMeshRenderer parts are drawn (no sprites, particles or lines).
//
// Atlas pages are Texture2Ds because that is what a Sprite shows: each cell
// is drawn into a small render target and read back into the page, so
// icons also survive the GL context going away.
//
// Without a window (headless runs that do not render) Bake() returns the
// shared Placeholder() — a plain white sprite — and caches nothing, so a
// later bake with a window draws the real icon.
//
// With a cache folder, each drawn cell is also kept there under a hash of
// everything that decides its pixels (meshes, materials, shaders, colours,
// placement, light, view, cell size and the GL implementation), and a later
// run with the same inputs copies the cell back instead of drawing it. The
// pixels are the ones drawn, so a cached icon is the icon.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/render/texture.h"

namespace engine {

class Renderer;
struct DrawItem;

class IconBaker : public Subsystem {
public:
    // Page and cell sizes in pixels; the cell is clamped into the page.
    explicit IconBaker(int atlasSize = 1024, int cellSize = 128);
    ~IconBaker() override;

    // The view for later bakes: degrees looking down, degrees turned about
    // the vertical, and the share of the cell left empty on each side.
    float pitch = 30.f;
    float yaw = 45.f;
    float padding = 0.08f;

    // The icon of `root` and everything under it: drawn on first request,
    // then the same sprite for that root. A template kept inactive still
    // bakes; parts switched off inside it are left out.
    Sprite* Bake(const GameObject& root);
    // The same for a list, in order; null entries get the placeholder.
    std::vector<Sprite*> BakeAll(std::span<const GameObject* const> roots);
    // Draws the icon again into its own cell (after the object's look changed).
    Sprite* Rebake(const GameObject& root);

    // The cached icon of `root`, or null.
    Sprite* Find(const GameObject& root) const;
    size_t Count() const { return entries_.size(); }
    // Drops every icon and page; sprites handed out before are gone.
    void Clear();

    // Where drawn cells are kept between runs; empty (the default) keeps none.
    void SetCacheDir(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
    const std::filesystem::path& CacheDir() const { return cacheDir_; }

    // What Bake() returns without a window to draw with.
    Sprite* Placeholder() { return &placeholder_; }

    int AtlasSize() const { return atlasSize_; }
    int CellSize() const { return cellSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    Texture2D* Page(int index) const;

private:
    struct Entry {
        int cell = 0;  // over all pages
        std::unique_ptr<Sprite> sprite;
    };
    class Session;

    Renderer* DrawingRenderer(const GameObject* root) const;
    Sprite* BakeWith(Session& session, const GameObject& root, bool redraw);
    Texture2D& PageFor(int cell);
    Rect CellRect(int cell) const;
    Entry& EntryFor(const GameObject& root);
    void WriteCell(int cell, const std::vector<uint8_t>& px);
    std::optional<uint64_t> CacheKey(const std::vector<DrawItem>& items, Renderer& renderer);
    std::filesystem::path CachePath(uint64_t key) const;
    bool ReadCached(uint64_t key, std::vector<uint8_t>& px) const;
    void WriteCached(uint64_t key, const std::vector<uint8_t>& px);

    int atlasSize_;
    int cellSize_;
    std::vector<std::unique_ptr<Texture2D>> pages_;
    std::unordered_map<Ref<const GameObject>, Entry> entries_;
    int nextCell_ = 0;
    std::unique_ptr<RenderTexture> target_;
    Sprite placeholder_;
    std::filesystem::path cacheDir_;
    std::string glIdentity_;
    bool cacheWriteWarned_ = false;
};

}  // namespace engine
