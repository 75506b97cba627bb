#include "platform/render/window.h"

#include <array>
#include <cstdlib>
#include <thread>

#include <SDL.h>

#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/frame_fence.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/gl_flavours.h"
#include "platform/ui/ui_system.h"

namespace sky {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool paused = false;
    bool mouseDown = false;
    bool controllers = false;
    bool cursorLocked = false;
    std::unique_ptr<Gamepads> gamepads;
    std::optional<FramePacer> pacer;  // with vsync
    std::optional<FrameFence> fence;  // made with the context, and gone before it
    // The fingers on the screen by slot; a finger's pointer is its slot + 1.
    std::array<std::optional<SDL_FingerID>, 10> fingers;

    ~Impl() {
        fence.reset();
        gamepads.reset();
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

bool hasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("SDL_VIDEODRIVER");
}

void requestContext(GlFlavour flavour) {
    SDL_GL_ResetAttributes();
    bool es = flavour == GlFlavour::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The refresh rate of the display the window is on; 0 when SDL does not know it.
double displayRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace

std::unique_ptr<Window> Window::openHidden(int width, int height, std::string& error,
                                           bool preferEs) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.preferEs = preferEs;
    return open(options, error);
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // Without a display SDL would try Wayland and X first and warn; go straight to offscreen.
    if (!hasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's video layer and the GL driver stay loaded for the life of the process: a run may
    // open windows more than once (a screenshot context, tests), and each unload would leave the
    // driver's own memory stranded.
    static const bool driverPinned =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverPinned;
    auto impl = std::make_unique<Impl>();
    // Gamepads belong to a window the player sees; a hidden one only draws.
    if (!options.hidden) impl->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    for (GlFlavour flavour : glFlavoursToTry(options.preferEs)) {
        requestContext(flavour);
        impl->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!impl->window) {
            error = std::string("SDL window: ") + SDL_GetError();
            continue;
        }
        impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) {
            // Adaptive vsync where the driver has it, plain vsync otherwise.
            if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
            if (!options.vsync) SDL_GL_SetSwapInterval(0);
            if (options.vsync) impl->pacer.emplace(displayRate(impl->window));
            impl->fence.emplace();
            return std::unique_ptr<Window>(new Window(std::move(impl), flavour));
        }
        error = std::string("GL context: ") + SDL_GetError();
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    return nullptr;
}

Window::Window(std::unique_ptr<Impl> impl, GlFlavour flavour)
    : impl_(std::move(impl)), flavour_(flavour) {}

Window::~Window() = default;

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void Window::toggleFullscreen() {
    impl_->fullscreen = !impl_->fullscreen;
    SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Restoring a window that was only maximised is no resume: report changes only.
void Window::setPaused(WindowEvents& events, bool paused) {
    if (impl_->paused == paused) return;
    impl_->paused = paused;
    events.paused = paused;
}

// A finger's pointer number: the slot it took when it touched down, freed as it lifts; 0 when
// all slots are taken.
int Window::fingerPointer(long long finger, bool release) {
    auto& slots = impl_->fingers;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == finger) {
            if (release) slots[i].reset();
            return int(i) + 1;
        }
    if (release) return 0;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]) {
            slots[i] = finger;
            return int(i) + 1;
        }
    return 0;
}

// The mouse and touches as UI pointers, in drawable pixels: on a high-DPI screen the window's
// coordinates are smaller than its pixels, and a touch comes as fractions of the window.
void Window::feedPointer(const SDL_Event& e, UiSystem& ui) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    drawableSize(pw, ph);
    const glm::vec2 perPoint(w > 0 ? float(pw) / float(w) : 1.0f,
                             h > 0 ? float(ph) / float(h) : 1.0f);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events; they are handled as fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const glm::vec2 at = glm::vec2(float(e.button.x), float(e.button.y)) * perPoint;
            impl_->mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            impl_->mouseDown ? ui.pointerDown(0, at) : ui.pointerUp(0, at);
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) return;
            ui.pointerMove(0, glm::vec2(float(e.motion.x), float(e.motion.y)) * perPoint);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int pointer = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERUP);
            if (pointer == 0) return;
            const glm::vec2 at(e.tfinger.x * float(pw), e.tfinger.y * float(ph));
            if (e.type == SDL_FINGERDOWN) ui.pointerDown(pointer, at);
            if (e.type == SDL_FINGERMOTION) ui.pointerMove(pointer, at);
            if (e.type == SDL_FINGERUP) ui.pointerUp(pointer, at);
            return;
        }
        default:
            return;
    }
}

WindowEvents Window::pollEvents(Input& input, UiSystem& ui) {
    if (!impl_->gamepads) impl_->gamepads = std::make_unique<Gamepads>(input);
    WindowEvents events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(events, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(events, false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(events, true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(events, false);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) events.screenshot = true;
                break;
            default:
                break;
        }
        feedPointer(e, ui);
        impl_->gamepads->handleSdlEvent(e);
        feedSdlEvent(input, e);
    }
    applyCursorLock(input.cursorLocked());
    return events;
}

// A locked cursor is hidden and held in place while the mouse still reports its motion (the
// garage's orbit drag). A driver without relative motion leaves the cursor as it is.
void Window::applyCursorLock(bool locked) {
    if (locked == impl_->cursorLocked) return;
    impl_->cursorLocked = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void Window::swap() {
    const FramePacer::Clock::time_point start = FramePacer::Clock::now();
    SDL_GL_SwapWindow(impl_->window);
    impl_->fence->afterSwap();
    if (!impl_->pacer) return;
    const FramePacer::Clock::time_point now = FramePacer::Clock::now();
    std::this_thread::sleep_for(impl_->pacer->afterSwap(now - start, now));
}

}  // namespace sky
