#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/render/label_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_batch.h"

namespace sky {

class Font;
class ProgramCache;
class UiSystem;
struct UiElement;
enum class GlFlavour;

// Draws the UI over the 3D pass: the UI system's canvases in sort order, each one's elements in
// order (images with their sprites and fills, texts), then the device's toast above everything.
// One vertex buffer streamed each frame, drawn in as few draws as the overlaps allow, each with
// the program its shade needs. The canvases' texts are labels: drawn into the label atlas when
// they change and shown from it. Lives while a GL context is current.
class UiPass : public OverlayPass {
public:
    // Programs come from `cache` where it has them, and are stored there otherwise.
    UiPass(Renderer& renderer, GlFlavour flavour, ProgramCache* cache);
    ~UiPass() override;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // False (with the reason) when the shader would not build.
    bool ready(std::string& error) const;
    void drawOverlay(int width, int height) override;

    // Texts of this canvas size or more are titles, in bold.
    static constexpr float kTitleSize = 40.0f;
    // The toast's text size at 1280×720.
    static constexpr float kToastSize = 28.0f;

    // What the last frame drew, for tests and benchmarks.
    const UiBatch& batch() const { return batch_; }
    // The canvases' labels; nullptr when this GL cannot draw into the atlas (texts are drawn
    // glyph by glyph).
    const LabelCache* labels() const { return labels_.get(); }

    // The label atlas's size in pixels.
    static constexpr int kLabelAtlasWidth = 2048, kLabelAtlasHeight = 1024;

private:
    void collect(UiSystem& ui, int screenHeight);
    void addToast(const std::string& text, float width, float height);
    unsigned sprite(const std::string& name);
    void addText(const UiElement& element, float pixelSize, int screenHeight);
    void makeLabelAtlas();
    void drawLabels();
    void upload(const std::vector<UiVertex>& vertices);

    Renderer& renderer_;
    std::string error_;
    const Font* font_ = nullptr;
    UiBatch batch_;
    std::array<unsigned, kUiShades> programs_{};
    std::array<int, kUiShades> screen_{};
    unsigned vao_ = 0, buffer_ = 0, atlas_ = 0;
    std::size_t capacity_ = 0;
    std::unique_ptr<LabelCache> labels_;
    unsigned labelTexture_ = 0, labelTarget_ = 0;
    unsigned labelShown_ = 0;                               // the copy labels are shown from
    std::map<std::string, unsigned, std::less<>> sprites_;  // 0: no such sprite, drawn plain
    struct RuntimeTexture {
        unsigned texture = 0;
        unsigned version = 0;
    };
    std::map<std::string, RuntimeTexture, std::less<>> runtimeTextures_;
};

}  // namespace sky
