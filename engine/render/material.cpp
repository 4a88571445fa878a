/*
 * Stores a material as a shader plus small lists of named values that override the shader's
 * defaults. Setters update or append an entry and bump the version; value getters look in the
 * material's lists first, then ask the shader, then fall back to a fixed value. The shader is
 * saved by name and its pointer is only a cache, so after loading it has to be looked up again.
 */
#include "engine/render/material.h"

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// Linear search by exact name. The pointer leads into the vector, so a later push_back may leave
// it dangling. The cast on the last return gives both returns one type, const or not as the list
// is.
template <class V>
auto* FindIn(V& list, std::string_view name) {
    for (auto& e : list)
        if (e.name == name) return &e;
    return static_cast<decltype(&list[0])>(nullptr);
}
}  // namespace

void MaterialTexture::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("texture", texture);
    v.Field("offset", offset);
    v.Field("scale", scale);
}

Material::Material() : Material(std::string_view("Lit")) {}
Material::Material(std::string_view shaderName) {
    SetShader(shaderName);
}
Material::Material(Shader* shader) {
    SetShader(shader);
}

// version_ is left out, so a copy starts again at its initial value. The shader and texture
// pointers are copied as pointers: both materials refer to the same objects.
Material::Material(const Material& o)
    : Asset(o),
      tag(o.tag),
      renderQueue(o.renderQueue),
      shaderName_(o.shaderName_),
      shader_(o.shader_),
      floats_(o.floats_),
      colours_(o.colours_),
      vectors_(o.vectors_),
      textures_(o.textures_) {
    SetName(o.Name());
}

// Unlike the copy constructor, this keeps the target's own name.
Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    tag = o.tag;
    renderQueue = o.renderQueue;
    shaderName_ = o.shaderName_;
    shader_ = o.shader_;
    floats_ = o.floats_;
    colours_ = o.colours_;
    vectors_ = o.vectors_;
    textures_ = o.textures_;
    // Counted up rather than copied from the source, whose number could equal the old one here and
    // hide the change.
    ++version_;
    return *this;
}

// Looks the shader up on first need and caches it, which is why shader_ is mutable. The getters
// use the result without a null check.
Shader* Material::GetShader() const {
    if (!shader_) shader_ = Shader::Find(shaderName_);
    return shader_;
}
void Material::SetShader(Shader* shader) {
    // Null selects the error shader. The name is then taken from the shader actually chosen, so
    // saving and loading finds the same one.
    shader_ = shader ? shader : Shader::Error();
    shaderName_ = shader_->Name();
    ++version_;
}
void Material::SetShader(std::string_view name) {
    shaderName_ = std::string(name);
    // Must be cleared before GetShader, which would otherwise return the old shader. shaderName_
    // keeps the requested name whatever the lookup returns.
    shader_ = nullptr;
    GetShader();
    ++version_;
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto* f = FindIn(floats_, name)) {
        f->value = value;
    } else {
        floats_.push_back({std::string(name), value});
    }
    ++version_;
}
float Material::GetFloat(std::string_view name) const {
    if (auto* f = FindIn(floats_, name)) return f->value;
    // Shader defaults are held as four-component values; a float is the x component.
    if (auto* p = GetShader()->FindProperty(name)) return p->value.x;
    return 0.f;
}

void Material::SetColor(std::string_view name, const Colour& c) {
    if (auto* f = FindIn(colours_, name)) {
        f->value = c;
    } else {
        colours_.push_back({std::string(name), c});
    }
    ++version_;
}
Colour Material::GetColor(std::string_view name) const {
    if (auto* f = FindIn(colours_, name)) return f->value;
    // A value set as a vector can be read as a colour, and GetVector does the reverse. If a name
    // was set both ways, each getter prefers its own list.
    if (auto* f = FindIn(vectors_, name)) return Colour(f->value);
    if (auto* p = GetShader()->FindProperty(name)) return Colour(p->value);
    return Colour::Clear();
}

void Material::SetVector(std::string_view name, const Vector4& v) {
    if (auto* f = FindIn(vectors_, name)) {
        f->value = v;
    } else {
        vectors_.push_back({std::string(name), v});
    }
    ++version_;
}
Vector4 Material::GetVector(std::string_view name) const {
    if (auto* f = FindIn(vectors_, name)) return f->value;
    if (auto* f = FindIn(colours_, name)) return f->value.ToVector4();
    if (auto* p = GetShader()->FindProperty(name)) return p->value;
    return Vector4(0.f);
}

MaterialTexture* Material::FindTex(std::string_view name) {
    return FindIn(textures_, name);
}
const MaterialTexture* Material::FindTex(std::string_view name) const {
    return FindIn(textures_, name);
}

void Material::SetTexture(std::string_view name, Texture* tex) {
    if (auto* t = FindTex(name)) {
        t->texture = tex;
    } else {
        // Offset and scale keep their defaults of 0 and 1.
        textures_.push_back({std::string(name), tex});
    }
    ++version_;
}
Texture* Material::GetTexture(std::string_view name) const {
    auto* t = FindTex(name);
    return t ? t->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    // An entry without a texture is allowed, so offset or scale may be set first; a later
    // SetTexture fills in the pointer and keeps them. FindTex runs again afterwards because
    // push_back may have moved the entries.
    if (!FindTex(name)) textures_.push_back({std::string(name), nullptr});
    FindTex(name)->offset = offset;
    ++version_;
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto* t = FindTex(name);
    return t ? t->offset : Vector2(0.f);
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    if (!FindTex(name)) textures_.push_back({std::string(name), nullptr});
    FindTex(name)->scale = scale;
    ++version_;
}
Vector2 Material::GetTextureScale(std::string_view name) const {
    auto* t = FindTex(name);
    return t ? t->scale : Vector2(1.f);
}

// An entry made only by setting an offset or scale counts too, even while its texture is null.
bool Material::HasProperty(std::string_view name) const {
    return FindIn(floats_, name) || FindIn(colours_, name) || FindIn(vectors_, name) || FindTex(name) ||
           GetShader()->FindProperty(name);
}

int Material::RenderQueue() const {
    // Any negative value defers to the shader; 0 is a real override.
    return renderQueue >= 0 ? renderQueue : GetShader()->Queue();
}
bool Material::IsTransparent() const {
    return RenderQueue() >= 2500;
}

void Material::Fields(FieldVisitor& v) {
    // Only the name is written, as the shader pointer means nothing in another run. Loaded turns
    // the name back into a pointer.
    v.Field("shader", shaderName_);
    v.Field("tag", tag);
    v.Field("renderQueue", renderQueue);
    v.Field("floats", floats_);
    v.Field("colours", colours_);
    v.Field("vectors", vectors_);
    v.Field("textures", textures_);
}

void Material::Loaded() {
    // Drops a shader cached before loading, which may belong to the previous name.
    shader_ = nullptr;
    GetShader();
    ++version_;
}

Material* Material::Default() {
    static Material* m = [] {
        auto* x = new Material("Lit");
        x->SetName("Default-Lit");
        return x;
    }();
    return m;
}
Material* Material::DefaultUnlit() {
    static Material* m = [] {
        auto* x = new Material("Unlit");
        x->SetName("Default-Unlit");
        return x;
    }();
    return m;
}

}  // namespace engine
