#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_renderer.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace sky {

namespace {

struct Quality {
    float renderScale;
    float drawDistance;
};
constexpr Quality kQualityLevels[] = {{0.5f, 0.5f}, {0.75f, 0.75f}, {1.0f, 1.0f}};

// Swap-and-pop removal from a list whose members remember their index.
template <class T>
void signIn(std::vector<T*>& list, T& member) {
    if (member.rendererSlot >= 0) return;
    member.rendererSlot = int(list.size());
    list.push_back(&member);
}

template <class T>
void signOut(std::vector<T*>& list, T& member) {
    int slot = member.rendererSlot;
    if (slot < 0) return;
    list[std::size_t(slot)] = list.back();
    list[std::size_t(slot)]->rendererSlot = slot;
    list.pop_back();
    member.rendererSlot = -1;
}

// The six planes of a view-projection's frustum, pointing inward (Gribb and Hartmann).
void frustumPlanes(const glm::mat4& m, glm::vec4 (&planes)[6]) {
    glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]),
                         glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                         glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]),
                         glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = rows[3] + rows[i];
        planes[2 * i + 1] = rows[3] - rows[i];
    }
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
}

}  // namespace

Renderer::Renderer() {
    for (std::size_t i = 0; i < kMeshNames.size(); ++i)
        meshRadius_.push_back(builtinMesh(int(i)).boundingRadius);
}

Renderer::~Renderer() = default;

void Renderer::setQualityLevel(int level) {
    quality_ = std::clamp(level, 0, 2);
}
float Renderer::renderScale() const {
    return kQualityLevels[quality_].renderScale;
}
float Renderer::drawDistanceFactor() const {
    return kQualityLevels[quality_].drawDistance;
}

void Renderer::add(MeshRenderer& r) {
    signIn(meshRenderers_, r);
}
void Renderer::remove(MeshRenderer& r) {
    signOut(meshRenderers_, r);
}
void Renderer::add(Camera& c) {
    signIn(cameras_, c);
}
void Renderer::remove(Camera& c) {
    signOut(cameras_, c);
}
void Renderer::add(ParticleSystem& p) {
    signIn(particleSystems_, p);
}
void Renderer::remove(ParticleSystem& p) {
    signOut(particleSystems_, p);
}
void Renderer::addOverlay(OverlayPass& pass) {
    overlays_.push_back(&pass);
}
void Renderer::removeOverlay(OverlayPass& pass) {
    std::erase(overlays_, &pass);
}

int Renderer::textureId(const std::string& name) {
    auto it = std::find(textureNames_.begin(), textureNames_.end(), name);
    if (it != textureNames_.end()) return int(it - textureNames_.begin());
    textureNames_.push_back(name);
    return int(textureNames_.size() - 1);
}

std::span<Camera* const> Renderer::cameras() {
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->handle().index < b->handle().index;
    });
    return cameraOrder_;
}

void Renderer::sceneStarted(Scene& scene) {
    std::string problems;
    settings_ = readRenderSettings(scene.settings(), problems);
    if (!problems.empty())
        logWarning("scene " + scene.name() + " settings: " + problems + " (defaults used)");
}

bool Renderer::visible(const MeshRenderer& r, const glm::vec4 (&planes)[6], const glm::vec3& eye,
                       float drawDistance) {
    const glm::mat4& m = r.transform().localToWorld();
    glm::vec3 centre(m[3]);
    float scale = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    float radius = meshRadius_[std::size_t(r.meshId())] * scale;
    if (glm::length(centre - eye) - radius > drawDistance) return false;
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

void Renderer::prepare(const Camera& camera, float aspect) {
    items_.clear();
    glm::mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    glm::vec4 planes[6];
    frustumPlanes(viewProjection, planes);
    glm::vec3 eye = camera.transform().position();
    float drawDistance = camera.farClipPlane * drawDistanceFactor();
    for (std::size_t i = 0; i < meshRenderers_.size(); ++i) {
        const MeshRenderer& r = *meshRenderers_[i];
        if (r.meshId() < 0) continue;
        if (!visible(r, planes, eye, drawDistance)) {
            ++stats_.culled;
            continue;
        }
        bool transparent = r.color.a < 0.999f;
        std::uint32_t key = std::uint32_t(transparent) << 31 | std::uint32_t(r.meshId()) << 20 |
                            std::uint32_t(r.textureId());
        items_.push_back({key, std::uint32_t(i)});
    }
    std::sort(items_.begin(), items_.end());
    buildBatches();
}

void Renderer::buildBatches() {
    instances_.clear();
    batches_.clear();
    for (const DrawItem& item : items_) {
        const MeshRenderer& r = *meshRenderers_[item.index];
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (!last || last->mesh != r.meshId() || last->texture != r.textureId() ||
            last->transparent != bool(item.key >> 31)) {
            batches_.push_back({r.meshId(), r.textureId(), bool(item.key >> 31),
                                std::uint32_t(instances_.size()), 0});
            last = &batches_.back();
        }
        instances_.push_back({r.transform().localToWorld(), r.color, r.emission, r.textureTiling});
        ++last->count;
    }
    stats_.instances += int(instances_.size());
}

bool Renderer::startDrawing(GlFlavour flavour, std::string& error) {
    auto gpu = std::make_unique<GpuRenderer>(*this, flavour);
    if (!gpu->ready(error)) return false;
    gpu_ = std::move(gpu);
    return true;
}

void Renderer::stopDrawing() {
    gpu_.reset();
}

void Renderer::draw(int width, int height) {
    if (!gpu_ || width <= 0 || height <= 0) return;
    resetStats();
    lastWidth_ = width;
    lastHeight_ = height;
    gpu_->beginFrame(width, height, renderScale());
    std::span<Camera* const> order = cameras();
    if (order.empty()) gpu_->clearToSky();
    float aspect = float(width) / float(height);
    for (Camera* camera : order) {
        prepare(*camera, aspect);
        gpu_->drawView(*camera, aspect);
    }
    gpu_->present();
    for (OverlayPass* pass : overlays_)
        pass->drawOverlay(width, height);
}

Image Renderer::capture() const {
    if (!gpu_) return {};
    return gpu_->capture(lastWidth_, lastHeight_);
}

}  // namespace sky
