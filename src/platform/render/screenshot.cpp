/*
 * Turns the renderer's last frame into a PNG file, and can make that frame itself in a hidden
 * window. The offscreen path goes through the same saveScreenshot() as a running game, between
 * startDrawing() and stopDrawing().
 */
#include "platform/render/screenshot.h"

#include <ctime>

#include "platform/core/logger.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace sky {

bool saveScreenshot(const Renderer& renderer, const std::string& path) {
    Bitmap image = renderer.capture();
    if (image.empty()) {
        logError("screenshot " + path + ": nothing has been drawn");
        return false;
    }
    if (!writePng(path, image)) {
        logError("screenshot " + path + ": cannot write the file");
        return false;
    }
    logInfo("screenshot written to " + path);
    return true;
}

std::string screenshotFileName(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "skyshift-%Y%m%d-%H%M%S.png", &local);
    return folder + "/" + name;
}

bool screenshotOffscreen(Renderer& renderer, const std::string& path, int width, int height) {
    std::string error;
    // Owned by this function, so the GL context lasts until after stopDrawing(), which needs it
    // current.
    std::unique_ptr<Window> window = Window::openHidden(width, height, error);
    if (!window) {
        logError("screenshot " + path + ": no GL context to draw with (" + error + ")");
        return false;
    }
    if (!renderer.startDrawing(window->flavour(), error)) {
        logError("screenshot " + path + ": " + error);
        return false;
    }
    int w = 0, h = 0;
    // The frame takes the size the window reports, which need not be the size asked for.
    window->drawableSize(w, h);
    renderer.draw(w, h);
    // Read back before stopDrawing() frees the GL resources; the result is kept so that they are
    // freed on failure too.
    bool saved = saveScreenshot(renderer, path);
    renderer.stopDrawing();
    return saved;
}

}  // namespace sky
