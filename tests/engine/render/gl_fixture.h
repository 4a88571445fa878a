#pragma once
// A headless window (SDL offscreen driver, no display server) and a runtime
// whose renderer draws into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/support/harness.h"

namespace engine::test {

class GlScene : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.headless = true;
        o.width = 90;  // small keeps llvmpipe quick; portrait like the game
        o.height = 160;
        try {
            window = std::make_unique<Window>(o);
        } catch (const std::exception& e) {
            FAIL() << "no headless GL context: " << e.what();
        }
        renderer().AttachWindow(window.get());
    }
    void TearDown() override {
        h.reset();  // the scene goes before the window
        window.reset();
    }

    Renderer& renderer() { return h->Rt().Module<Renderer>(); }

    Camera* MakeCamera(Colour clear = {0.f, 0.f, 1.f, 1.f}) {
        GameObject* g = h->Create("Camera");
        g->SetTag("MainCamera");
        auto* c = g->AddComponent<Camera>();
        c->backgroundColor = clear;
        return c;
    }

    // RGBA of a pixel counted from the top-left, as an image viewer shows it.
    std::array<int, 4> Pixel(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, hgt = 0;
        EXPECT_TRUE(renderer().ReadScreen(px, w, hgt));
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Harness> h = std::make_unique<Harness>();
    std::unique_ptr<Window> window;
};

// Within a few steps of 255 on each channel (blending and rounding).
inline bool Near(const std::array<int, 4>& px, int r, int g, int b, int tol = 3) {
    return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
}

}  // namespace engine::test
