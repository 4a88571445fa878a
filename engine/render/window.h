#pragma once
// The game window and its GL context. Windowed, it is a resizable, high-DPI
// aware SDL window with an OpenGL 3.3 core context (GLES 3 as a fallback).
// Headless, SDL's "offscreen" video driver gives a real GL context (through
// EGL) without any display server; nothing is shown.
//
// Headless needs no SDL video set up beforehand: the window picks the
// offscreen driver itself when SDL video is not yet running (or honours
// SDL_VIDEODRIVER=offscreen set by the caller).
//
// Either way a frame is drawn into the window's screen framebuffer (an FBO of
// the drawable size); Present() copies it to the visible window and swaps,
// and screenshots read it back, so windowed and headless frames match.
//
// The window never polls SDL events: the app does and passes window events
// to HandleEvent() so that resizes reach the renderer.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
    std::string title = "Carryall";
    int width = 540;  // portrait by default
    int height = 960;
    bool headless = false;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = false;  // the app paces frames
    // Ask for GLES 3 first (as on phones); desktop GL 3.3 core otherwise.
    bool gles = false;
};

class Window {
public:
    // Throws std::runtime_error with the reason when no GL context can be made.
    explicit Window(WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The most recently opened window still alive.
    static Window* Current();
    // False once the window has closed (renderers keep plain pointers).
    static bool IsOpen(const Window* w);

    bool Headless() const { return options_.headless; }
    SDL_Window* Handle() const { return window_; }
    // Size in window units (points) and in pixels; they differ on high-DPI screens.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    float PixelRatio() const { return width_ > 0 ? static_cast<float>(drawableWidth_) / width_ : 1.f; }

    // Resize and size-change window events; anything else is ignored.
    void HandleEvent(const SDL_Event& event);
    // Windowed: asks SDL for the new size. Headless: resizes the framebuffer.
    void Resize(int width, int height);

    void MakeCurrent();
    // The framebuffer a frame is drawn into.
    unsigned ScreenFramebuffer() const { return screenFbo_; }
    // Copies the frame to the window and swaps (headless: only flushes).
    void Present();
    // The last drawn frame as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    const std::string& GlVersion() const { return glVersion_; }
    const std::string& GlRenderer() const { return glRenderer_; }
    // The video driver SDL runs on ("x11", "wayland", "offscreen").
    const std::string& VideoDriver() const { return videoDriver_; }

private:
    void UpdateSizes();
    void MakeScreenTarget();
    void FreeScreenTarget();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    unsigned screenFbo_ = 0, screenColour_ = 0, screenDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::string glVersion_, glRenderer_, videoDriver_;
};

// The screen as game code sees it: the current window's drawable size, or the
// default portrait size when there is no window (tests without GL).
class Screen {
public:
    static int Width();
    static int Height();
    static float PixelRatio();
};

}  // namespace engine
