#include "platform/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>

#include <epoxy/gl.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/device/device_services.h"
#include "platform/render/bitmap.h"
#include "platform/render/font.h"
#include "platform/render/gl_resources.h"
#include "platform/render/runtime_sprites.h"
#include "platform/render/shaders.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sky {

namespace {

// The build bakes the distance fields next to the executable, since baking them takes longer
// than starting the game; without that file they are baked here, once a process. nullptr
// (logged once) when no font can be read at all.
const Font* sharedFont() {
    static Font font;
    static const bool loaded = [] {
        const std::string dir = gameFilesDir() + "/fonts/";
        std::string error;
        if (font.read(dir + Font::kBakedFile, error)) return true;
        logWarning("font: " + error + "; baking it from the TrueType files instead");
        if (font.load(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", error)) return true;
        logError("no font: " + error + "; texts are not drawn");
        return false;
    }();
    return loaded ? &font : nullptr;
}

// An element's own scale and its parents' below the canvas, as the layout applies them.
float scaleBelowCanvas(const GameObject& object) {
    float scale = 1.0f;
    for (const GameObject* o = &object; o && !o->getComponent<Canvas>(); o = o->parent())
        scale *= std::abs(o->transform().localScale().y);
    return scale;
}

constexpr Color kToastBox{0.03f, 0.04f, 0.11f, 0.88f};
constexpr Color kToastText{0.92f, 0.97f, 1.0f, 1.0f};

}  // namespace

UiPass::UiPass(Renderer& renderer, GlFlavour flavour, ProgramCache* cache)
    : renderer_(renderer), font_(sharedFont()) {
    // By UiShade.
    const char* defines[kUiShades] = {"", "#define SPRITE\n", "#define TEXT\n",
                                      "#define ROUNDED_BOX\n", "#define LABEL\n"};
    for (int shade = 0; shade < kUiShades; ++shade) {
        const unsigned program = buildProgram(flavour, kUiShader, error_, defines[shade], cache);
        programs_[std::size_t(shade)] = program;
        screen_[std::size_t(shade)] = glGetUniformLocation(program, "uScreen");
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    }
    glUseProgram(0);
    const std::uint8_t far = 0;
    atlas_ = font_ ? makeTexture(Font::kAtlasWidth, font_->atlasHeight(), font_->atlas().data(),
                                 TextureKind::Distance)
                   : makeTexture(1, 1, &far, TextureKind::Distance);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    auto attribute = [](GLuint location, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                              sizeof(UiVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, offsetof(UiVertex, position));
    attribute(1, 2, GL_FLOAT, offsetof(UiVertex, uv));
    attribute(2, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color));
    attribute(3, 3, GL_FLOAT, offsetof(UiVertex, shape));
    glBindVertexArray(0);
    if (font_) makeLabelAtlas();
}

namespace {

// One channel of coverage, read back pixel for pixel.
unsigned makeCoverageTexture(int width, int height) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

// Labels are drawn into one texture and shown from a copy of it, made only when labels change:
// a software GL ends the frame's batch of work early whenever a texture it has drawn into is
// bound for reading while that drawing is still on its books, which showing labels straight
// from the target did at random in some runs, every frame. Without a target GL can draw into,
// texts are drawn glyph by glyph.
void UiPass::makeLabelAtlas() {
    labelTexture_ = makeCoverageTexture(kLabelAtlasWidth, kLabelAtlasHeight);
    labelShown_ = makeCoverageTexture(kLabelAtlasWidth, kLabelAtlasHeight);
    glGenFramebuffers(1, &labelTarget_);
    glBindFramebuffer(GL_FRAMEBUFFER, labelTarget_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, labelTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) {
        labels_ = std::make_unique<LabelCache>(kLabelAtlasWidth, kLabelAtlasHeight);
        return;
    }
    logWarning("ui: the label atlas cannot be drawn into; texts are drawn glyph by glyph");
    glDeleteFramebuffers(1, &labelTarget_);
    glDeleteTextures(1, &labelTexture_);
    glDeleteTextures(1, &labelShown_);
    labelTarget_ = labelTexture_ = labelShown_ = 0;
}

UiPass::~UiPass() {
    for (const auto& [name, texture] : sprites_)
        if (texture) glDeleteTextures(1, &texture);
    for (const auto& [name, runtime] : runtimeTextures_)
        glDeleteTextures(1, &runtime.texture);
    glDeleteTextures(1, &atlas_);
    if (labelTarget_) glDeleteFramebuffers(1, &labelTarget_);
    if (labelTexture_) glDeleteTextures(1, &labelTexture_);
    if (labelShown_) glDeleteTextures(1, &labelShown_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    for (unsigned program : programs_)
        glDeleteProgram(program);
}

bool UiPass::ready(std::string& error) const {
    error = error_;
    return error_.empty();
}

// Sprites the game made while running come first; the others load on first use from
// assets/textures/NAME.png, and without one the image is a plain
// rectangle in its colour.
unsigned UiPass::sprite(const std::string& name) {
    if (name.empty()) return 0;
    unsigned version = 0;
    if (const Bitmap* image = runtimeSprite(name, version)) {
        RuntimeTexture& slot = runtimeTextures_[name];
        if (slot.version != version) {
            if (slot.texture) glDeleteTextures(1, &slot.texture);
            slot = {
                makeTexture(image->width, image->height, image->rgba.data(), TextureKind::Sprite),
                version};
        }
        return slot.texture;
    }
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    const std::string path = Engine::current().settings().assetsDir + "/textures/" + name + ".png";
    unsigned texture = 0;
    std::string error;
    std::error_code ec;  // a name too long for the file system is no file
    if (!std::filesystem::exists(path, ec)) {
        logInfo("sprite " + name + ": no " + path + "; drawn as a plain rectangle");
    } else if (Bitmap image = loadBitmap(path, error); image.empty()) {
        logWarning("sprite " + name + ": cannot read " + path + " (" + error +
                   "); drawn as a plain rectangle");
    } else {
        texture = makeTexture(image.width, image.height, image.rgba.data(), TextureKind::Sprite);
    }
    sprites_.emplace(name, texture);
    return texture;
}

void UiPass::collect(UiSystem& ui, int screenHeight) {
    const std::vector<UiElement>& elements = ui.elements();
    for (const UiCanvasView& view : ui.canvases()) {
        for (std::size_t i = view.first; i < view.first + view.count; ++i) {
            const UiElement& e = elements[i];
            if (e.image) {
                batch_.addImage(e.rect, *e.image, e.color, sprite(e.image->sprite));
            } else if (e.text && font_) {
                addText(e, e.text->fontSize * view.scaleFactor * scaleBelowCanvas(*e.object),
                        screenHeight);
            }
        }
    }
}

void UiPass::addText(const UiElement& e, float pixelSize, int screenHeight) {
    const Text& t = *e.text;
    const FontFace face = t.fontSize >= kTitleSize ? FontFace::Bold : FontFace::Regular;
    if (labels_ && e.color.a > 0)
        if (const PlacedLabel* label = labels_->place(&t, *font_, face, t.text, e.rect, pixelSize,
                                                      t.alignment(), screenHeight)) {
            const glm::vec2 atlas{float(kLabelAtlasWidth), float(kLabelAtlasHeight)};
            batch_.addLabel(label->rect, label->uvMin / atlas, label->uvMax / atlas, e.color,
                            labelShown_);
            return;
        }
    batch_.addText(*font_, face, t.text, e.rect, pixelSize, t.alignment(), e.color);
}

// The glyphs of labels that changed, into their cleared cells, with the text program: each
// pixel gets the coverage drawing the text on screen would give it.
void UiPass::drawLabels() {
    if (labels_->pendingVertices().empty()) {
        labels_->clearPending();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, labelTarget_);
    glViewport(0, 0, kLabelAtlasWidth, kLabelAtlasHeight);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    for (const AtlasCell& cell : labels_->pendingCells()) {
        glScissor(cell.x, kLabelAtlasHeight - cell.y - cell.height, cell.width, cell.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    upload(labels_->pendingVertices());
    const std::size_t text = std::size_t(UiShade::Text);
    glUseProgram(programs_[text]);
    glUniform2f(screen_[text], float(kLabelAtlasWidth), float(kLabelAtlasHeight));
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(labels_->pendingVertices().size()));
    renderer_.countDrawCall();
    glBindTexture(GL_TEXTURE_2D, labelShown_);
    for (const AtlasCell& cell : labels_->pendingCells()) {
        const int row = kLabelAtlasHeight - cell.y - cell.height;
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, row, cell.x, row, cell.width, cell.height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    labels_->clearPending();
}

// A rounded dark box near the bottom of the screen, sized to its text.
void UiPass::addToast(const std::string& text, float width, float height) {
    if (!font_) return;
    const float scale = std::sqrt(width / 1280.0f * (height / 720.0f));
    const float size = kToastSize * scale, pad = 18.0f * scale;
    const glm::vec2 extent = batch_.measure(*font_, FontFace::Regular, text, size, width * 0.8f);
    ScreenRect box{0, 0, extent.x + 2 * pad, extent.y + 2 * pad};
    box.x = (width - box.width) * 0.5f;
    box.y = height * 0.88f - box.height;
    batch_.addRoundedBox(box, 16.0f * scale, kToastBox);
    const ScreenRect inside{box.x + pad, box.y + pad, extent.x + 1.0f, extent.y};
    batch_.addText(*font_, FontFace::Regular, text, inside, size, TextAlign::MiddleCenter,
                   kToastText);
}

void UiPass::upload(const std::vector<UiVertex>& vertices) {
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Orphaning the old contents lets the driver keep drawing last frame's while we write.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
}

void UiPass::drawOverlay(int width, int height) {
    UiSystem& ui = Engine::current().ui();
    // A screenshot or a resized window may draw at a size the last layout did not see.
    if (ui.screenSize() != glm::vec2(float(width), float(height))) {
        ui.setScreenSize({float(width), float(height)});
        ui.layout();
    }
    batch_.clear();
    collect(ui, height);
    if (const std::string* toast = Engine::current().device().activeToast())
        addToast(*toast, float(width), float(height));
    batch_.finish();
    if (labels_) labels_->endFrame();
    if (batch_.draws().empty() && !(labels_ && !labels_->pendingCells().empty())) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the shader's colours are premultiplied
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    if (labels_) {
        drawLabels();
        glViewport(0, 0, width, height);
    }
    upload(batch_.drawVertices());
    for (const UiDraw& draw : batch_.draws()) {
        const std::size_t shade = std::size_t(draw.shade);
        glUseProgram(programs_[shade]);
        glUniform2f(screen_[shade], float(width), float(height));
        if (draw.shade == UiShade::Text) glBindTexture(GL_TEXTURE_2D, atlas_);
        if (draw.shade == UiShade::Sprite || draw.shade == UiShade::Label)
            glBindTexture(GL_TEXTURE_2D, draw.texture);
        glDrawArrays(GL_TRIANGLES, GLint(draw.first), GLsizei(draw.count));
        renderer_.countDrawCall();
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace sky
