/*
 * Draws frames with GL from what the Renderer holds: its settings, batches, instances and particle
 * systems. The constructor compiles the programs and uploads the meshes once; textures follow when
 * a batch first needs them. In a frame, beginFrame chooses between the window and an offscreen
 * target, drawView runs for a camera and draws sky, meshes and particles in that order, and
 * present copies an offscreen frame to the window and resets the state. Passes set the GL state
 * they depend on, since the ones before leave theirs behind. The context must be current
 * throughout, the destructor included.
 */
#include "platform/render/gpu_renderer.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl_resources.h"
#include "platform/render/mesh_data.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/window.h"

namespace sky {

namespace {

glm::vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// A location of -1 marks a uniform the program lacks. Skipping it lets one Program struct serve
// shaders that each use only some of its fields.
void uniform(int location, const glm::vec3& v) {
    if (location >= 0) glUniform3fv(location, 1, glm::value_ptr(v));
}

void uniform(int location, const glm::mat4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

// Neon grid lines on dark cells, for floors and walls.
std::vector<std::uint8_t> gridPattern(int size) {
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance in pixels to the nearest border of the tile. At size 64, pixel (1, 30)
            // gives 1 and is bright (255), (3, 30) gives 3 and is the dimmer rim (110), and (10,
            // 30) gives 10 and is cell (30). Neighbouring tiles each add their two bright pixels,
            // so a repeated line is four wide.
            int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            std::uint8_t v = edge < 2 ? 255 : edge < 4 ? 110 : 30;
            std::uint8_t* p = &pixels[(std::size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return pixels;
}

// A software GL (Mesa's llvmpipe) takes scratch memory for its draws and frees it after each.
// glibc gives the top of its heap back to the system on such a free, so that the next draw
// faults fresh zeroed pages in again: some 25 times and 9 MB a busy frame, a third of its main
// thread. Freed memory is kept instead, up to a few such frames' worth.
void keepFreedMemory() {
#if defined(__GLIBC__)
    // 64 MiB. mallopt changes the allocator for the whole process, not just for this renderer.
    constexpr int kKept = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, kKept);
    // Fixing the trim threshold stops glibc from raising this one as it sees large blocks come
    // and go: set it where it would have gone.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

constexpr GLsizei kInstanceStride = sizeof(InstanceData);
constexpr GLsizei kParticleStride = sizeof(Particle);

}  // namespace

// A shader that fails does not stop construction: build() notes the problem in error_, and the
// caller learns of it from ready().
GpuRenderer::GpuRenderer(Renderer& renderer, GlFlavour flavour, ProgramCache* cache)
    : renderer_(renderer), flavour_(flavour) {
    keepFreedMemory();
    mesh_ = build(kMeshShader, cache);
    texturedMesh_ = build(kMeshShader, cache, "#define TEXTURED\n");
    sky_ = build(kSkyShader, cache);
    particles_ = build(kParticleShader, cache);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // OpenGL ES resolves samples only into a window of the same format.
    GLint alphaBits = 0;
    // The query is about the window's own framebuffer, so that must be bound. ES calls its back
    // buffer GL_BACK, while the desktop profile wants GL_BACK_LEFT.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                          flavour == GlFlavour::Es30 ? GL_BACK : GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    colorFormat_ = alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
    glGenBuffers(kInstanceBuffers, instanceBuffers_);
    uploadMeshes();
    makeParticleQuad();
    // A core profile refuses to draw without a vertex array bound, even when no attribute is read,
    // as in drawSky.
    glGenVertexArrays(1, &emptyVao_);
    // One white pixel stands in for id 0 and for images that cannot be read, since white leaves a
    // multiplied colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white, TextureKind::Tiled);
    // Only names are made here; the storage comes with the first resizeTarget(), so a renderer
    // that draws straight into the window never allocates it.
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorTarget_);
    glGenRenderbuffers(1, &depthTarget_);
}

GpuRenderer::~GpuRenderer() {
    for (const GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    // Slots of unreadable textures hold white_ itself. GL ignores names that are already deleted,
    // so the repeated delete of white_ below has no effect.
    for (unsigned t : textures_)
        if (t) glDeleteTextures(1, &t);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(kInstanceBuffers, instanceBuffers_);
    for (unsigned b : {particleQuad_, particleBuffer_})
        glDeleteBuffers(1, &b);
    for (unsigned a : {particleVao_, emptyVao_})
        glDeleteVertexArrays(1, &a);
    for (unsigned p : {mesh_.id, texturedMesh_.id, sky_.id, particles_.id})
        glDeleteProgram(p);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorTarget_);
    glDeleteRenderbuffers(1, &depthTarget_);
}

// Overwrites `error` in both cases, leaving it empty when every program was built.
bool GpuRenderer::ready(std::string& error) const {
    error = error_;
    return error_.empty();
}

GpuRenderer::Program GpuRenderer::build(const ShaderSource& source, ProgramCache* cache,
                                        const char* defines) {
    std::string problem;
    Program p;
    p.id = buildProgram(flavour_, source, problem, defines, cache);
    // Only the first problem among all the programs is kept. The lookup of uniforms goes on
    // regardless and yields -1 for names the program does not have.
    if (!problem.empty() && error_.empty()) error_ = problem;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("uViewProjection");
    p.cameraPosition = at("uCameraPosition");
    p.fog = at("uFog");
    p.fogColor = at("uFogColor");
    p.lightDirection = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.texture = at("uTexture");
    p.inverseViewProjection = at("uInverseViewProjection");
    p.top = at("uTop");
    p.horizon = at("uHorizon");
    p.bottom = at("uBottom");
    p.cameraRight = at("uCameraRight");
    p.cameraUp = at("uCameraUp");
    p.additive = at("uAdditive");
    p.pixelRay = at("uPixelRay");
    p.pixelDepth = at("uPixelDepth");
    return p;
}

// Fills meshes_ level by level, all meshes of detail 0 first, which is the order drawBatches
// relies on for its index. The last vertex array is unbound so that later buffer bindings cannot
// alter it.
void GpuRenderer::uploadMeshes() {
    for (int detail = 0; detail < kDetailLevels; ++detail)
        for (std::size_t i = 0; i < kMeshNames.size(); ++i)
            upload(builtinMesh(int(i), detail));
    glBindVertexArray(0);
}

// The vertex array remembers the index buffer bound while it is active, so it has to be bound
// before GL_ELEMENT_ARRAY_BUFFER is. Indices are 16 bits wide here and in the draw call; changing
// one means changing the other.
void GpuRenderer::upload(const MeshData& data) {
    GpuMesh m;
    m.indexCount = int(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    // Locations 3 to 8 carry instance data and advance once per instance. They get no pointer
    // here, because drawBatches sets it anew for each batch.
    for (GLuint location = 3; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    meshes_.push_back(m);
}

// Sets up one square from -1 to 1, in triangle strip order, which is drawn once per particle.
// Attribute 0 steps per corner and 1 to 3 step per particle. Their pointers name particleBuffer_,
// so streamInstances may replace its storage without this setup being repeated.
void GpuRenderer::makeParticleQuad() {
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kParticleStride,
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, 1);
    };
    attribute(1, 3, offsetof(Particle, position));
    // Takes three floats from `size` onwards, so Particle's layout from that field must agree with
    // what the particle shader reads.
    attribute(2, 3, offsetof(Particle, size));
    attribute(3, 4, offsetof(Particle, color));
    glBindVertexArray(0);
}

// Textures load on first use: built-in patterns by name, else assets/textures/NAME.png. One that
// cannot be read is reported once and drawn plain.
unsigned GpuRenderer::texture(int id) {
    if (id <= 0) return white_;
    // The table grows to the renderer's present texture count, so `id` must be below that count.
    // New slots hold 0, which means not loaded yet.
    if (std::size_t(id) >= textures_.size())
        textures_.resize(std::size_t(renderer_.textureCount()), 0);
    unsigned& slot = textures_[std::size_t(id)];
    if (slot) return slot;
    const std::string& name = renderer_.textureName(id);
    if (name == "grid") {
        std::vector<std::uint8_t> pixels = gridPattern(64);
        slot = makeTexture(64, 64, pixels.data(), TextureKind::Tiled);
        return slot;
    }
    std::string path = Engine::current().settings().assetsDir + "/textures/" + name + ".png";
    std::string error;
    Bitmap image = loadBitmap(path, error);
    if (image.empty()) {
        logWarning("texture " + name + ": cannot read " + path + " (" + error +
                   "); drawn without it");
        // Storing white_ marks the slot as loaded, so the file is not tried and the warning not
        // logged again on later draws.
        slot = white_;
        return slot;
    }
    slot = makeTexture(image.width, image.height, image.rgba.data(), TextureKind::Tiled);
    return slot;
}

void GpuRenderer::resizeTarget(int width, int height, int samples) {
    // Asking for the same size and sample count again costs nothing, so beginFrame can call this
    // for every offscreen frame.
    if (width == targetWidth_ && height == targetHeight_ && samples == targetSamples_) return;
    targetWidth_ = width;
    targetHeight_ = height;
    targetSamples_ = samples;
    // One sample is an ordinary renderbuffer (0), which a scaling blit may read.
    const int storedSamples = samples > 1 ? samples : 0;
    glBindRenderbuffer(GL_RENDERBUFFER, colorTarget_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, storedSamples, GLenum(colorFormat_), width,
                                     height);
    // Depth takes the same sample count as colour; a framebuffer whose renderbuffers differ in it
    // is incomplete and cannot be drawn to.
    glBindRenderbuffer(GL_RENDERBUFFER, depthTarget_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, storedSamples, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorTarget_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthTarget_);
}

// Drawing straight into the window spares a copy, and on a tiled or software rasteriser the
// wait for this frame's pixels before the next frame's geometry can start.
void GpuRenderer::beginFrame(int width, int height, float scale, int samples) {
    windowWidth_ = width;
    windowHeight_ = height;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs bounds in order.
    samples = std::clamp(samples, 1, std::max(1, maxSamples_));
    // A scale above 1 counts as 1 here: with a single sample the frame goes straight into the
    // window at its own size.
    direct_ = scale >= 1.0f && samples == 1;
    viewportWidth_ = width;
    viewportHeight_ = height;
    if (direct_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    } else {
        // A multisampled frame is resolved by a blit of the same size, so it is never scaled.
        if (samples > 1) scale = 1.0f;
        // Rounds to the nearest pixel: a width of 1365 at scale 0.5 gives 682.5 + 0.5, so 683. The
        // lower bound of 1 keeps a window of no size from asking for an empty target.
        resizeTarget(std::max(1, int(float(width) * scale + 0.5f)),
                     std::max(1, int(float(height) * scale + 0.5f)), samples);
        viewportWidth_ = targetWidth_;
        viewportHeight_ = targetHeight_;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, targetWidth_, targetHeight_);
    }
    // glClear leaves depth alone while depth writes are off, and the sky, see-through meshes and
    // particles all turn them off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Fills the bound framebuffer with the horizon colour and leaves its depth as it was.
void GpuRenderer::clearToSky() {
    const Color& c = renderer_.settings().sky.horizon;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GpuRenderer::drawView(const Camera& camera, float aspect) {
    glm::mat4 view = camera.viewMatrix();
    glm::mat4 projection = camera.projectionMatrix(aspect);
    glm::mat4 viewProjection = projection * view;
    glm::vec3 eye = camera.transform().position();
    switch (camera.clear()) {
        case Camera::Clear::Sky:
            // Colour needs no clearing, as drawSky covers every pixel of the view.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Color: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::Clear::Depth:
            // Colours already drawn stay, so this camera's view lies over them, while the fresh
            // depth keeps earlier meshes from hiding its own.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }
    // The sky first, over the whole view without a depth test, then the meshes over it: a
    // software rasteriser fills whole tiles of an untested triangle far faster than it tests
    // the sky against the meshes' depth, block by block, where they left the far plane.
    if (camera.clear() == Camera::Clear::Sky) drawSky(viewProjection);
    std::span<const Batch> batches = renderer_.batches();
    // Has to run before drawBatches, which reads from the instanceBuffer_ chosen here.
    if (!batches.empty()) uploadInstances();
    drawBatches(batches, projection, viewProjection);
    drawParticles(view, viewProjection, eye);
}

// Draws one triangle with no vertex data, so the vertex shader has to make the corners itself. The
// inverse matrix leads from a screen position back to a direction in the world. Depth testing and
// depth writes stay off afterwards; the mesh and particle passes turn on what they need before
// drawing.
void GpuRenderer::drawSky(const glm::mat4& viewProjection) {
    const SkySettings& sky = renderer_.settings().sky;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id);
    uniform(sky_.inverseViewProjection, glm::inverse(viewProjection));
    uniform(sky_.top, rgb(sky.top));
    uniform(sky_.horizon, rgb(sky.horizon));
    uniform(sky_.bottom, rgb(sky.bottom));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    renderer_.countDrawCall();
}

// Packs the fog's start, end and an on/off flag of 1 or 0 into one vector. The program must
// already be in use, because glUniform acts on the current one.
void GpuRenderer::setFog(const Program& p) {
    const FogSettings& fog = renderer_.settings().fog;
    uniform(p.fog, glm::vec3(fog.start, fog.end, fog.enabled ? 1.0f : 0.0f));
    uniform(p.fogColor, rgb(fog.color));
}

// Grows the buffer when needed; otherwise the old contents are orphaned and replaced.
void GpuRenderer::streamInstances(unsigned buffer, std::size_t& capacity, const void* data,
                                  std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // At least doubling keeps reallocations rare: with a capacity of 1000, a need of 1200 gives
    // 2000, and a need of 5000 after that gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Particle systems share this buffer within a frame, so earlier draws may still be reading it.
    // Fresh storage lets the new data go in without waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// Moves to the next buffer of the ring on each call, thus once per view with batches rather than
// once per frame. A buffer is written again only after the others have had their turn, which makes
// it less likely that GL must wait for a draw still reading it. Each slot keeps its own capacity,
// and one that is large enough is overwritten in place.
void GpuRenderer::uploadInstances() {
    const std::span<const InstanceData> instances = renderer_.instances();
    instanceSlot_ = (instanceSlot_ + 1) % kInstanceBuffers;
    instanceBuffer_ = instanceBuffers_[instanceSlot_];
    std::size_t& capacity = instanceCapacities_[instanceSlot_];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances.size_bytes() > capacity) {
        capacity = std::max(instances.size_bytes(), capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size_bytes()), instances.data());
}

// Uniform values belong to a program, so the mesh and the textured program each need the full set
// after a switch.
void GpuRenderer::useMeshProgram(const Program& p, const glm::mat4& projection,
                                 const glm::mat4& viewProjection) {
    const LightSettings& light = renderer_.settings().light;
    glUseProgram(p.id);
    uniform(p.viewProjection, viewProjection);
    uniform(p.lightDirection, light.direction);
    uniform(p.lightColor, rgb(light.color) * light.intensity);
    uniform(p.ambient, rgb(light.ambient));
    // Uses the size of the target being drawn to, which beginFrame sets and which is smaller than
    // the window when the frame is scaled down.
    const PixelRays rays = pixelRays(projection, viewportWidth_, viewportHeight_);
    glUniform4fv(p.pixelRay, 1, glm::value_ptr(rays.ray));
    glUniform4fv(p.pixelDepth, 1, glm::value_ptr(rays.depth));
    setFog(p);
    // Texture unit 0, the one drawBatches makes active before it binds textures.
    glUniform1i(p.texture, 0);
}

void GpuRenderer::drawBatches(std::span<const Batch> batches, const glm::mat4& projection,
                              const glm::mat4& viewProjection) {
    if (batches.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors depth (the game's cameras look down +Z), so front faces wind clockwise.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Set again for each view, because an additive particle system may have left another blend
    // function behind.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Null at first, so the first batch sets up its program; after that a switch happens only
    // between textured and plain batches, and sorting batches by that saves uniform uploads.
    const Program* program = nullptr;
    bool blending = false;
    for (const Batch& batch : batches) {
        const Program& wanted = batch.texture > 0 ? texturedMesh_ : mesh_;
        if (program != &wanted) {
            program = &wanted;
            useMeshProgram(wanted, projection, viewProjection);
        }
        // Follows the order of uploadMeshes. If there were 6 mesh names, mesh 2 at detail 1 would
        // be entry 1 * 6 + 2 = 8.
        const GpuMesh& m =
            meshes_[std::size_t(batch.detail) * kMeshNames.size() + std::size_t(batch.mesh)];
        // See-through batches come last: they blend over the opaque ones and hide nothing.
        if (batch.transparent && !blending) {
            // Blending is never turned back off within the loop, so an opaque batch after a
            // see-through one would write no depth. The renderer has to hand the batches over with
            // the opaque ones first.
            blending = true;
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
        }
        if (batch.texture > 0) glBindTexture(GL_TEXTURE_2D, texture(batch.texture));
        glBindVertexArray(m.vao);
        // glVertexAttribPointer records the buffer bound at that moment, and the vertex array does
        // not restore this binding, so it must come before the pointers below.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Without base-instance draws (not in GLES 3.0), each batch points the instance
        // attributes at its own slice of the buffer.
        std::size_t base = std::size_t(batch.first) * sizeof(InstanceData);
        auto attribute = [base](GLuint location, GLint size, std::size_t offset) {
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<const void*>(base + offset));
        };
        // The placement is three rows of four floats, sent as locations 3, 4 and 5 at 0, 16 and 32
        // bytes from its start.
        for (GLuint row = 0; row < 3; ++row)
            attribute(3 + row, 4, offsetof(InstanceData, placement) + row * sizeof(glm::vec4));
        attribute(6, 4, offsetof(InstanceData, color));
        attribute(7, 4, offsetof(InstanceData, emission));
        attribute(8, 2, offsetof(InstanceData, tiling));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                GLsizei(batch.count));
        renderer_.countDrawCall();
    }
    // Particles are drawn next and are not culled; depth writes return so that a later clear
    // reaches the depth buffer.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws each system as camera-facing squares. They are tested against the meshes' depth but write
// none, so meshes hide particles while particles do not cut into one another.
void GpuRenderer::drawParticles(const glm::mat4& view, const glm::mat4& viewProjection,
                                const glm::vec3& eye) {
    std::span<ParticleSystem* const> systems = renderer_.particleSystems();
    if (systems.empty()) return;
    glm::mat4 cameraToWorld = glm::inverse(view);
    glUseProgram(particles_.id);
    uniform(particles_.viewProjection, viewProjection);
    // The first two columns of the camera's world matrix are its right and up axes, along which
    // the shader can spread a square's corners to face the viewer.
    uniform(particles_.cameraRight, glm::vec3(cameraToWorld[0]));
    uniform(particles_.cameraUp, glm::vec3(cameraToWorld[1]));
    uniform(particles_.cameraPosition, eye);
    setFog(particles_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(particleVao_);
    for (const ParticleSystem* system : systems) {
        std::span<const Particle> list = system->particles();
        // An empty system is skipped before any upload and counts as no draw call.
        if (list.empty()) continue;
        streamInstances(particleBuffer_, particleCapacity_, list.data(), list.size_bytes());
        // Over a background of 0.5, a colour of 0.8 at alpha 0.5 gives 0.4 + 0.5 = 0.9 when
        // additive, and 0.4 + 0.25 = 0.65 otherwise. Adding only brightens, and its result does
        // not depend on the order of particles.
        glBlendFunc(GL_SRC_ALPHA, system->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(particles_.additive, system->additive ? 1.0f : 0.0f);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(list.size()));
        renderer_.countDrawCall();
        renderer_.countParticles(int(list.size()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GpuRenderer::present() {
    if (!direct_) {
        // Equal sizes are copied pixel for pixel, which is also how a multisampled frame is
        // resolved; a scaled frame is smoothed by the linear filter.
        const bool sameSize = targetWidth_ == windowWidth_ && targetHeight_ == windowHeight_;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, windowWidth_, windowHeight_,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        // Binds the window for reading and drawing alike, so that whatever is drawn after this
        // lands on top of the finished frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Leaves a plain state for later drawing: the whole window as viewport, no vertex array, and
    // no depth test, culling or blending.
    glViewport(0, 0, windowWidth_, windowHeight_);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Reads the window's framebuffer, not the offscreen target, so a scaled or multisampled frame is
// seen only after present().
Bitmap GpuRenderer::capture(int width, int height) const {
    Bitmap image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    std::vector<std::uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run bottom up; images run top down.
    std::size_t stride = std::size_t(width) * 4;
    // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[std::size_t(height - 1 - y) * stride], stride,
                    &image.rgba[std::size_t(y) * stride]);
    // Every fourth byte is alpha. Clearing and blending leave arbitrary values in it, so it is set
    // to opaque to keep the saved image from showing through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

}  // namespace sky
