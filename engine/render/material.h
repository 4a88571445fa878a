#pragma once
// Materials: a shader by name plus named properties. Copies are independent
// (a renderer's own material is a copy of its shared one).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/math/colour.h"
#include "engine/math/types.h"

namespace engine {

class Shader;
class Texture;

struct MaterialFloat {
    std::string name;
    float value = 0.f;
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("value", value);
    }
};
struct MaterialColour {
    std::string name;
    Colour value;
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("value", value);
    }
};
struct MaterialVector {
    std::string name;
    Vector4 value{0.f};
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("value", value);
    }
};
struct MaterialTexture {
    std::string name;
    Texture* texture = nullptr;
    Vector2 offset{0.f};
    Vector2 scale{1.f};
    void Fields(FieldVisitor& v);
};

class Material : public Asset {
public:
    Material();
    // Shader::Find rules apply: an unknown name draws magenta.
    explicit Material(std::string_view shaderName);
    explicit Material(Shader* shader);
    Material(const Material& other);
    Material& operator=(const Material& other);

    Shader* GetShader() const;
    void SetShader(Shader* shader);
    void SetShader(std::string_view shaderName);
    const std::string& ShaderName() const { return shaderName_; }

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    // Material value, else the shader's default, else 0.
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Colour& c);
    Colour GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* tex);
    Texture* GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;
    // Set on this material or read by its shader.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex", the common ones.
    Colour color() const { return GetColor("_Color"); }
    void SetColor(const Colour& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }

    // Replacement rendering picks objects by this tag ("Mask").
    std::string tag;
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    // -1: the shader's queue. 2500 and up draws as transparent, back to front.
    int renderQueue = -1;
    int RenderQueue() const;
    bool IsTransparent() const;

    // Bumped on every change; draw batching keys on it.
    uint64_t Version() const { return version_; }

    const std::vector<MaterialFloat>& Floats() const { return floats_; }
    const std::vector<MaterialColour>& Colours() const { return colours_; }
    const std::vector<MaterialVector>& Vectors() const { return vectors_; }
    const std::vector<MaterialTexture>& Textures() const { return textures_; }

    void Fields(FieldVisitor& v) override;
    void Loaded() override;

    // Shared fallback for objects without a material.
    static Material* Default();
    static Material* DefaultUnlit();

private:
    MaterialTexture* FindTex(std::string_view name);
    const MaterialTexture* FindTex(std::string_view name) const;
    std::string shaderName_;
    mutable Shader* shader_ = nullptr;
    std::vector<MaterialFloat> floats_;
    std::vector<MaterialColour> colours_;
    std::vector<MaterialVector> vectors_;
    std::vector<MaterialTexture> textures_;
    uint64_t version_ = 1;
};

}  // namespace engine
