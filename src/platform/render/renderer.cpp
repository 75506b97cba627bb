/*
 * Decides what each frame shows and in what order, leaving the GL work to GpuRenderer and the
 * overlay passes. Components sign in and out of plain lists. For each camera in use, prepare culls
 * the mesh renderers, picks their level of detail and sorts them by a packed key, and buildBatches
 * groups equal keys into instanced batches. Those lists are refilled for every camera, so drawView
 * has to run before the next prepare. Until startDrawing succeeds, draw does nothing.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gpu_renderer.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/program_cache.h"
#include "platform/render/ui_pass.h"

namespace sky {

namespace {

// Phones' screens are 1080 lines high in landscape or less, and that many lines are drawn at
// every level; the lowest draws no more on taller screens.
struct Quality {
    int maxLines;  // 0: every line of the window
    int samples;
    float drawDistance;
};
// Indexed by quality_, which setQualityLevel clamps to 0 to 2; another level here needs a wider
// clamp there.
constexpr Quality kQualityLevels[] = {{1080, 1, 0.5f}, {0, 2, 0.75f}, {0, 4, 1.0f}};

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
    // The last member moves into the gap: taking b from [a, b, c] leaves [a, c] with c in slot 1,
    // so list order is not kept. A member that is itself last is written over itself, which is why
    // its slot is reset only at the end.
    list[std::size_t(slot)] = list.back();
    list[std::size_t(slot)]->rendererSlot = slot;
    list.pop_back();
    member.rendererSlot = -1;
}

// The six planes of a view-projection's frustum, pointing inward (Gribb and Hartmann).
void frustumPlanes(const glm::mat4& m, glm::vec4 (&planes)[6]) {
    // glm indexes by column first, so each row is gathered across the four columns.
    glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]),
                         glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                         glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]),
                         glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = rows[3] + rows[i];
        planes[2 * i + 1] = rows[3] - rows[i];
    }
    // With unit normals, a plane's dot product is a true distance, which see compares with a
    // radius.
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
}

}  // namespace

Renderer::Renderer() {
    for (std::size_t i = 0; i < kMeshNames.size(); ++i) {
        MeshFacts facts{builtinMesh(int(i)).boundingRadius,
                        hasCoarserDetail(int(i)) ? kDetailLevels : 1,
                        {},
                        {}};
        for (int d = 0; d < kDetailLevels; ++d) {
            const MeshData& mesh = builtinMesh(int(i), d);
            facts.surfaceError[d] = mesh.surfaceError;
            facts.triangles[d] = int(mesh.indices.size() / 3);
        }
        meshes_.push_back(facts);
    }
}

Renderer::~Renderer() = default;

void Renderer::setQualityLevel(int level) {
    quality_ = std::clamp(level, 0, 2);
}
float Renderer::renderScale(int height) const {
    const int lines = kQualityLevels[quality_].maxLines;
    // At the lowest level a window 1440 lines high gives 1080 / 1440 = 0.75, and one of 720 lines
    // stays at 1.
    return lines > 0 && height > lines ? float(lines) / float(height) : 1.0f;
}
int Renderer::samples() const {
    return kQualityLevels[quality_].samples;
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
    // Names are only appended, so ids already handed out keep their meaning.
    textureNames_.push_back(name);
    return int(textureNames_.size() - 1);
}

std::span<Camera* const> Renderer::cameras() {
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    // Equal depths fall back to the handle's index, because neither std::sort nor the swap-and-pop
    // list keeps a steady order. The span returned views cameraOrder_, which the next call
    // refills.
    std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->handle().index < b->handle().index;
    });
    return cameraOrder_;
}

std::span<Camera* const> Renderer::seenCameras() {
    std::span<Camera* const> order = cameras();
    // Searches back from the last camera for one that clears more than depth, and leaves out those
    // before it. If only the third of three clears depth alone, the second and third are drawn.
    for (std::size_t i = order.size(); i-- > 0;)
        if (order[i]->clear() != Camera::Clear::Depth) return order.subspan(i);
    return order;
}

void Renderer::sceneStarted(Scene& scene) {
    std::string problems;
    // Replaced as a whole, so nothing of the previous scene's settings lingers.
    settings_ = readRenderSettings(scene.settings(), problems);
    if (!problems.empty())
        logWarning("scene " + scene.name() + " settings: " + problems + " (defaults used)");
}

bool Renderer::see(const MeshRenderer& r, const View& view, float& distance, int& detail) const {
    const glm::mat4& m = r.transform().localToWorld();
    glm::vec3 centre(m[3]);
    auto length2 = [&m](int axis) { return glm::dot(glm::vec3(m[axis]), glm::vec3(m[axis])); };
    // The longest axis scales the radius: scales of 1, 3 and 1 turn a radius of 0.5 into 1.5, so a
    // stretched mesh is not culled too early.
    const float scale = std::sqrt(std::max({length2(0), length2(1), length2(2)}));
    const MeshFacts& mesh = meshes_[std::size_t(r.meshId())];
    float radius = mesh.radius * scale;
    distance = glm::length(centre - view.eye);
    if (distance - radius > view.drawDistance) return false;
    for (const glm::vec4& p : view.planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    // The nearest point of the mesh is the one drawn largest.
    const float near = std::max(distance - radius, view.camera->nearClipPlane);
    const float pixelsPerUnit =
        view.halfLines / (view.halfHeightSlope * near + view.halfHeightOffset);
    // Starts at the coarsest level and refines while the error on screen is above the tolerance.
    // An error of 0.01 at scale 2 and 50 pixels per unit is 1 pixel. Level 0 is taken whatever its
    // error.
    detail = mesh.levels - 1;
    while (detail > 0 && mesh.surfaceError[detail] * scale * pixelsPerUnit > detailTolerance)
        --detail;
    return true;
}

void Renderer::prepare(const Camera& camera, float aspect, float lines) {
    items_.clear();
    seen_.clear();
    View view;
    view.camera = &camera;
    frustumPlanes(camera.projectionMatrix(aspect) * camera.viewMatrix(), view.planes);
    view.eye = camera.transform().position();
    view.drawDistance = camera.farClipPlane * drawDistanceFactor();
    view.halfLines = 0.5f * lines;
    // A perspective's height grows with the distance from nothing; an orthographic one's stays.
    view.halfHeightOffset = camera.halfHeightAt(0);
    view.halfHeightSlope = camera.halfHeightAt(1) - view.halfHeightOffset;
    for (std::size_t i = 0; i < meshRenderers_.size(); ++i) {
        const MeshRenderer& r = *meshRenderers_[i];
        if (r.meshId() < 0) continue;
        float distance = 0;
        int detail = 0;
        if (!see(r, view, distance, detail)) {
            ++stats_.culled;
            continue;
        }
        bool transparent = r.color.a < 0.999f;
        // Bit 31 is transparency, so see-through items sort last; mesh takes bits 24 to 30, detail
        // 20 to 23 and texture the low 20. Opaque mesh 2 at detail 1 with texture 5 gives
        // 0x02100005. An id too large for its field would spill into the next one.
        std::uint32_t key = std::uint32_t(transparent) << 31 | std::uint32_t(r.meshId()) << 24 |
                            std::uint32_t(detail) << 20 | std::uint32_t(r.textureId());
        // A distance is never negative, so its bits order as it does; see-through ones reversed.
        std::uint32_t bits = 0;
        // These bits fill the low half of the sort key, so distance orders only items whose upper
        // half is equal: nearest first when opaque, farthest first when see-through.
        std::memcpy(&bits, &distance, sizeof bits);
        items_.push_back(
            {std::uint64_t(key) << 32 | (transparent ? ~bits : bits), std::uint32_t(seen_.size())});
        // Copied now, in the order the objects are visited, rather than looked up again in the
        // sorted order, which would wander through memory.
        const glm::mat4 rows = glm::transpose(r.transform().localToWorld());
        // After the transpose these are the matrix's first three rows; the fourth is 0, 0, 0, 1
        // for a placement and is not stored.
        seen_.push_back({{rows[0], rows[1], rows[2]}, r.color, r.emission, r.textureTiling});
    }
    std::sort(items_.begin(), items_.end());
    buildBatches();
}

// Items arrive sorted by key, and the key holds everything a batch shares.
void Renderer::buildBatches() {
    instances_.clear();
    batches_.clear();
    std::uint32_t batchKey = 0;
    for (const DrawItem& item : items_) {
        if (batches_.empty() || item.key() != batchKey) {
            batchKey = item.key();
            // Undoes the packing in prepare, so the shifts and masks must match it.
            batches_.push_back({int(batchKey >> 24 & 0x7F), int(batchKey >> 20 & 0xF),
                                int(batchKey & 0xFFFFF), bool(batchKey >> 31),
                                std::uint32_t(instances_.size()), 0});
        }
        const Batch& batch = batches_.back();
        stats_.triangles += meshes_[std::size_t(batch.mesh)].triangles[batch.detail];
        // Sorting moved the items but not seen_, so each one finds its data through its index.
        instances_.push_back(seen_[item.index]);
        ++batches_.back().count;
    }
    // Added up rather than set, because draw resets the counts once and then prepares several
    // cameras.
    stats_.instances += int(instances_.size());
}

bool Renderer::startDrawing(GlFlavour flavour, std::string& error) {
    std::unique_ptr<ProgramCache> cache;
    const std::string& dataDir = Engine::current().settings().dataDir;
    if (!dataDir.empty() && glStoresPrograms())
        cache =
            std::make_unique<ProgramCache>(dataDir + "/" + ProgramCache::kFileName, glIdentity());
    // The cache is destroyed when this function returns, so the passes must not hold on to the
    // pointer.
    auto gpu = std::make_unique<GpuRenderer>(*this, flavour, cache.get());
    if (!gpu->ready(error)) return false;
    auto ui = std::make_unique<UiPass>(*this, flavour, cache.get());
    if (!ui->ready(error)) return false;
    // Saved only after both passes are ready, since save discards programs not yet asked for. A
    // failure is already logged and does not stop the start.
    if (cache) cache->save();
    gpu_ = std::move(gpu);
    uiPass_ = std::move(ui);
    // Put in front, so the UI is drawn before the other overlays and they lie over it.
    overlays_.insert(overlays_.begin(), uiPass_.get());
    return true;
}

void Renderer::stopDrawing() {
    // The overlay list holds bare pointers, so the pass has to leave it before it is destroyed.
    if (uiPass_) removeOverlay(*uiPass_);
    uiPass_.reset();
    gpu_.reset();
}

void Renderer::draw(int width, int height) {
    if (!gpu_ || width <= 0 || height <= 0) return;
    resetStats();
    lastWidth_ = width;
    lastHeight_ = height;
    const float scale = renderScale(height);
    gpu_->beginFrame(width, height, scale, samples());
    std::span<Camera* const> order = seenCameras();
    if (order.empty()) gpu_->clearToSky();
    float aspect = float(width) / float(height);
    for (Camera* camera : order) {
        // The scaled line count is passed, so detail is chosen for the pixels really drawn.
        prepare(*camera, aspect, float(height) * scale);
        gpu_->drawView(*camera, aspect);
    }
    gpu_->present();
    // Overlays come after present and get the full window size, so the render scale does not reach
    // them.
    for (OverlayPass* pass : overlays_)
        pass->drawOverlay(width, height);
}

Bitmap Renderer::capture() const {
    if (!gpu_) return {};
    return gpu_->capture(lastWidth_, lastHeight_);
}

}  // namespace sky
