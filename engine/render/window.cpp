/*
 * Opens SDL windows with a GL context and gives each a framebuffer of its own to draw into, which
 * Present() copies to the visible window. The constructor starts SDL video, then makes the window,
 * the context and the screen target, each step needing the one before. Open windows are listed in
 * shared globals, from which Screen answers size queries for the current one. Contexts made and
 * lost also move a generation number, so that GL names from an earlier context can be told apart.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

// ---------------------------------------------------------------- GL bookkeeping

namespace gl {
namespace {
// Rises whenever a context is made or lost and never goes back, so a number noted earlier that
// differs now means the context has changed since.
uint64_t g_generation = 1;
bool g_hasContext = false;
bool g_gles = false;
}  // namespace

uint64_t Generation() {
    return g_generation;
}
bool HasContext() {
    return g_hasContext;
}
bool IsGles() {
    return g_gles;
}
// Call it once the new context is current. The generation rises even if another context was there
// before, so opening a second window counts as a change too.
void ContextMade(bool gles) {
    ++g_generation;
    g_hasContext = true;
    g_gles = gles;
}
// g_gles keeps its last value, which ~Window() reads after the loss.
void ContextLost() {
    ++g_generation;
    g_hasContext = false;
}

// glGetError gives one error per call, so it is repeated until none is left. The limit of 8 keeps
// a context that goes on reporting errors from looping forever.
void CheckErrors(const char* where) {
    if (!g_hasContext) return;
    for (int i = 0; i < 8; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        Log::Errorf("GL error 0x{:04x} in {}", static_cast<unsigned>(e), where);
    }
}
}  // namespace gl

// ---------------------------------------------------------------- Window

namespace {
// Neither global owns its windows. g_open is in opening order, so its back is the latest one still
// open.
Window* g_current = nullptr;
std::vector<Window*> g_open;

#if defined(__SANITIZE_ADDRESS__)
// SDL unloads the GL driver with the last window, and the driver's own caches
// then hang from globals the leak checker no longer scans, so they read as
// leaks. Kept loaded, they stay reachable as they really are; nothing of ours
// is hidden.
void KeepGlLibrariesLoaded() {
    // Names are only collected during the walk and opened after it, so the loader's list is not
    // touched while it is being iterated.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is reported with an empty name and needs no pinning.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD finds only what is already loaded, and RTLD_NODELETE then keeps it in memory
    // after its last close.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// SDL keeps these attributes globally and reads them when the context is created, so all three are
// set anew for each try. Returns null on failure, with the reason in SDL_GetError().
SDL_GLContext TryContext(SDL_Window* w, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    return SDL_GL_CreateContext(w);
}
}  // namespace

// Throws when any step fails. A destructor does not run for an object whose constructor threw, so
// each failing path undoes the earlier steps itself.
Window::Window(WindowOptions options) : options_(std::move(options)) {
    if (options_.width <= 0 || options_.height <= 0) throw std::runtime_error("window size must be positive");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // No display server is needed headless: the offscreen driver makes
        // its GL contexts through EGL.
        if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    } else {
        SDL_InitSubSystem(SDL_INIT_VIDEO);  // keeps SDL's count of users right
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    videoDriver_ = driver ? driver : "";

    // These must come before SDL_CreateWindow, which chooses the window's pixel format by them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options_.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        // The message is copied first, because shutting down video may replace it.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window (video driver '" + videoDriver_ + "'): " + why);
    }
    // The kind asked for is tried first, then the other, so either desktop GL or GLES may result;
    // gl::IsGles() tells which.
    bool gles = options_.gles;
    context_ = TryContext(window_, gles);
    if (!context_) {
        std::string firstError = SDL_GetError();
        gles = !gles;
        context_ = TryContext(window_, gles);
        if (!context_) {
            // `gles` has been flipped by now, so the names are swapped to match. If desktop GL was
            // asked for, `gles` is true here and "OpenGL 3.3 core" is paired with firstError.
            std::string why = std::string("no ") + (gles ? "OpenGL 3.3 core" : "GLES 3") + " context (" +
                              firstError + ") and no " + (gles ? "GLES 3" : "OpenGL 3.3 core") +
                              " context (" + SDL_GetError() + ") on video driver '" + videoDriver_ + "'";
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error(why);
        }
    }
    SDL_GL_MakeCurrent(window_, context_);
#if defined(__SANITIZE_ADDRESS__)
    KeepGlLibrariesLoaded();
#endif
    // The interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    gl::ContextMade(gles);
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    glVersion_ = str(GL_VERSION);
    glRenderer_ = str(GL_RENDERER);
    Log::Infof("GL {} on {} ({} video{})", glVersion_, glRenderer_, videoDriver_,
               options_.headless ? ", headless" : "");

    // The screen target takes its size from the drawable size, so that is read first.
    UpdateSizes();
    MakeScreenTarget();
    // The globals keep this address, so the window must stay where it is in memory until
    // destroyed.
    g_current = this;
    g_open.push_back(this);
}

// The context is made current first, so that the deletions reach this window's objects and not
// those of another. The window leaves the list before the newest remaining one is chosen as
// current.
Window::~Window() {
    MakeCurrent();
    FreeScreenTarget();
    std::erase(g_open, this);
    if (g_current == this) g_current = g_open.empty() ? nullptr : g_open.back();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    gl::ContextLost();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A window opened later makes its context current again.
    if (g_current) {
        g_current->MakeCurrent();
        gl::ContextMade(gl::IsGles());  // its handles were made in the other context
    }
}

Window* Window::Current() {
    return g_current;
}
// Compares addresses without following `w`, so a pointer to a window already destroyed may be
// asked about.
bool Window::IsOpen(const Window* w) {
    for (Window* x : g_open)
        if (x == w) return true;
    return false;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

// Window size is in screen units and drawable size in pixels: at a ratio of 2, an 800 x 600 window
// has 1600 x 1200 pixels.
void Window::UpdateSizes() {
    if (options_.headless) {
        // The offscreen driver reports no pixel ratio: the framebuffer is the size asked for.
        drawableWidth_ = width_ = options_.width;
        drawableHeight_ = height_ = options_.height;
        return;
    }
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = width_;
        drawableHeight_ = height_;
    }
}

// Needs this window's context to be current, and leaves the new framebuffer bound, cleared to
// opaque black, with a full viewport. The size used is remembered apart from the drawable size,
// which is how a later resize is noticed.
void Window::MakeScreenTarget() {
    FreeScreenTarget();
    targetWidth_ = std::max(drawableWidth_, 1);
    targetHeight_ = std::max(drawableHeight_, 1);
    glGenFramebuffers(1, &screenFbo_);
    glGenRenderbuffers(1, &screenColour_);
    glGenRenderbuffers(1, &screenDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth_, targetHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, targetWidth_, targetHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Errorf("screen framebuffer incomplete (0x{:04x})", static_cast<unsigned>(status));
    glViewport(0, 0, targetWidth_, targetHeight_);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::FreeScreenTarget() {
    // GL never hands out 0 as a generated name, so 0 means nothing has been made, and a repeated
    // call does nothing.
    if (!screenFbo_) return;
    glDeleteFramebuffers(1, &screenFbo_);
    glDeleteRenderbuffers(1, &screenColour_);
    glDeleteRenderbuffers(1, &screenDepth_);
    screenFbo_ = screenColour_ = screenDepth_ = 0;
}

// Events for other windows are passed over. SDL can send both kinds for one resize; the second
// then finds the target already at the right size and rebuilds nothing.
void Window::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
    if (event.window.event != SDL_WINDOWEVENT_RESIZED && event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
        return;
    MakeCurrent();
    UpdateSizes();
    if (drawableWidth_ != targetWidth_ || drawableHeight_ != targetHeight_) MakeScreenTarget();
}

void Window::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    MakeCurrent();
    // Stored because UpdateSizes() takes a headless window's size from the options.
    options_.width = width;
    options_.height = height;
    if (!options_.headless) SDL_SetWindowSize(window_, width, height);
    UpdateSizes();
    if (drawableWidth_ != targetWidth_ || drawableHeight_ != targetHeight_) MakeScreenTarget();
}

// The window's context must already be current. Headless there is nothing to show, so the commands
// are only sent on their way.
void Window::Present() {
    if (options_.headless) {
        glFlush();
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The target can differ from the window's present size until the resize event is handled; the
    // image is then stretched, with linear filtering. Afterwards screenFbo_ is bound again for the
    // next frame.
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    SDL_GL_SwapWindow(window_);
}

// Gives RGBA rows from the top down and sets `width` and `height` to the target's size.
bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    MakeCurrent();
    width = targetWidth_;
    height = targetHeight_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in through one spare row. With 5 rows, 0 and 4 then 1 and 3
    // change places, and the middle one stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return glGetError() == GL_NO_ERROR;
}

// ---------------------------------------------------------------- Screen

int Screen::Width() {
    // In pixels, not screen units. With no window open the answers are a fixed 540 x 960 at a
    // ratio of 1, so callers still get a usable size.
    return g_current ? g_current->DrawableWidth() : 540;
}
int Screen::Height() {
    return g_current ? g_current->DrawableHeight() : 960;
}
float Screen::PixelRatio() {
    return g_current ? g_current->PixelRatio() : 1.f;
}

}  // namespace engine
