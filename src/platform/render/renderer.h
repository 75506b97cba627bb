#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/engine_system.h"
#include "platform/render/bitmap.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_settings.h"

namespace sky {

class Camera;
class MeshRenderer;
class ParticleSystem;
class GpuRenderer;
class UiPass;
enum class GlFlavour;

// Something drawn over the 3D pass at the window's full size, in the order added (the UI). It
// starts on the window's framebuffer with depth testing, culling and blending off.
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    virtual void drawOverlay(int width, int height) = 0;
};

// What one object contributes to an instanced draw. Its placement is affine: the model matrix's
// top three rows (x, y and z, each with its translation last) are all a shader needs of it.
struct InstanceData {
    glm::vec4 placement[3];
    Color color;
    Color emission;
    glm::vec2 tiling;
};

// Consecutive instances that share a mesh, its level of detail and a texture: one draw.
struct Batch {
    int mesh = 0;
    int detail = 0;  // 0 the finest
    int texture = 0;
    bool transparent = false;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
    int particles = 0;
    int triangles = 0;  // of the meshes drawn
};

// The scene's look and what draws it. It always exists, so that the game can set fog and quality
// in headless runs; it draws only once a GL context has been handed to startDrawing(). Meshes,
// cameras and particle systems sign themselves in while enabled.
class Renderer : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;

    // Taken from each scene's settings as it starts; the game may change them while it runs.
    RenderSettings& settings() { return settings_; }

    // 0 (fastest) to 2 (best): how many samples smooth each pixel's edges, how many lines are
    // drawn at most (the frame is scaled up to the window beyond them), and the share of each
    // camera's far clip plane that objects are drawn to.
    int qualityLevel() const { return quality_; }
    void setQualityLevel(int level);
    // The share of a window `height` pixels high that is drawn in each direction.
    float renderScale(int height) const;
    int samples() const;
    float drawDistanceFactor() const;

    // How far, in pixels, the outline of a round mesh may stray from its true shape before a
    // finer level of detail is drawn; 0 draws every mesh at its finest. Within a pixel the
    // picture is the same to the eye, for a fifth of the triangles of a busy street.
    float detailTolerance = 1.0f;

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);
    void addOverlay(OverlayPass& pass);
    void removeOverlay(OverlayPass& pass);

    // A small number for a texture name, shared by every renderer that names it; 0 for none.
    int textureId(const std::string& name);
    const std::string& textureName(int id) const { return textureNames_[std::size_t(id)]; }
    int textureCount() const { return int(textureNames_.size()); }

    // Enabled cameras in drawing order: lowest depth first.
    std::span<Camera* const> cameras();
    // The cameras whose pictures can be seen, in drawing order: a camera that clears to the sky
    // or a colour paints the whole screen, so the ones before it are not drawn at all.
    std::span<Camera* const> seenCameras();
    std::span<ParticleSystem* const> particleSystems() const { return particleSystems_; }

    // Gathers what a camera sees in a view `lines` pixels high, culled by its view and draw
    // distance, into batches sorted by mesh, detail and texture (opaque first). Each round mesh
    // takes the coarsest level of detail that strays from its shape by less than
    // detailTolerance on screen. Needs no GL.
    void prepare(const Camera& camera, float aspect, float lines);
    std::span<const Batch> batches() const { return batches_; }
    std::span<const InstanceData> instances() const { return instances_; }
    // Totals of the last frame drawn (or of the prepare() calls since the last resetStats()).
    const RenderStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    void countDrawCall() { ++stats_.drawCalls; }
    void countParticles(int n) { stats_.particles += n; }

    // Drawing needs a current GL context of the given kind; false (with the reason) when the GL
    // resources cannot be made. The UI pass is made with them, as the first overlay.
    bool startDrawing(GlFlavour flavour, std::string& error);
    // Frees the GL resources; call while the context is still current.
    void stopDrawing();
    bool drawing() const { return gpu_ != nullptr; }
    // The UI pass, the first overlay, while drawing.
    const UiPass* uiPass() const { return uiPass_.get(); }
    // The whole frame into the window's framebuffer, `width` × `height` pixels: every camera,
    // then the overlays.
    void draw(int width, int height);
    // The last frame drawn, from the window's framebuffer.
    Bitmap capture() const;

    void sceneStarted(Scene& scene) override;

private:
    // Sorted by batch, and inside a batch nearest first (so that hidden pixels are not shaded)
    // or, for see-through batches, farthest first (so that they blend in order): the batch's key
    // above the distance's bits, which order as the distances do, one compare for both.
    struct DrawItem {
        std::uint64_t order;
        std::uint32_t index;
        std::uint32_t key() const { return std::uint32_t(order >> 32); }
        bool operator<(const DrawItem& o) const {
            return order != o.order ? order < o.order : index < o.index;
        }
    };
    // How one camera sees the scene, for culling and the choice of detail.
    struct View {
        const Camera* camera;
        glm::vec4 planes[6];
        glm::vec3 eye;
        float drawDistance;
        float halfLines;  // half the view's height in pixels
        // Half the height the camera sees at distance d ahead: slope × d + offset.
        float halfHeightSlope, halfHeightOffset;
    };
    // Whether `r` is in view, and if so at which distance and level of detail.
    bool see(const MeshRenderer& r, const View& view, float& distance, int& detail) const;
    void buildBatches();

    RenderSettings settings_;
    int quality_ = 2;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<OverlayPass*> overlays_;
    std::vector<std::string> textureNames_{""};
    struct MeshFacts {
        float radius;
        int levels;  // of detail: 1 for flat shapes
        float surfaceError[kDetailLevels];
        int triangles[kDetailLevels];
    };
    std::vector<MeshFacts> meshes_;
    std::vector<DrawItem> items_;
    std::vector<InstanceData> seen_;  // by item, in the order prepare() found them
    std::vector<InstanceData> instances_;
    std::vector<Batch> batches_;
    RenderStats stats_;
    std::unique_ptr<GpuRenderer> gpu_;
    std::unique_ptr<UiPass> uiPass_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace sky
