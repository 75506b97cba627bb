#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bitmap.h"

namespace sky {

class Camera;
class Renderer;
struct MeshData;
enum class GlFlavour;

// The GL half of the renderer: shaders, the built-in meshes on the GPU, textures, the scaled
// offscreen target, and the draws themselves. Lives only while a context is current.
class GpuRenderer {
public:
    GpuRenderer(Renderer& renderer, GlFlavour flavour);
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // False (with the reason) when a shader would not build.
    bool ready(std::string& error) const;

    // Targets the offscreen frame at `scale` of the window's size.
    void beginFrame(int width, int height, float scale);
    void clearToSky();
    // The batches the renderer prepared for `camera`, then the particles.
    void drawView(const Camera& camera, float aspect);
    // Scales the offscreen frame onto the window's framebuffer, which then stays bound.
    void present();
    Bitmap capture(int width, int height) const;

private:
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, cameraPosition = -1, fog = -1, fogColor = -1;
        int lightDirection = -1, lightColor = -1, ambient = -1, texture = -1, textured = -1;
        int inverseViewProjection = -1, top = -1, horizon = -1, bottom = -1;
        int cameraRight = -1, cameraUp = -1, additive = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };

    Program build(const char* vertex, const char* fragment);
    void uploadMeshes();  // full detail, then low detail
    void upload(const MeshData& data);
    void makeParticleQuad();
    unsigned texture(int id);
    void resizeTarget(int width, int height);
    void drawSky(const glm::mat4& viewProjection);
    void drawBatches(const glm::mat4& viewProjection, const glm::vec3& eye);
    void drawParticles(const glm::mat4& view, const glm::mat4& viewProjection,
                       const glm::vec3& eye);
    void setFog(const Program& p, const glm::vec3& eye);
    void streamInstances(unsigned buffer, std::size_t& capacity, const void* data,
                         std::size_t bytes);

    Renderer& renderer_;
    GlFlavour flavour_;
    std::string error_;
    Program mesh_, sky_, particles_;
    std::vector<GpuMesh> meshes_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    std::size_t particleCapacity_ = 0;
    unsigned emptyVao_ = 0;
    std::vector<unsigned> textures_;  // by texture id; 0 until first used
    unsigned white_ = 0;
    unsigned framebuffer_ = 0, colorTarget_ = 0, depthTarget_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace sky
