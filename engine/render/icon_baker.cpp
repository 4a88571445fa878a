/*
 * Draws objects into small square icons, packs them into atlas pages and can keep the pixels on
 * disk. Bake, BakeAll and Rebake share BakeWith, which collects the mesh parts, frames them in
 * view space, and then either copies a cached cell or draws and reads one back. A Session saves GL
 * state before the first draw and restores it at the end, so it must outlive the drawing. Cells
 * are numbered across pages in order of first success, and the number alone decides page and
 * position. Failures return the placeholder, or the old icon if there is one, without using up a
 * cell.
 */
#include "engine/render/icon_baker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/window.h"

namespace engine {

namespace {
constexpr int kDefaultAtlas = 1024;
constexpr int kDefaultCell = 128;

// Active below the root: the root itself may be an inactive template.
bool ShownUnder(const GameObject& root, const GameObject& g) {
    // The walk stops at the root before testing it, so its own switch is ignored. Any inactive
    // object between the part and the root hides the part.
    for (const GameObject* o = &g; o && o != &root;) {
        if (!o->ActiveSelf()) return false;
        const Transform* parent = o->transform().Parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return true;
}

std::vector<DrawItem> CollectParts(const GameObject& root) {
    std::vector<DrawItem> items;
    DrawContext ctx;
    ctx.items = &items;
    // Inactive objects are judged by ShownUnder rather than here, because everything below an
    // inactive template would otherwise be lost.
    for (RendererBase* r : root.GetComponentsInChildren<RendererBase>(true)) {
        if (!r->IsEnabled() || !ShownUnder(root, *r->gameObject())) continue;
        if (!dynamic_cast<MeshRenderer*>(r) && !dynamic_cast<SkinnedMeshRenderer*>(r)) continue;
        r->Collect(ctx);
    }
    return items;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bump when the drawing itself changes, so older cached cells are not used.
constexpr uint64_t kBakeVersion = 1;
constexpr char kCacheMagic[8] = {'C', 'Y', 'I', 'C', 'O', 'N', '0', '1'};

// FNV-1a style over everything that decides a cell's pixels, a word at a
// time so that a large texture costs little.
void Mix(uint64_t& h, const void* data, size_t size) {
    constexpr uint64_t kPrime = 1099511628211ull;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        // Copied rather than cast, since the data may not be aligned for a 64-bit read.
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * kPrime;
        // Multiplying carries changes only towards the high bits; the shift brings them back down.
        h ^= h >> 29;
    }
    // The tail goes in byte by byte: 19 bytes are two words and three single steps.
    for (; i < size; ++i) h = (h ^ p[i]) * kPrime;
}
template <class T>
void MixValue(uint64_t& h, const T& v) {
    // Hashes the raw bytes, so T should be a plain value without pointers or padding; either could
    // change the key between runs for equal content.
    Mix(h, &v, sizeof v);
}
void MixString(uint64_t& h, std::string_view s) {
    // The length goes first so that "ab", "c" and "a", "bc" give different hashes.
    MixValue(h, s.size());
    Mix(h, s.data(), s.size());
}
template <class T>
void MixVector(uint64_t& h, const std::vector<T>& v) {
    MixValue(h, v.size());
    if (!v.empty()) Mix(h, v.data(), v.size() * sizeof(T));
}

// Material properties: a name and a plain value each.
template <class T>
void MixNamedValues(uint64_t& h, const std::vector<T>& properties) {
    MixValue(h, properties.size());
    for (const T& p : properties) {
        MixString(h, p.name);
        MixValue(h, p.value);
    }
}

// False for textures whose pixels live only on the GPU: such a cell is drawn every time.
bool MixTexture(uint64_t& h, const Texture* t) {
    if (!t) {
        // The 0 here and the 1 below keep a missing texture distinct from a present one.
        MixValue(h, 0);
        return true;
    }
    const auto* t2 = dynamic_cast<const Texture2D*>(t);
    if (!t2) return false;
    MixValue(h, 1);
    MixValue(h, t2->Width());
    MixValue(h, t2->Height());
    MixValue(h, t2->filterMode);
    MixValue(h, t2->wrapMode);
    MixValue(h, t2->mipmaps);
    MixVector(h, t2->Pixels());
    return true;
}

bool MixMaterial(uint64_t& h, Material* m) {
    if (!m) m = Material::DefaultUnlit();
    const Shader* sh = m->GetShader();
    // The shader's text and state are hashed, not its address, so the key holds across runs and
    // changes when the source is edited.
    const ShaderSource& src = sh->Source();
    MixString(h, src.name);
    MixString(h, src.vertex);
    MixString(h, src.fragment);
    for (const ShaderProperty& p : src.properties) {
        MixString(h, p.name);
        MixValue(h, p.kind);
        MixValue(h, p.value);
        MixString(h, p.defaultTexture);
    }
    MixValue(h, src.blend);
    MixValue(h, src.depthWrite);
    MixValue(h, src.depthTest);
    MixValue(h, src.depthFunc);
    MixValue(h, src.cull);
    MixValue(h, src.cullFront);
    MixValue(h, m->RenderQueue());
    MixNamedValues(h, m->Floats());
    MixNamedValues(h, m->Colours());
    MixNamedValues(h, m->Vectors());
    for (const MaterialTexture& t : m->Textures()) {
        MixString(h, t.name);
        MixValue(h, t.offset);
        MixValue(h, t.scale);
        // The hash is incomplete at this point; the caller has to drop it, as CacheKey does.
        if (!MixTexture(h, t.texture)) return false;
    }
    return true;
}
}  // namespace

// GL state for a run of bakes: the window's context, the caller's target
// and viewport put back afterwards, and the icon target ready. Begun on the
// first draw, so cache hits touch no GL at all.
class IconBaker::Session {
public:
    Session(Renderer* renderer, RenderTexture& target) : renderer_(renderer), target_(target) {}
    ~Session() {
        // Nothing to undo if no draw began. After a failed Begin the renderer is null and the
        // state has already been put back.
        if (!begun_ || !renderer_) return;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo_));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        if (scissor_) glEnable(GL_SCISSOR_TEST);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The renderer to draw with, or null (no window, or no usable target).
    Renderer* Begin() {
        // Later calls repeat the first outcome, so one failed target stops drawing for the whole
        // session.
        if (begun_ || !renderer_) return renderer_;
        begun_ = true;
        // The context must be current before the state queries below, or they would not read this
        // window's state.
        renderer_->GetWindow()->MakeCurrent();
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        // A scissor box left on by the caller would cut off both the clear and the drawing.
        glDisable(GL_SCISSOR_TEST);
        if (!target_.Create()) {
            // Create() has said why; restore what we changed and draw nothing.
            if (scissor_) glEnable(GL_SCISSOR_TEST);
            glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
            renderer_ = nullptr;
        }
        return renderer_;
    }
    Renderer* Drawing() const { return begun_ ? renderer_ : nullptr; }
    // The renderer a bake would draw with, without touching GL yet.
    Renderer* Available() const { return renderer_; }

private:
    Renderer* renderer_;
    RenderTexture& target_;
    bool begun_ = false;
    GLint drawFbo_ = 0, readFbo_ = 0;
    GLint viewport_[4] = {0, 0, 0, 0};
    bool scissor_ = false;
};

IconBaker::IconBaker(int atlasSize, int cellSize) : atlasSize_(atlasSize), cellSize_(cellSize) {
    // The atlas is settled first because the cell is checked against it. An atlas of 64 with a
    // cell of 128 ends up with one 64 pixel cell per page.
    if (atlasSize_ < 1 || atlasSize_ > 8192) {
        Log::Errorf("icon atlas size {} is out of range; using {}", atlasSize_, kDefaultAtlas);
        atlasSize_ = kDefaultAtlas;
    }
    if (cellSize_ < 1 || cellSize_ > atlasSize_) {
        int fixed = std::min(kDefaultCell, atlasSize_);
        Log::Errorf("icon cell size {} does not fit a {} atlas; using {}", cellSize_, atlasSize_, fixed);
        cellSize_ = fixed;
    }
    // The target is exactly one cell in size, so what is read back fills a cell without scaling.
    target_ = std::make_unique<RenderTexture>(cellSize_, cellSize_, 24);
    target_->SetName("IconTarget");
    placeholder_.texture = Texture2D::White();
    placeholder_.SetName("IconPlaceholder");
}

IconBaker::~IconBaker() = default;

Renderer* IconBaker::DrawingRenderer(const GameObject* root) const {
    // The object's own runtime comes first; the current one serves when there is no object or it
    // has no runtime.
    Runtime* rt = root && root->GetRuntime() ? root->GetRuntime() : Runtime::Current();
    Renderer* r = rt ? rt->GetSubsystem<Renderer>() : nullptr;
    return r && r->Active() ? r : nullptr;
}

Sprite* IconBaker::Bake(const GameObject& root) {
    // A known icon returns before any session or renderer is looked up.
    if (Sprite* s = Find(root)) return s;
    Session session(DrawingRenderer(&root), *target_);
    return BakeWith(session, root, false);
}

std::vector<Sprite*> IconBaker::BakeAll(std::span<const GameObject* const> roots) {
    // The first living object picks the renderer for the whole batch, so the list should come from
    // one runtime. Sharing one session saves and restores GL state once.
    const GameObject* first = nullptr;
    for (const GameObject* g : roots)
        if (g && g->IsAlive()) {
            first = g;
            break;
        }
    Session session(DrawingRenderer(first), *target_);
    std::vector<Sprite*> out;
    out.reserve(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) {
        if (!roots[i]) {
            Log::Errorf("icon {} of the batch not baked: no object", i);
            // Still pushes an entry, so results line up with the input by index.
            out.push_back(&placeholder_);
            continue;
        }
        out.push_back(BakeWith(session, *roots[i], false));
    }
    return out;
}

Sprite* IconBaker::Rebake(const GameObject& root) {
    Session session(DrawingRenderer(&root), *target_);
    // The true flag skips both the icon in memory and the one on disk, but the new pixels are
    // still written to disk if a key can be made.
    return BakeWith(session, root, true);
}

Sprite* IconBaker::Find(const GameObject& root) const {
    if (!root.IsAlive()) return nullptr;
    auto it = entries_.find(Ref<const GameObject>(&root));
    return it == entries_.end() ? nullptr : it->second.sprite.get();
}

void IconBaker::Clear() {
    // Sprites point into the pages, so they go first. The cell count restarts with them, as the
    // next icon begins a new first page.
    entries_.clear();
    pages_.clear();
    nextCell_ = 0;
}

Texture2D* IconBaker::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

Rect IconBaker::CellRect(int cell) const {
    // Whole cells only; any remainder is an unused strip at the right and bottom. With 1024 and
    // 128 there are 8 columns and 64 cells a page: cell 74 is local 10, so x is 256 and y is 1024
    // - 256 = 768.
    const int columns = atlasSize_ / cellSize_;
    const int local = cell % (columns * columns);
    // Top row first, as the page reads in an image viewer.
    const int x = (local % columns) * cellSize_;
    const int y = atlasSize_ - (local / columns + 1) * cellSize_;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(cellSize_),
            static_cast<float>(cellSize_)};
}

Texture2D& IconBaker::PageFor(int cell) {
    const int columns = atlasSize_ / cellSize_;
    const size_t index = static_cast<size_t>(cell / (columns * columns));
    // Adds transparent pages until the index exists. Each page is held by pointer, so its address
    // stays put for the sprites when the vector grows.
    while (pages_.size() <= index) {
        const size_t bytes = static_cast<size_t>(atlasSize_) * atlasSize_ * 4;
        auto page = std::make_unique<Texture2D>(atlasSize_, atlasSize_, std::vector<uint8_t>(bytes, 0));
        page->SetName("IconAtlas" + std::to_string(pages_.size()));
        // Mipmaps would bleed neighbouring icons into each other.
        page->mipmaps = false;
        page->wrapMode = WrapMode::Clamp;
        pages_.push_back(std::move(page));
    }
    return *pages_[index];
}

IconBaker::Entry& IconBaker::EntryFor(const GameObject& root) {
    Ref<const GameObject> key(&root);
    auto found = entries_.find(key);
    if (found != entries_.end()) return found->second;
    Entry e;
    // Numbers only go up until Clear(), so a cell is not reused even after its object is
    // destroyed.
    e.cell = nextCell_++;
    e.sprite = std::make_unique<Sprite>(&PageFor(e.cell), CellRect(e.cell));
    e.sprite->SetName(root.Name() + " icon");
    return entries_.emplace(key, std::move(e)).first->second;
}

// Into the page, which keeps the pixels and uploads them when next drawn.
void IconBaker::WriteCell(int cell, const std::vector<uint8_t>& px) {
    // Pixels of the wrong size, such as a failed readback, leave the cell as it was.
    if (px.size() != static_cast<size_t>(cellSize_) * cellSize_ * 4) return;
    Texture2D& page = PageFor(cell);
    const Rect r = CellRect(cell);
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    for (int y = 0; y < cellSize_; ++y)
        for (int x = 0; x < cellSize_; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * cellSize_ + x) * 4];
            page.SetPixel(x0 + x, y0 + y, {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f});
        }
}

std::optional<uint64_t> IconBaker::CacheKey(const std::vector<DrawItem>& items, Renderer& renderer) {
    // Asked for once per baker and then remembered. This can run before Session::Begin, so the
    // context has to be made current here.
    if (glIdentity_.empty()) {
        renderer.GetWindow()->MakeCurrent();
        for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            const auto* text = reinterpret_cast<const char*>(glGetString(name));
            glIdentity_ += text ? text : "?";
            glIdentity_ += '\n';
        }
    }
    uint64_t h = 14695981039346656037ull;
    MixValue(h, kBakeVersion);
    MixString(h, glIdentity_);
    MixValue(h, cellSize_);
    MixValue(h, pitch);
    MixValue(h, yaw);
    MixValue(h, padding);
    const Light* light = renderer.MainLight();
    // Records which branch follows, so a lit key and a default-light key cannot be built from the
    // same bytes.
    MixValue(h, light != nullptr);
    if (light) {
        MixValue(h, light->transform().Forward());
        MixValue(h, light->color);
        MixValue(h, light->intensity);
        MixValue(h, light->shadowStrength);
    } else {
        MixValue(h, RenderSettings::defaultLightDirection);
    }
    MixValue(h, RenderSettings::ambientLight);
    MixValue(h, items.size());
    // Mesh contents are hashed, not addresses. Distance is left out because it follows from the
    // model matrix and the view angles already mixed in.
    for (const DrawItem& it : items) {
        MixVector(h, it.mesh->vertices);
        MixVector(h, it.mesh->normals);
        MixVector(h, it.mesh->uv);
        MixVector(h, it.mesh->colours);
        MixVector(h, it.mesh->indices);
        MixValue(h, it.model);
        MixValue(h, it.colour);
        MixValue(h, it.queue);
        if (!MixMaterial(h, it.material)) return std::nullopt;
    }
    return h;
}

std::filesystem::path IconBaker::CachePath(uint64_t key) const {
    char name[32];
    // Sixteen zero-padded hex digits, the extension and the terminator take 22 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.icon", static_cast<unsigned long long>(key));
    return cacheDir_ / name;
}

bool IconBaker::ReadCached(uint64_t key, std::vector<uint8_t>& px) const {
    std::ifstream f(CachePath(key), std::ios::binary);
    if (!f) return false;
    char magic[sizeof kCacheMagic];
    int32_t size = 0;
    // The layout is the magic, a 32-bit cell size in the machine's byte order, then the pixels. A
    // 128 cell makes 8 + 4 + 65536 = 65548 bytes.
    if (!f.read(magic, sizeof magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 ||
        !f.read(reinterpret_cast<char*>(&size), sizeof size) || size != cellSize_)
        return false;
    px.assign(static_cast<size_t>(cellSize_) * cellSize_ * 4, 0);
    // A short file (cut off mid-write) is a miss, never a half icon.
    return f.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size())) &&
           f.peek() == std::ifstream::traits_type::eof();
}

void IconBaker::WriteCached(uint64_t key, const std::vector<uint8_t>& px) {
    std::error_code ec;
    // An error here is not checked; it shows up when the temporary file cannot be opened.
    std::filesystem::create_directories(cacheDir_, ec);
    const std::filesystem::path path = CachePath(key);
    std::filesystem::path temp = path;
    temp += ".part";
    bool ok = false;
    {
        // The inner block closes the file before the rename, which Windows needs. The flush brings
        // late write errors into ok.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        const int32_t size = cellSize_;
        ok = f && f.write(kCacheMagic, sizeof kCacheMagic) &&
             f.write(reinterpret_cast<const char*>(&size), sizeof size) &&
             f.write(reinterpret_cast<const char*>(px.data()), static_cast<std::streamsize>(px.size())) &&
             f.flush();
    }
    // Renamed into place whole, so a reader never sees a half-written cell.
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        // Warns once per baker, or every icon would repeat the message.
        if (!cacheWriteWarned_)
            Log::Warningf("icon cache {} cannot be written; icons are drawn at every start",
                          cacheDir_.string());
        cacheWriteWarned_ = true;
    }
}

Sprite* IconBaker::BakeWith(Session& session, const GameObject& root, bool redraw) {
    if (!root.IsAlive()) {
        Log::Errorf("icon of '{}' not baked: the object is destroyed", root.Name());
        return &placeholder_;
    }
    Sprite* existing = Find(root);
    // Also catches an object listed twice in one batch.
    if (existing && !redraw) return existing;
    if (!session.Available()) return existing ? existing : &placeholder_;

    // Camera pose at the origin: an orthographic view only needs its direction.
    const Quaternion rotation = math::FromEuler({pitch, yaw, 0.f});
    const Matrix4 view = math::Inverse(math::TRS(Vector3(0.f), rotation, Vector3(1.f)));
    std::vector<DrawItem> items = CollectParts(root);

    // Frame the parts' boxes as the camera sees them (tighter than one world box).
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first corner sets both ends. With no parts it stays infinite,
    // which is why the check below skips an empty list.
    Vector3 lo(inf), hi(-inf);
    for (DrawItem& it : items) {
        const Bounds& b = it.mesh->GetBounds();
        const Matrix4 toView = view * it.model;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks a side on one axis: corner 5 is +x, -y, +z.
            Vector3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
            Vector3 p = math::MultiplyPoint3x4(toView, b.centre + b.extents * sign);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        it.distance = math::MultiplyPoint3x4(view, Vector3(it.model[3])).z;
    }
    bool cacheable = !cacheDir_.empty();
    if (!items.empty() && (!Finite(lo) || !Finite(hi))) {
        Log::Errorf("icon of '{}' left empty: its bounds (or the view angles) are not finite", root.Name());
        // The object still gets an entry and a cleared, transparent cell.
        items.clear();
        cacheable = false;  // the error is said at every bake
    }

    std::optional<uint64_t> key;
    if (cacheable) key = CacheKey(items, *session.Available());
    std::vector<uint8_t> px;
    if (key && !redraw && ReadCached(*key, px)) {
        Entry& e = EntryFor(root);
        WriteCell(e.cell, px);
        return e.sprite.get();
    }

    Renderer* renderer = session.Begin();
    if (!renderer) return existing ? existing : &placeholder_;
    // Made only once drawing is possible, so a failed attempt leaves no entry and a later bake
    // tries again.
    Entry& entry = EntryFor(root);

    glBindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
    glViewport(0, 0, cellSize_, cellSize_);
    // Clearing depth obeys the depth mask, which an earlier draw may have left off.
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!items.empty()) {
        // The cap keeps fill at 0.1 or more, so the division below stays sane. Padding that is not
        // finite counts as none, since clamp would let NaN through.
        const float pad = std::isfinite(padding) ? std::clamp(padding, 0.f, 0.45f) : 0.f;
        const float fill = 1.f - 2.f * pad;
        // The longer side decides, keeping proportions in the square cell. A 2 by 1 box with
        // padding 0.08 gives 1 / 0.84, about 1.19.
        float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f / fill;
        if (half < 1e-6f) half = 1.f;  // a point: nothing sensible to frame
        const Vector2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        // Room in depth, so that a flat item still has a range between the planes and its faces
        // are not clipped. Zero depth with half 1 gives 0.051 on each side.
        const float margin = std::max(hi.z - lo.z, half) * 0.05f + 1e-3f;
        const Matrix4 proj = glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half,
                                             centre.y + half, lo.z - margin, hi.z + margin);
        const Matrix4 viewProj = proj * view;

        // Opaque first, then see-through parts back to front, as a camera pass draws them.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            // Below 2500, equal queues keep their collected order. From 2500 up the farther part
            // goes first: distance 5 before distance 2.
            return a.queue >= 2500 && a.distance > b.distance;
        });
        for (const DrawItem& it : items)
            renderer->DrawNow(it.mesh, it.material, it.model, viewProj, Colour(it.colour));
    }
    gl::CheckErrors("icon bake");

    px = target_->ReadPixels();
    WriteCell(entry.cell, px);
    // The same size test as in WriteCell keeps a failed readback out of the disk cache.
    if (key && px.size() == static_cast<size_t>(cellSize_) * cellSize_ * 4) WriteCached(*key, px);
    return entry.sprite.get();
}

}  // namespace engine
