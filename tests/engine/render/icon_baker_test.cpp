/*
 * Bakes objects into small square icons and checks the pixels, the sharing of pages and the cache
 * on disk. Bake draws a root into a cell of a texture page and remembers the sprite by root,
 * Rebake redraws that same cell, and BakeAll does a list in order. With a cache folder set, a new
 * baker can load a cell that an earlier one drew, found by what would be drawn and not by the
 * object. Bad input or a missing window gives the shared placeholder, so many tests first rule it
 * out.
 */
#include "engine/render/icon_baker.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

// RGBA 0..255 of a pixel of a sprite, counted from the sprite's bottom-left.
std::array<int, 4> At(const Sprite& s, int x, int y) {
    // x and y count from the cell's own corner, so the rect's origin is added to reach the page.
    // Channels come back as floats and are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128.
    Colour c = s.texture->GetPixel(static_cast<int>(s.rect.x) + x, static_cast<int>(s.rect.y) + y);
    auto b = [](float f) { return static_cast<int>(std::lround(f * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Looks at alpha alone, so colour left in a fully clear pixel does not matter.
bool CellIsEmpty(const Sprite& s) {
    for (int y = 0; y < s.rect.height; ++y)
        for (int x = 0; x < s.rect.width; ++x)
            if (At(s, x, y)[3] != 0) return false;
    return true;
}

// The four corner pixels `inset` in from the cell's edges show nothing.
bool CornersClear(const Sprite& s, int inset) {
    // With a 128-pixel cell and an inset of 1 the far sample is 126. The width serves for both
    // axes, so cells have to be square.
    const int far = static_cast<int>(s.rect.width) - 1 - inset;
    return At(s, inset, inset)[3] == 0 && At(s, far, inset)[3] == 0 && At(s, inset, far)[3] == 0 &&
           At(s, far, far)[3] == 0;
}

// The comparisons are strict, so cells that merely touch do not overlap: 0 to 128 against one
// starting at 128 fails at 128 < 128.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Gives the bake tests a window and a way to make template objects. Those live in the runtime's
// template scene, so the baker has to collect them from the root it is handed.
class IconBakerGl : public GlScene {
protected:
    Runtime& rt() { return h->Rt(); }
    IconBaker& baker() { return rt().Module<IconBaker>(); }

    // A template part: an inert object that the renderer never hears of.
    GameObject* Template(const char* name, PrimitiveType shape, Colour tint, Material* material = nullptr) {
        // Created in the template scene and not through h->Create, which is what keeps it out of
        // the renderer's list. A null material leaves the renderer's default in place, and the
        // tint then decides the colour.
        GameObject* g = rt().CreateObjectIn(rt().TemplateScene(), name);
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(shape);
        if (material) r->SetSharedMaterial(material);
        r->colour = tint;
        return g;
    }
};

TEST_F(IconBakerGl, TemplatesBakeIntoTheirOwnCellsInTheirColours) {
    LogCapture log;
    Material blue("Lit");
    blue.SetColor(Colour::Blue());
    GameObject* box = Template("RedBox", PrimitiveType::Box, Colour::Red());  // tint on the default material
    GameObject* ball = Template("BlueBall", PrimitiveType::Sphere, Colour::White(), &blue);
    // Confirms that the templates are unknown to the renderer, so whatever shows up in a cell was
    // found by the baker itself.
    ASSERT_EQ(renderer().RendererCount(), 0u);

    Sprite* red = baker().Bake(*box);
    Sprite* sphere = baker().Bake(*ball);
    ASSERT_NE(red, baker().Placeholder());
    ASSERT_NE(sphere, baker().Placeholder());
    EXPECT_EQ(red->texture, sphere->texture);  // one shared page
    EXPECT_EQ(red->texture->Width(), 1024);
    EXPECT_EQ(red->rect.width, 128.f);
    EXPECT_EQ(red->rect.height, 128.f);
    EXPECT_NE(red->UvRect(), sphere->UvRect());
    EXPECT_FALSE(Overlap(red->rect, sphere->rect));

    auto r = At(*red, 64, 64), b = At(*sphere, 64, 64);
    EXPECT_EQ(r[3], 255);
    // Lit faces are darker than the pure colour, so the main channel only has to pass 150 while
    // the others stay below 40.
    EXPECT_GT(r[0], 150);
    EXPECT_LT(r[1], 40);
    EXPECT_LT(r[2], 40);
    EXPECT_EQ(b[3], 255);
    EXPECT_GT(b[2], 150);
    EXPECT_LT(b[0], 40);
    EXPECT_LT(b[1], 40);
    EXPECT_TRUE(CornersClear(*red, 1));
    EXPECT_TRUE(CornersClear(*sphere, 1));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(IconBakerGl, SameRootGivesTheSameSpriteAndANewRootANewCell) {
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::Red());
    Sprite* first = baker().Bake(*box);
    EXPECT_EQ(baker().Bake(*box), first);
    EXPECT_EQ(baker().Find(*box), first);
    EXPECT_EQ(baker().Count(), 1u);

    // Same name, shape and tint as the first: sprites are remembered by object, so an identical
    // twin still gets its own cell.
    GameObject* other = Template("Box", PrimitiveType::Box, Colour::Red());
    Sprite* second = baker().Bake(*other);
    EXPECT_NE(second, first);
    EXPECT_FALSE(Overlap(first->rect, second->rect));
    EXPECT_EQ(baker().Count(), 2u);
}

// Only what shows under the root is drawn; nothing drawable gives a clear cell.
TEST_F(IconBakerGl, NothingToDrawGivesATransparentCell) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*setUp)(GameObject& part, MeshRenderer& r);
    };
    const Case cases[] = {
        {"no renderers", [](GameObject& part, MeshRenderer&) { part.transform().SetParent(nullptr); }},
        {"renderer disabled", [](GameObject&, MeshRenderer& r) { r.SetEnabled(false); }},
        {"part inactive", [](GameObject& part, MeshRenderer&) { part.SetActive(false); }},
        {"no mesh", [](GameObject&, MeshRenderer& r) { r.mesh = nullptr; }},
    };
    for (const Case& c : cases) {
        GameObject* root = rt().CreateObjectIn(rt().TemplateScene(), c.name);
        GameObject* part = Template("Part", PrimitiveType::Box, Colour::Red());
        part->transform().SetParent(&root->transform());
        // Runs after the part has been attached, because the first case works by detaching it
        // again: the part still exists but is no longer under the root.
        c.setUp(*part, *part->GetComponent<MeshRenderer>());
        Sprite* s = baker().Bake(*root);
        // An empty cell is a valid result and not an error, so it must differ from the
        // placeholder.
        ASSERT_NE(s, baker().Placeholder()) << c.name;
        EXPECT_TRUE(CellIsEmpty(*s)) << c.name;
    }
    // An inactive template root still bakes: templates are often kept switched off.
    GameObject* off = Template("Off", PrimitiveType::Box, Colour::Red());
    off->SetActive(false);
    // The inactive flag counts for parts below the root, as the case above shows, but not for the
    // root itself.
    EXPECT_EQ(At(*baker().Bake(*off), 64, 64)[3], 255);
}

// Any size anywhere fills the cell, centred, with clear corners.
TEST_F(IconBakerGl, FramingFollowsTheWorldBounds) {
    struct Case {
        float scale;
        Vector3 position;
        Vector3 childOffset;
    };
    const Case cases[] = {
        {0.05f, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {1.f, {500.f, -20.f, 300.f}, {0.f, 0.f, 0.f}},
        {30.f, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {1.f, {0.f, 0.f, 0.f}, {4.f, 2.f, -3.f}},  // the mesh is off to one side of its root
    };
    for (const Case& c : cases) {
        GameObject* root = rt().CreateObjectIn(rt().TemplateScene(), "Root");
        root->transform().SetPosition(c.position);
        root->transform().SetLocalScale(Vector3(c.scale));
        GameObject* part = Template("Part", PrimitiveType::Box, Colour::Red());
        // Passing false keeps the part's local transform, so it takes on the root's scale and
        // position. Keeping its world pose instead would cancel out what the case sets up.
        part->transform().SetParent(&root->transform(), false);
        part->transform().SetLocalPosition(c.childOffset);
        Sprite* s = baker().Bake(*root);
        const std::string what = "scale " + std::to_string(c.scale);
        EXPECT_EQ(At(*s, 64, 64)[3], 255) << what;
        EXPECT_GT(At(*s, 64, 64)[0], 150) << what;
        // The box spans most of the cell's width and height.
        EXPECT_EQ(At(*s, 26, 64)[3], 255) << what;
        // The samples mirror each other about the middle of the 128-pixel cell: columns 26 and 101
        // are both 37.5 from 63.5, and rows 20 and 107 are both 43.5 away. A picture that is off
        // centre or too small misses at least one.
        EXPECT_EQ(At(*s, 101, 64)[3], 255) << what;
        EXPECT_EQ(At(*s, 64, 20)[3], 255) << what;
        EXPECT_EQ(At(*s, 64, 107)[3], 255) << what;
        EXPECT_TRUE(CornersClear(*s, 2)) << what;
    }
}

// Seen from above and turned, a box shows its top and two sides, each lit by
// the scene's light (or the default direction without one).
TEST_F(IconBakerGl, FacesAreLitByTheSceneLight) {
    // Sample points on the three visible faces, counted from the cell's bottom-left. The box is
    // white, so brightness differences between them come from the lighting alone.
    const int leftSide[2] = {40, 76}, rightSide[2] = {88, 76}, top[2] = {64, 94};
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::White());
    Sprite* s = baker().Bake(*box);
    int l = At(*s, leftSide[0], leftSide[1])[0], r = At(*s, rightSide[0], rightSide[1])[0],
        t = At(*s, top[0], top[1])[0];
    EXPECT_GT(t, r + 5);
    EXPECT_GT(r, l + 5);

    // A light shining along +x lights the left face (facing -x) fully and the top not at all.
    GameObject* sun = h->Create("Sun");
    sun->AddComponent<Light>()->shadows = false;
    // A yaw of 90 turns the light from +z to +x. The left face then meets it head on, while the
    // top's normal is at right angles to it and gets no direct light.
    sun->transform().SetEulerAngles({0.f, 90.f, 0.f});
    // Bake would hand back the remembered sprite with the old lighting, so a redraw has to be
    // asked for.
    baker().Rebake(*box);
    l = At(*s, leftSide[0], leftSide[1])[0];
    t = At(*s, top[0], top[1])[0];
    EXPECT_GT(l, t + 40);
}

// The near part is listed first, so collection order alone would blend wrongly.
TEST_F(IconBakerGl, SeeThroughPartsBlendBackToFront) {
    Material glass("Transparent");
    // The reverse of a view pitched by 30 and turned by 45 degrees, so a positive offset along it
    // moves a part nearer to the viewer. It has to agree with the angles the baker looks from.
    const Vector3 towardsCamera = -(math::FromEuler({30.f, 45.f, 0.f}) * kForward);
    GameObject* root = rt().CreateObjectIn(rt().TemplateScene(), "Bottle");
    // Red is near and blue far. For one layer of each at alpha 0.6, drawing blue first leaves red
    // at 0.6 and blue at 0.6 * 0.4 = 0.24; the wrong order swaps those numbers, and the check
    // below fails.
    for (auto [offset, tint] :
         {std::pair{1.5f, Colour(1.f, 0.f, 0.f, 0.6f)}, {-1.5f, Colour(0.f, 0.f, 1.f, 0.6f)}}) {
        GameObject* part = Template("Pane", PrimitiveType::Box, tint, &glass);
        part->transform().SetParent(&root->transform());
        part->transform().SetPosition(towardsCamera * offset);
    }
    auto px = At(*baker().Bake(*root), 64, 64);
    EXPECT_GT(px[0], px[2] + 50) << px[0] << " red, " << px[2] << " blue";
}

TEST_F(IconBakerGl, RebakeRedrawsIntoTheSameCell) {
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::Red());
    Sprite* s = baker().Bake(*box);
    const Rect before = s->rect;
    box->GetComponent<MeshRenderer>()->colour = Colour::Green();
    EXPECT_GT(At(*baker().Bake(*box), 64, 64)[0], 150);  // cached: still red
    // The pointer and the rect stay the same, so whoever already shows this sprite sees the new
    // picture without being told.
    EXPECT_EQ(baker().Rebake(*box), s);
    EXPECT_EQ(s->rect.x, before.x);
    EXPECT_EQ(s->rect.y, before.y);
    auto px = At(*s, 64, 64);
    EXPECT_GT(px[1], 150);
    EXPECT_LT(px[0], 40);
}

TEST_F(IconBakerGl, BatchBakesInOrderAndFillsNewPages) {
    // A 64-pixel page holds 2 by 2 cells of 32, so the fifth root has to open a second page.
    IconBaker small(64, 32);  // four cells a page
    std::vector<GameObject*> roots;
    for (int i = 0; i < 5; ++i) roots.push_back(Template("Box", PrimitiveType::Box, Colour::Red()));
    std::vector<Sprite*> sprites = small.BakeAll(roots);
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(small.PageCount(), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprites[i]->texture, small.Page(0));
    EXPECT_EQ(sprites[4]->texture, small.Page(1));
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The batch fills the same memory of finished roots as single bakes do, so asking again
        // returns the very same sprite.
        EXPECT_EQ(small.Bake(*roots[i]), sprites[i]);
        EXPECT_EQ(At(*sprites[i], 16, 16)[3], 255);
        for (size_t j = 0; j < i; ++j) {
            // Cells on different pages may have equal rects, so only pairs on the same page are
            // compared.
            if (sprites[i]->texture == sprites[j]->texture) {
                EXPECT_FALSE(Overlap(sprites[i]->rect, sprites[j]->rect)) << i << " and " << j;
            }
        }
    }
}

TEST_F(IconBakerGl, BadInputGetsThePlaceholderWithOneErrorLine) {
    LogCapture log;
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::Red());
    // The bad entry sits beside a good one: results keep their positions, and one failure must not
    // spoil its neighbour.
    std::vector<const GameObject*> batch = {box, nullptr};
    std::vector<Sprite*> out = baker().BakeAll(batch);
    EXPECT_NE(out[0], baker().Placeholder());
    EXPECT_EQ(out[1], baker().Placeholder());
    EXPECT_EQ(log.Lines().size(), 1u);

    log.Clear();
    GameObject* gone = Template("Gone", PrimitiveType::Box, Colour::Red());
    // A destroyed root is refused just as a null one is, with the placeholder and a single log
    // line.
    rt().Destroy(gone);
    EXPECT_EQ(baker().Bake(*gone), baker().Placeholder());
    EXPECT_EQ(log.Lines().size(), 1u);

    // Bounds that are not numbers leave the cell empty rather than drawing garbage.
    log.Clear();
    GameObject* broken = Template("Broken", PrimitiveType::Box, Colour::Red());
    broken->transform().SetLocalScale(Vector3(std::nanf("")));
    // An opaque placeholder would fail this check too, so the root must have received a real cell
    // that was left clear.
    EXPECT_TRUE(CellIsEmpty(*baker().Bake(*broken)));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A bake leaves the caller's target and viewport as they were.
TEST_F(IconBakerGl, BakingKeepsTheCurrentTarget) {
    // The target and the viewport have unusual sizes and offsets, so a bake that restored the
    // screen, or a viewport covering the full target, would be noticed.
    RenderTexture elsewhere(32, 16, 0);
    ASSERT_TRUE(elsewhere.Create());
    glBindFramebuffer(GL_FRAMEBUFFER, elsewhere.Framebuffer());
    glViewport(1, 2, 30, 14);
    baker().Bake(*Template("Box", PrimitiveType::Box, Colour::Red()));
    GLint fbo = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(fbo), elsewhere.Framebuffer());
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[1], 2);
    EXPECT_EQ(viewport[2], 30);
    EXPECT_EQ(viewport[3], 14);
}

// Without a window the placeholder comes back and nothing is cached, so the
// same root bakes for real once there is a window again.
TEST_F(IconBakerGl, NoWindowGivesThePlaceholderUntilThereIsOne) {
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::Red());
    // Detaching the window takes away the means to draw while the runtime goes on living. This is
    // an expected state, so unlike bad input it logs nothing.
    renderer().AttachWindow(nullptr);
    LogCapture log;
    EXPECT_EQ(baker().Bake(*box), baker().Placeholder());
    EXPECT_EQ(baker().Count(), 0u);
    EXPECT_TRUE(log.Lines().empty());
    renderer().AttachWindow(window.get());
    Sprite* s = baker().Bake(*box);
    EXPECT_NE(s, baker().Placeholder());
    EXPECT_GT(At(*s, 64, 64)[0], 150);
}

// ---------------------------------------------------------------- the cache

std::vector<std::filesystem::path> CacheFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    // A folder that was never created counts as empty; iterating over it would throw.
    if (!std::filesystem::exists(dir)) return out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    return out;
}

// Overwrites every cached cell's pixels with one colour nobody draws, so a
// bake that reads the cache is told apart from one that draws.
constexpr std::array<int, 4> kMarker = {1, 2, 3, 4};
void PlantMarker(const std::filesystem::path& dir) {
    for (const auto& file : CacheFiles(dir)) {
        // Opened for reading and writing, because output mode alone would truncate the file and
        // lose the header.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        const auto size = std::filesystem::file_size(file);
        f.seekp(12);  // past the header
        // Steps through the pixels four bytes at a time and stops when fewer than four are left.
        // The header and the length stay as they were, so the baker still accepts the file.
        for (auto i = 12u; i + 4 <= size; i += 4)
            for (int c : kMarker) f.put(static_cast<char>(c));
    }
}

// Compares exactly, with no tolerance, and by position within the cell, so the sprites may sit on
// different pages. The loops use a's size and expect b's cell to be no smaller.
bool SamePixels(const Sprite& a, const Sprite& b) {
    for (int y = 0; y < a.rect.height; ++y)
        for (int x = 0; x < a.rect.width; ++x)
            if (At(a, x, y) != At(b, x, y)) return false;
    return true;
}

class IconCache : public IconBakerGl {
protected:
    TempDir dir;
    // A subfolder that the test does not create, so the baker has to make it before it can write
    // the first cell.
    std::filesystem::path cache() const { return dir.Path() / "icons"; }
    // A new baker remembers no sprites, so it stands for a later run of the program: whatever it
    // knows beforehand can only come from the folder.
    std::unique_ptr<IconBaker> Cached() {
        auto b = std::make_unique<IconBaker>();
        b->SetCacheDir(cache());
        return b;
    }
};

TEST_F(IconCache, ALaterRunGetsTheDrawnPixelsBackFromTheCache) {
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::Red());
    // With no cache folder set this baker writes no files, and its drawing is the reference for
    // the ones below.
    IconBaker uncached;
    Sprite* drawn = uncached.Bake(*box);
    EXPECT_TRUE(CacheFiles(cache()).empty());

    auto firstRun = Cached();
    Sprite* first = firstRun->Bake(*box);  // draws and keeps the cell
    ASSERT_EQ(CacheFiles(cache()).size(), 1u);
    EXPECT_TRUE(SamePixels(*first, *drawn));

    auto later = Cached();
    Sprite* copied = later->Bake(*box);
    EXPECT_TRUE(SamePixels(*copied, *drawn));  // the icon is the same to the last bit
    // Once loaded, the cell is remembered like a drawn one, and asking again gives the same
    // sprite.
    EXPECT_EQ(later->Bake(*box), copied);

    PlantMarker(cache());
    auto planted = Cached();
    EXPECT_EQ(At(*planted->Bake(*box), 64, 64), kMarker);  // it really is read, not drawn
    // A rebake draws afresh and replaces the cell.
    EXPECT_TRUE(SamePixels(*planted->Rebake(*box), *drawn));
    auto afterRebake = Cached();
    EXPECT_TRUE(SamePixels(*afterRebake->Bake(*box), *drawn));

    // Without a window a cached cell is no reason to hand out a real icon.
    renderer().AttachWindow(nullptr);
    auto headless = Cached();
    // The file for this box is there, so the placeholder shows that the window is checked before
    // the cache counts.
    EXPECT_EQ(headless->Bake(*box), headless->Placeholder());
}

// Anything that changes what is drawn gives a new key; the same inputs, the old one.
TEST_F(IconCache, WhatChangesThePictureMissesTheCache) {
    struct Case {
        const char* name;
        std::function<void(Harness&, GameObject& root, MeshRenderer& part, IconBaker& baker)> change;
        bool hit;
    };
    // Static, so that a lambda in the table can use it without a capture.
    static Material blue("Lit");
    blue.SetColor(Colour::Blue());
    const Case cases[] = {
        {"nothing", [](Harness&, GameObject&, MeshRenderer&, IconBaker&) {}, true},
        {"tint", [](Harness&, GameObject&, MeshRenderer& r, IconBaker&) { r.colour = Colour::Green(); },
         false},
        {"mesh",
         [](Harness&, GameObject&, MeshRenderer& r, IconBaker&) {
             r.mesh = Mesh::Primitive(PrimitiveType::Sphere);
         },
         false},
        {"material", [](Harness&, GameObject&, MeshRenderer& r, IconBaker&) { r.SetSharedMaterial(&blue); },
         false},
        {"part stretched",
         [](Harness&, GameObject&, MeshRenderer& r, IconBaker&) {
             r.transform().SetLocalScale({1.f, 3.f, 1.f});
         },
         false},
        {"part switched off",
         [](Harness&, GameObject& root, MeshRenderer&, IconBaker&) {
             // The second part is switched off, not the one whose renderer is passed in, so the
             // key must cover everything under the root.
             root.transform().Children()[1]->gameObject()->SetActive(false);
         },
         false},
        {"scene light",
         [](Harness& h, GameObject&, MeshRenderer&, IconBaker&) {
             GameObject* sun = h.Create("Sun");
             sun->AddComponent<Light>()->shadows = false;
             sun->transform().SetEulerAngles({0.f, 90.f, 0.f});
         },
         false},
        {"view", [](Harness&, GameObject&, MeshRenderer&, IconBaker& b) { b.yaw = 20.f; }, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the file counts below start from zero.
        TempDir caseDir;
        auto make = [&] {
            GameObject* root = rt().CreateObjectIn(rt().TemplateScene(), c.name);
            // Two parts side by side, so that a case can change one of them and leave the other as
            // it was.
            for (float x : {-1.f, 1.f}) {
                GameObject* part = Template("Part", PrimitiveType::Box, Colour::Red());
                part->transform().SetParent(&root->transform(), false);
                part->transform().SetLocalPosition({x, 0.f, 0.f});
            }
            return root;
        };
        GameObject* root = make();
        IconBaker first;
        first.SetCacheDir(caseDir.Path());
        first.Bake(*root);
        ASSERT_EQ(CacheFiles(caseDir.Path()).size(), 1u) << c.name;
        // Planted after the first bake and before the change: if the second baker then shows the
        // marker, it read the file, and if not, it drew.
        PlantMarker(caseDir.Path());

        IconBaker later;
        later.SetCacheDir(caseDir.Path());
        auto* part = root->transform().Children()[0]->gameObject()->GetComponent<MeshRenderer>();
        c.change(*h, *root, *part, later);
        Sprite* s = later.Bake(*root);
        EXPECT_EQ(At(*s, 64, 64) == kMarker, c.hit) << c.name;
        // A hit reuses the one file. A miss stores its picture under a new key and leaves the old
        // file in place, which makes two.
        EXPECT_EQ(CacheFiles(caseDir.Path()).size(), c.hit ? 1u : 2u) << c.name;
        // Removes the light that one case adds. Left in place, it would change the lighting for
        // the next case, which could then miss the cache for the wrong reason.
        for (Light* l : rt().FindObjectsOfType<Light>(true)) rt().Destroy(l->gameObject());
        h->Step();
    }
}

TEST_F(IconCache, DamagedCacheFilesAreDrawnAgainAndReplaced) {
    GameObject* box = Template("Box", PrimitiveType::Box, Colour::Red());
    auto firstRun = Cached();
    Sprite* drawn = firstRun->Bake(*box);
    const auto file = CacheFiles(cache()).at(0);
    // Every repaired file must come back to exactly this length.
    const auto fullSize = std::filesystem::file_size(file);
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"cut short", [&] { std::filesystem::resize_file(file, fullSize / 2); }},
        {"too long", [&] { std::filesystem::resize_file(file, fullSize + 4); }},
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
        {"not ours",
         [&] {
             std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
             f.write("GARBAGE!", 8);
         }},
        {"other cell size",
         [&] {
             std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
             // The cell size sits in the last four bytes of the 12-byte header. The value 64
             // contradicts the default baker's 128, although the file's length is still right.
             f.seekp(8);
             const int32_t size = 64;
             f.write(reinterpret_cast<const char*>(&size), sizeof size);
         }},
    };
    for (const Case& c : cases) {
        // Works on the file that the previous case left behind, which relies on that case having
        // replaced it with a good one.
        c.damage();
        LogCapture log;
        auto later = Cached();
        Sprite* again = later->Bake(*box);
        EXPECT_TRUE(SamePixels(*again, *drawn)) << c.name;
        EXPECT_EQ(std::filesystem::file_size(file), fullSize) << c.name;
        // A damaged file is an ordinary miss: it is drawn again without any message.
        EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
}

TEST_F(IconCache, AFolderThatCannotBeWrittenWarnsOnceAndStillDraws) {
    // A regular file stands where the parent folder should be, so the cache folder cannot be
    // created beneath it.
    std::ofstream(dir.Path() / "plain") << "x";
    IconBaker b;
    b.SetCacheDir(dir.Path() / "plain" / "icons");
    LogCapture log;
    Sprite* red = b.Bake(*Template("Box", PrimitiveType::Box, Colour::Red()));
    // The second bake meets the same obstacle and must stay silent, which keeps the log at one
    // line.
    b.Bake(*Template("Ball", PrimitiveType::Sphere, Colour::Red()));
    EXPECT_GT(At(*red, 64, 64)[0], 150);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("icon cache"), std::string::npos);
}

// No window is ever attached here, so this also runs where no GL context can be made. Icons still
// have to be usable sprites with a texture, so callers need no special case.
TEST(IconBakerHeadless, WithoutGlEveryBakeIsTheWhitePlaceholderAndQuiet) {
    Harness h;
    LogCapture log;
    GameObject* box = h.Create("Box");
    box->AddComponent<MeshRenderer>()->mesh = Mesh::Primitive(PrimitiveType::Box);
    IconBaker& baker = h.Rt().Module<IconBaker>();
    Sprite* s = baker.Bake(*box);
    EXPECT_EQ(s, baker.Placeholder());
    ASSERT_NE(s->texture, nullptr);
    EXPECT_EQ(s->texture->GetPixel(0, 0), Colour::White());
    std::vector<GameObject*> list = {box, box};
    // The same root twice gives the placeholder twice: the result has one entry per input, in
    // order.
    EXPECT_EQ(baker.BakeAll(list), (std::vector<Sprite*>{s, s}));
    // Neither a sprite nor a page may be kept, or a later bake with a window would go on returning
    // the placeholder.
    EXPECT_EQ(baker.Count(), 0u);
    EXPECT_EQ(baker.PageCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine::test
