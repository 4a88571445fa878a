#pragma once
// Shaders by name. The built-in programs are GLSL 330 core sources embedded in
// the engine (run as GLES 3 with only the version line changed); games may
// register more. Unknown names log one error and give the magenta error
// shader so the object stays visible.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/colour.h"
#include "engine/math/types.h"
#include "engine/render/gl.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };

// A property a shader reads, with the value used when a material leaves it unset.
struct ShaderProperty {
    enum class Kind { Float, Colour, Vector, Texture };
    std::string name;
    Kind kind = Kind::Float;
    Vector4 value{0.f};          // float in x; colour as rgba
    std::string defaultTexture;  // "white", "black" for textures
};

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<ShaderProperty> properties;
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    bool depthTest = true;
    GLenum depthFunc = GL_LEQUAL;
    bool cull = true;
    bool cullFront = false;  // shadow casters draw back faces (less acne)
    int queue = 2000;        // opaque 2000, transparent 3000
    // Full-screen pass (effects): drawn over a triangle covering the target.
    bool screenPass = false;
};

class Shader : public Asset {
public:
    explicit Shader(ShaderSource source);
    ~Shader() override;

    // Never null: unknown names give the error shader (one error line per name).
    static Shader* Find(std::string_view name);
    static bool Exists(std::string_view name);
    // Adds or replaces a shader by name.
    static Shader* Register(ShaderSource source);
    static Shader* Error();

    bool IsError() const { return error_; }
    const ShaderSource& Source() const { return src_; }
    const std::vector<ShaderProperty>& Properties() const { return src_.properties; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    bool IsTransparent() const { return src_.blend != BlendMode::Opaque; }
    int Queue() const { return src_.queue; }

    // Compiles on first use; false when it cannot (the caller falls back).
    bool Use();
    GLuint Program() { return program_.Valid() ? program_.id : 0; }
    // -1 when the program does not read it.
    GLint Uniform(std::string_view name);

    // Values every shader sees unless a material sets its own (camera depth
    // textures, time).
    static void SetGlobalTexture(const std::string& name, Texture* tex);
    static Texture* GlobalTexture(const std::string& name);
    static void SetGlobalVector(const std::string& name, const Vector4& v);
    static bool GlobalVector(const std::string& name, Vector4& out);

private:
    bool Compile();
    ShaderSource src_;
    bool error_ = false;
    bool failed_ = false;  // compile failed in this GL generation
    uint64_t failedGeneration_ = 0;
    gl::Handle program_;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

namespace detail {
// The engine's own shaders; defined in builtin_shaders.cpp.
std::vector<ShaderSource> BuiltinShaders();
}  // namespace detail

}  // namespace engine
