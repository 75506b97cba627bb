/*
 * Builds shader programs and textures on whichever GL context is current. A program build first
 * looks in the cache, when given one, for a binary under a hash of the header, the defines and
 * both sources; a hit skips compiling, a miss compiles, links and stores the result. Problems
 * travel as text in a string that keeps only the first, and the program id comes back either way.
 */
#include "platform/render/gl_resources.h"

#include <epoxy/gl.h>

#include "platform/core/logger.h"
#include "platform/render/program_cache.h"
#include "platform/render/shaders.h"

namespace sky {

namespace {

unsigned compile(GLenum stage, GlFlavour flavour, const char* defines, const char* body,
                 std::string& error) {
    // The defines stand before the body so that its preprocessor conditions see them.
    const char* parts[] = {shaderHeader(flavour), defines, body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // A fragment shader that fails after the vertex shader leaves the first message in place.
    if (!ok && error.empty()) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    }
    return shader;
}

bool linked(GLuint program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// 0 when the cache has no program of these sources or GL refuses it (a driver update may).
GLuint storedProgram(ProgramCache& cache, std::uint64_t sources) {
    const ProgramCache::Binary* binary = cache.find(sources);
    if (!binary) return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, binary->format, binary->bytes.data(), GLsizei(binary->bytes.size()));
    // A refused binary raises a GL error. Left pending, it would make the check in storeProgram
    // fail and keep the freshly compiled program out of the cache.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (linked(program)) return program;
    glDeleteProgram(program);
    cache.drop(sources);
    logInfo("shader programs " + cache.path() + ": GL refused a stored program; compiled again");
    return 0;
}

void storeProgram(ProgramCache& cache, std::uint64_t sources, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of zero means the driver has no binary to give for this program.
    if (length <= 0) return;
    ProgramCache::Binary binary;
    binary.bytes.resize(std::size_t(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.bytes.data());
    if (glGetError() != GL_NO_ERROR) return;
    binary.format = format;
    cache.put(sources, std::move(binary));
}

}  // namespace

unsigned buildProgram(GlFlavour flavour, const ShaderSource& source, std::string& error,
                      const char* defines, ProgramCache* cache) {
    const std::uint64_t sources =
        ProgramCache::hashOf({shaderHeader(flavour), defines, source.vertex, source.fragment});
    if (cache)
        if (GLuint stored = storedProgram(*cache, sources)) return stored;
    GLuint vs = compile(GL_VERTEX_SHADER, flavour, defines, source.vertex, error);
    GLuint fs = compile(GL_FRAGMENT_SHADER, flavour, defines, source.fragment, error);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at linking, so it has to be set before glLinkProgram.
    if (cache) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Shaders still attached are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!linked(program)) {
        if (error.empty()) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error = std::string("shader link: ") + log;
        }
    } else if (cache) {
        storeProgram(*cache, sources, program);
    }
    return program;
}

std::string glIdentity() {
    std::string identity;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        // A null answer becomes an empty line, so the identity has four lines in any case.
        identity += std::string(text ? text : "") + "\n";
    }
    return identity;
}

bool glStoresPrograms() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

unsigned makeTexture(int width, int height, const std::uint8_t* pixels, TextureKind kind) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint wrap = kind == TextureKind::Tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (kind == TextureKind::Distance) {
        // GL expects rows padded to 4 bytes by default: a row 5 pixels wide would be read as 8
        // bytes and skew the image. One-byte pixels come tightly packed, so the alignment drops to
        // 1 and then returns to the default for other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        return id;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return id;
}

}  // namespace sky
