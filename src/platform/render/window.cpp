#include "platform/render/window.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/input/input.h"

namespace sky {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool paused = false;

    ~Impl() {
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

const char* mouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "mouse 0";
        case SDL_BUTTON_RIGHT:
            return "mouse 1";
        case SDL_BUTTON_MIDDLE:
            return "mouse 2";
        default:
            return nullptr;
    }
}

}  // namespace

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
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const GlFlavour desktopFirst[] = {GlFlavour::Core33, GlFlavour::Es30};
    const GlFlavour esFirst[] = {GlFlavour::Es30, GlFlavour::Core33};
    for (GlFlavour flavour : options.preferEs ? esFirst : desktopFirst) {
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

WindowEvents Window::pollEvents(Input& input) {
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
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
                if (down && e.key.keysym.sym == SDLK_F12) events.screenshot = true;
                if (const char* name = SDL_GetKeyName(e.key.keysym.sym); *name)
                    input.setHeld(name, down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const char* name = mouseButtonName(e.button.button))
                    input.setHeld(name, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    return events;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace sky
