#pragma once

#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace sky {

class Input;
class UiSystem;

// Which GL a context speaks, for the shaders' version line.
enum class GlFlavour { Core33, Es30 };

struct WindowOptions {
    std::string title = "Skyshift";
    int width = 1280;
    int height = 720;
    // A hidden window only gives drawing a context (screenshots of headless runs, tests).
    bool hidden = false;
    // Frames at the display's rate: by the driver's vsync, or where that does not wait, by the
    // window itself after each swap. Off, frames run as fast as they are drawn (benchmarks).
    bool vsync = true;
    // Ask for OpenGL ES 3.0, the phones' GL, before desktop OpenGL (to check the shaders).
    bool preferEs = false;
};

// What the player asked of the window since the last poll.
struct WindowEvents {
    bool quit = false;
    bool screenshot = false;  // F12
    // Set when the window was minimised or the app sent to the background (true), or brought
    // back (false).
    std::optional<bool> paused;
};

// An SDL window with an OpenGL 3.3 core context (or, where that is refused, OpenGL ES 3.0),
// resizable, high-DPI aware, with F11 switching between a window and the full desktop. With no
// display to show it on it runs on SDL's offscreen driver, which still gives a GL context.
class Window {
public:
    // nullptr, with the reason in `error`, when no window or no GL context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    // A window nobody sees, only to draw in (screenshots of headless runs, tests, benchmarks),
    // drawing as fast as it can.
    static std::unique_ptr<Window> openHidden(int width, int height, std::string& error,
                                              bool preferEs = false);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GlFlavour flavour() const { return flavour_; }
    // The framebuffer's size in pixels (larger than the window's size on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    void toggleFullscreen();
    // Hands keys, mouse buttons, motion and wheel to `input` by name ("a", "space",
    // "left shift", "mouse 0" …), gamepads to it as the keys they are mapped to, and the
    // mouse and touches to `ui` as pointers in drawable pixels (the mouse is pointer 0, fingers
    // 1 and up). The cursor is locked while Input says so.
    WindowEvents pollEvents(Input& input, UiSystem& ui);
    // Shows the frame drawn; with vsync, no sooner than a display frame after the last.
    void swap();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl, GlFlavour flavour);
    void setPaused(WindowEvents& events, bool paused);
    void feedPointer(const SDL_Event& event, UiSystem& ui);
    // Follows Input's cursor lock.
    void applyCursorLock(bool locked);
    int fingerPointer(long long finger, bool release);
    std::unique_ptr<Impl> impl_;
    GlFlavour flavour_;
};

}  // namespace sky
