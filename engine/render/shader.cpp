/*
 * Keeps shaders in a name-keyed library and compiles each on its first Use(), not when it is
 * created or registered. Failed compiles are remembered per GL generation, and uniform locations
 * are cached per program. Register() swaps the source inside an existing Shader, so pointers held
 * elsewhere survive. Global textures and vectors live in the same library as fallback values.
 */
#include "engine/render/shader.h"

#include <set>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// The maps compare with std::less<>, so a string_view can be looked up without building a string.
// `reported` holds the missing names already logged.
struct ShaderLibrary {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
    std::set<std::string, std::less<>> reported;
    std::map<std::string, Texture*, std::less<>> globalTextures;
    std::map<std::string, Vector4, std::less<>> globalVectors;
    Shader* error = nullptr;
};

// Built on first call and never destroyed, so shader pointers stay valid until the process ends.
ShaderLibrary& Library() {
    static ShaderLibrary* lib = [] {
        auto* l = new ShaderLibrary();
        for (auto& s : detail::BuiltinShaders()) {
            // Copied first, because the source is moved away on the next line.
            std::string name = s.name;
            l->byName[name] = std::make_unique<Shader>(std::move(s));
        }
        // The built-in list must contain this name; the result is used unchecked.
        auto it = l->byName.find("Hidden/Error");
        l->error = it->second.get();
        return l;
    }();
    return *lib;
}

// An existing version line is dropped only if it is the very start of the source.
std::string WithVersion(const std::string& src) {
    // Sources are written for 330 core; GLES 3 only needs its own version line.
    std::string body = src;
    if (body.rfind("#version", 0) == 0) body = body.substr(body.find('\n') + 1);
    if (gl::IsGles()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + body;
    return "#version 330 core\n" + body;
}

// Returns 0 and fills `log` on failure; otherwise the caller must delete the stage.
GLuint CompileStage(GLenum stage, const std::string& src, const std::string& name, std::string& log) {
    GLuint s = glCreateShader(stage);
    std::string full = WithVersion(src);
    const char* p = full.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        log = name + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + std::string(buf, n);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

Shader::Shader(ShaderSource source) : src_(std::move(source)) {
    SetName(src_.name);
    error_ = src_.name == "Hidden/Error";
}

Shader::~Shader() {
    if (program_.Valid()) glDeleteProgram(program_.id);
}

Shader* Shader::Find(std::string_view name) {
    auto& lib = Library();
    auto it = lib.byName.find(name);
    if (it != lib.byName.end()) return it->second.get();
    if (!lib.reported.count(name)) {
        lib.reported.insert(std::string(name));
        Log::Errorf("shader '{}' not found; drawing with the error shader", name);
    }
    return lib.error;
}

bool Shader::Exists(std::string_view name) {
    return Library().byName.count(name) > 0;
}

Shader* Shader::Register(ShaderSource source) {
    auto& lib = Library();
    std::string name = source.name;
    auto& slot = lib.byName[name];
    if (slot) {
        // Materials keep their pointer, so replace the contents in place.
        slot->src_ = std::move(source);
        // The old program goes, and the uniform cache and failure mark with it, so the next Use()
        // compiles the new source.
        if (slot->program_.Valid()) glDeleteProgram(slot->program_.id);
        slot->program_.Forget();
        slot->uniforms_.clear();
        slot->failed_ = false;
    } else {
        slot = std::make_unique<Shader>(std::move(source));
    }
    lib.reported.erase(name);
    return slot.get();
}

Shader* Shader::Error() {
    return Library().error;
}

// The pointer leads into this shader's own list, so do not keep it across a Register() of the same
// name.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (auto& p : src_.properties)
        if (p.name == name) return &p;
    return nullptr;
}

// Needs a current GL context, which Use() checks. Any failing step leaves `prog` at 0 and ends in
// one logged error.
bool Shader::Compile() {
    std::string log;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src_.vertex, src_.name, log);
    // Skipped after a vertex error, so `log` keeps that message.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, src_.fragment, src_.name, log) : 0;
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            GLsizei n = 0;
            glGetProgramInfoLog(prog, sizeof buf, &n, buf);
            log = src_.name + " (link): " + std::string(buf, n);
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // The stages are no longer needed once linking is done; GL holds attached ones until their
    // program is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) {
        Log::Errorf("shader {} does not compile: {}", src_.name, log);
        failed_ = true;
        // Lets Use() try again after the GL generation changes.
        failedGeneration_ = gl::Generation();
        return false;
    }
    program_.Set(prog);
    // Locations belong to one program, and Uniform() may have cached -1 before there was one.
    uniforms_.clear();
    return true;
}

bool Shader::Use() {
    if (!gl::HasContext()) return false;
    if (!program_.Valid()) {
        // Without this a broken shader would be compiled and logged again on every draw.
        if (failed_ && failedGeneration_ == gl::Generation()) return false;
        if (!Compile()) return false;
    }
    glUseProgram(program_.id);
    return true;
}

GLint Shader::Uniform(std::string_view name) {
    // Looked up by view: names are literals, asked for every draw.
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    std::string key(name);
    // A result of -1 is cached as well, so a name the program does not read is queried just once.
    GLint loc = program_.Valid() ? glGetUniformLocation(program_.id, key.c_str()) : -1;
    uniforms_.emplace(std::move(key), loc);
    return loc;
}

// Only the pointer is stored; the library does not own the texture. Setting null reads back the
// same as never having set it.
void Shader::SetGlobalTexture(const std::string& name, Texture* tex) {
    Library().globalTextures[name] = tex;
}
Texture* Shader::GlobalTexture(const std::string& name) {
    auto& g = Library().globalTextures;
    auto it = g.find(name);
    return it == g.end() ? nullptr : it->second;
}
void Shader::SetGlobalVector(const std::string& name, const Vector4& v) {
    Library().globalVectors[name] = v;
}
// `out` is left untouched when the name was never set.
bool Shader::GlobalVector(const std::string& name, Vector4& out) {
    auto& g = Library().globalVectors;
    auto it = g.find(name);
    if (it == g.end()) return false;
    out = it->second;
    return true;
}

}  // namespace engine
