#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bitmap.h"

namespace sky {

class Camera;
class ProgramCache;
struct Batch;
class Renderer;
struct MeshData;
struct ShaderSource;
enum class GlFlavour;

// The GL half of the renderer: shaders, the built-in meshes on the GPU, textures, the offscreen
// target (for a scaled or multisampled frame), and the draws themselves. Lives only while a
// context is current.
class GpuRenderer {
public:
    // Programs come from `cache` where it has them, and are stored there otherwise.
    GpuRenderer(Renderer& renderer, GlFlavour flavour, ProgramCache* cache);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // False (with the reason) when a shader would not build.
    bool ready(std::string& error) const;

    // Targets the window's framebuffer when the frame is drawn at its size with one sample a
    // pixel, and otherwise an offscreen frame at `scale` of its size with `samples` a pixel
    // (as many as the GL offers, up to that).
    void beginFrame(int width, int height, float scale, int samples);
    void clearToSky();
    // The batches the renderer prepared for `camera`, then the particles.
    void drawView(const Camera& camera, float aspect);
    // Resolves and scales an offscreen frame onto the window's framebuffer, which then stays
    // bound.
    void present();
    Bitmap capture(int width, int height) const;

private:
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, cameraPosition = -1, fog = -1, fogColor = -1;
        int lightDirection = -1, lightColor = -1, ambient = -1, texture = -1;
        int inverseViewProjection = -1, top = -1, horizon = -1, bottom = -1;
        int cameraRight = -1, cameraUp = -1, additive = -1, pixelRay = -1, pixelDepth = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };

    Program build(const ShaderSource& source, ProgramCache* cache, const char* defines = "");
    void uploadMeshes();  // every mesh at the finest detail, then at each coarser one
    void upload(const MeshData& data);
    void makeParticleQuad();
    unsigned texture(int id);
    void resizeTarget(int width, int height, int samples);
    void drawSky(const glm::mat4& viewProjection);
    // Prepared batches: the opaque ones, then the see-through ones over them.
    void drawBatches(std::span<const Batch> batches, const glm::mat4& projection,
                     const glm::mat4& viewProjection);
    void useMeshProgram(const Program& p, const glm::mat4& projection,
                        const glm::mat4& viewProjection);
    void drawParticles(const glm::mat4& view, const glm::mat4& viewProjection,
                       const glm::vec3& eye);
    void setFog(const Program& p);
    void streamInstances(unsigned buffer, std::size_t& capacity, const void* data,
                         std::size_t bytes);
    // The view's instances into the next buffer of the round.
    void uploadInstances();

    Renderer& renderer_;
    GlFlavour flavour_;
    std::string error_;
    Program mesh_, texturedMesh_, sky_, particles_;
    std::vector<GpuMesh> meshes_;
    // A view's instances go round a few buffers, each written again only once the frames that
    // read it are long drawn: no buffer is made, and none waited for, each frame.
    static constexpr int kInstanceBuffers = 4;
    unsigned instanceBuffers_[kInstanceBuffers] = {};
    std::size_t instanceCapacities_[kInstanceBuffers] = {};
    int instanceSlot_ = 0;
    unsigned instanceBuffer_ = 0;  // the one this view's batches read
    unsigned particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    std::size_t particleCapacity_ = 0;
    unsigned emptyVao_ = 0;
    std::vector<unsigned> textures_;  // by texture id; 0 until first used
    unsigned white_ = 0;
    unsigned framebuffer_ = 0, colorTarget_ = 0, depthTarget_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, targetSamples_ = 0;
    int maxSamples_ = 1;
    unsigned colorFormat_ = 0;  // the window's, which a resolve must match
    bool direct_ = true;
    int windowWidth_ = 0, windowHeight_ = 0;
    int viewportWidth_ = 0, viewportHeight_ = 0;  // of the frame being drawn
};

}  // namespace sky
