// The engine's built-in shaders. Object shaders share one vertex stage with
// per-instance model matrix, colour and sprite rectangle; screen effects share
// a full-screen triangle.
#include "engine/render/shader.h"

namespace engine::detail {

namespace {
using Kind = ShaderProperty::Kind;

// i_Model takes the four attribute slots 4 to 7, one per column, which is why i_Colour starts at
// 8. The inverse transpose keeps normals at right angles to the surface under uneven scale; a
// scale of zero on an axis has no inverse. i_UVRect holds two corners, not a corner and a size:
// a_UV.x 0.5 in a rectangle from 0.5 to 1.0 gives 0.75, before _MainTex_ST scales and shifts it.
// An unset _MainTex_ST is zero in OpenGL and would collapse the UVs to one point.
const char* kObjectVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Colour;
layout(location = 4) in mat4 i_Model;
layout(location = 8) in vec4 i_Colour;
layout(location = 9) in vec4 i_UVRect;
uniform mat4 u_ViewProj;
uniform mat4 u_View;
uniform mat4 u_ShadowMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_World;
out vec3 v_Normal;
out vec3 v_ViewNormal;
out vec2 v_UV;
out vec4 v_Colour;
out vec3 v_Local;
out float v_Depth;
out vec4 v_Shadow;
void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    mat3 normalMatrix = transpose(inverse(mat3(i_Model)));
    v_World = world.xyz;
    v_Normal = normalize(normalMatrix * a_Normal);
    v_ViewNormal = mat3(u_View) * v_Normal;
    v_UV = mix(i_UVRect.xy, i_UVRect.zw, a_UV) * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Colour = a_Colour * i_Colour;
    v_Local = a_Position;
    vec4 view = u_View * world;
    v_Depth = view.z;
    v_Shadow = u_ShadowMatrix * world;
    gl_Position = u_ViewProj * world;
}
)";

// Lighting shared by the lit shaders: one directional light, ambient, and a
// shadow map from that light (u_ShadowOn is 0 when there is none).
const char* kLighting = R"(
uniform vec3 u_LightDir;
uniform vec3 u_LightColour;
uniform vec3 u_Ambient;
uniform sampler2D u_ShadowMap;
uniform float u_ShadowOn;
uniform float u_ShadowStrength;
float ShadowAt(vec4 s, vec3 n) {
    if (u_ShadowOn < 0.5) return 1.0;
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - dot(n, -u_LightDir)), 0.0015);
    vec2 texel = 1.0 / vec2(textureSize(u_ShadowMap, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += (p.z - bias > texture(u_ShadowMap, p.xy + vec2(x, y) * texel).r) ? 0.0 : 1.0;
    lit /= 9.0;
    return mix(1.0 - u_ShadowStrength, 1.0, lit);
}
vec3 Shade(vec3 albedo, vec3 n, vec4 shadowPos) {
    float d = max(dot(n, -u_LightDir), 0.0);
    float s = d > 0.0 ? ShadowAt(shadowPos, n) : 1.0;
    return albedo * (u_Ambient + u_LightColour * d * s);
}
)";

// These must match the outputs of kObjectVertex in name and type, or the program fails to link
// once a body reads one. Bodies write their result to o_Colour and must not declare these names
// again.
const char* kInputs = R"(
in vec3 v_World;
in vec3 v_Normal;
in vec3 v_ViewNormal;
in vec2 v_UV;
in vec4 v_Colour;
in vec3 v_Local;
in float v_Depth;
in vec4 v_Shadow;
out vec4 o_Colour;
)";

// The order matters: GLSL wants the version line first, and ShadowAt and Shade must be declared
// before the body that calls them. A body that calls Shade needs lit to be true, or it will not
// compile.
std::string Fragment(const std::string& body, bool lit) {
    return std::string("#version 330 core\n") + kInputs + (lit ? kLighting : "") + body;
}

ShaderProperty Col(const char* name, Vector4 v) {
    return {name, Kind::Colour, v, {}};
}
// A float travels in the x component of the same Vector4 that holds colours and vectors.
ShaderProperty Flt(const char* name, float v) {
    return {name, Kind::Float, Vector4(v, 0, 0, 0), {}};
}
ShaderProperty Vec(const char* name, Vector4 v) {
    return {name, Kind::Vector, v, {}};
}
// def is the name of the default texture. It decides what an effect does when nothing is bound: a
// white _CameraDepthTexture reads as raw depth 1, which LinearDepth01 turns into 1, the far plane.
ShaderProperty Tex(const char* name, const char* def = "white") {
    return {name, Kind::Texture, Vector4(0.f), def};
}

// Sets no render state, so a shader made here keeps the defaults of ShaderSource for blending,
// depth, culling and queue unless the caller changes them afterwards.
ShaderSource Object(const char* name, const std::string& fragment, std::vector<ShaderProperty> props) {
    ShaderSource s;
    s.name = name;
    s.vertex = kObjectVertex;
    s.fragment = fragment;
    s.properties = std::move(props);
    return s;
}

// Takes a finished source and returns it with the state for blended drawing. Depth writing is off
// so that a see-through surface does not hide what is drawn behind it later; the depth test is
// left alone, so nearer opaque objects can still cover it. The other queue number set here by
// hand, 2450 for "Fill", is lower.
ShaderSource Transparent(ShaderSource s, BlendMode blend = BlendMode::Alpha) {
    s.blend = blend;
    s.depthWrite = false;
    s.queue = 3000;
    return s;
}

// Needs no vertex attributes, only a draw of three vertices. IDs 0, 1 and 2 give p = (0,0), (2,0)
// and (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3). That one triangle covers the whole
// screen without a diagonal seam, and v_UV runs from 0 to 1 over the visible part.
const char* kScreenVertex = R"(#version 330 core
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Screen effects get the image in _MainTex and the camera's depth textures.
const char* kScreenCommon = R"(#version 330 core
in vec2 v_UV;
out vec4 o_Colour;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraDepthNormalsTexture;
uniform vec4 _ProjectionParams;  // near, far, 1 / far, 1 when orthographic
float LinearDepth01(float d) {
    float n = _ProjectionParams.x, f = _ProjectionParams.y;
    if (_ProjectionParams.w > 0.5) return (n + d * (f - n)) / f;
    float z = d * 2.0 - 1.0;
    return (2.0 * n * f / (f + n - z * (f - n))) / f;
}
float SceneDepth01(vec2 uv) { return LinearDepth01(texture(_CameraDepthTexture, uv).r); }
vec3 GaussBlur(vec2 uv, float width) {
    vec2 t = _MainTex_TexelSize.xy * width;
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) {
            float w = exp(-float(x * x + y * y) / 4.5);
            sum += texture(_MainTex, uv + vec2(x, y) * t).rgb * w;
            total += w;
        }
    return sum / total;
}
)";

// Adds _MainTex to every effect, so callers neither list it nor declare it in the body. Depth and
// culling are off because the triangle must cover each pixel whatever was drawn before. For bodies
// that use the helpers: LinearDepth01 gives distance as a share of the far plane, so with near 1
// and far 100 a raw depth of 0.5 is only about 0.02, and 0 gives 0.01. GaussBlur takes 25 samples
// spaced width pixels apart, so it reaches two widths from the centre; dividing by the summed
// weights keeps the brightness, and width 0 returns the image as it was.
ShaderSource Screen(const char* name, const std::string& body, std::vector<ShaderProperty> props) {
    ShaderSource s;
    s.name = name;
    s.vertex = kScreenVertex;
    s.fragment = std::string(kScreenCommon) + body;
    props.push_back(Tex("_MainTex", "black"));
    s.properties = std::move(props);
    s.depthTest = false;
    s.depthWrite = false;
    s.cull = false;
    s.screenPass = true;
    return s;
}
}  // namespace

// Builds a fresh list on each call. A property's name must equal the uniform in the body; uniforms
// without a property, such as u_ViewProj or _ProjectionParams, have to be supplied when drawing.
// Two entries share a packing that must change together: "Hidden/DepthNormals" writes depth as hi
// and lo, and DN in "SobelOutline" reads z + w / 255. Depth 0.5 is 127.5 steps, stored as hi
// 127/255 and lo 0.5, which adds up to 0.5 again. The normal's z is not stored, so edges compare x
// and y only.
std::vector<ShaderSource> BuiltinShaders() {
    std::vector<ShaderSource> out;
    const Vector4 white(1.f), black(0.f, 0.f, 0.f, 1.f), clear(0.f);

    // The normal is flipped on back faces so that both sides are lit correctly when culling is
    // off. In Shade, surfaces turned away from the light skip the shadow lookup, since their
    // direct light is already zero. ShadowAt averages nine samples: with three of them blocked and
    // u_ShadowStrength 0.6, lit is 0.667 and the direct light is scaled by 0.8. Ambient light is
    // never shadowed, and points outside the shadow map count as lit.
    out.push_back(Object("Lit",
                         Fragment(R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Colour;
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    o_Colour = vec4(Shade(c.rgb, n, v_Shadow), c.a);
}
)",
                                  true),
                         {Col("_Color", white), Tex("_MainTex")}));

    out.push_back(Object("Unlit",
                         Fragment(R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() { o_Colour = texture(_MainTex, v_UV) * _Color * v_Colour; }
)",
                                  false),
                         {Col("_Color", white), Tex("_MainTex")}));

    // The body is the same as that of "Unlit"; only the render state from Transparent differs, so
    // a change to the look of one usually belongs in both.
    out.push_back(Transparent(Object("Transparent",
                                     Fragment(R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() { o_Colour = texture(_MainTex, v_UV) * _Color * v_Colour; }
)",
                                              false),
                                     {Col("_Color", white), Tex("_MainTex")})));

    {
        // Fragments whose combined alpha is 0 are dropped, whether the texture, the material
        // colour or the vertex and instance colour made them so.
        auto s = Transparent(Object("Sprite",
                                    Fragment(R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Colour;
    if (c.a <= 0.0) discard;
    o_Colour = c;
}
)",
                                             false),
                                    {Col("_Color", white), Tex("_MainTex")}));
        // A sprite mirrored by a negative scale turns its winding round; with culling on it could
        // vanish.
        s.cull = false;
        out.push_back(s);
    }

    // Both particle shaders share one body and differ only in blend mode. The string literals
    // decay to const char*, so the two pairs have the same type, as the braced list requires.
    for (auto [name, blend] :
         {std::pair{"Particle", BlendMode::Alpha}, std::pair{"Particle/Additive", BlendMode::Additive}}) {
        auto s = Transparent(Object(name,
                                    Fragment(R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Colour;
    if (c.a <= 0.002) discard;
    o_Colour = c;
}
)",
                                             false),
                                    {Col("_Color", white), Tex("_MainTex", "softdot")}),
                             blend);
        s.cull = false;
        out.push_back(s);
    }

    {
        auto s = Transparent(Object("Line",
                                    Fragment(R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() { o_Colour = texture(_MainTex, v_UV) * _Color * v_Colour; }
)",
                                             false),
                                    {Col("_Color", white), Tex("_MainTex")}));
        // Line geometry is drawn whichever way its triangles wind.
        s.cull = false;
        out.push_back(s);
    }

    // Reveals the mesh along _FillAxis (local space, across the mesh bounds)
    // up to _Fill (0..1); the rest shows _EmptyColor (alpha 0: nothing).
    // _Lit 1 shades it like "Lit".
    {
        // lo and hi are the smallest and largest projections of the bounds on the axis, picked
        // corner by corner from the sign of each component, so a negative axis fills from the
        // other end. With axis (-1,0,0) and x bounds -2 to 2, lo is -2 and hi is 2; a point at x =
        // 1 projects to -1 and gets t = 0.25, so it is filled once _Fill reaches 0.25. A zero axis
        // falls back to x, and the lower limit on hi - lo avoids a division by zero on a flat
        // mesh. The alpha test comes before the lighting, so empty parts cost no shadow lookup.
        auto s = Object("Fill",
                        Fragment(R"(
uniform vec4 _Color;
uniform vec4 _EmptyColor;
uniform sampler2D _MainTex;
uniform float _Fill;
uniform vec4 _FillAxis;
uniform float _Lit;
uniform vec3 u_BoundsMin;
uniform vec3 u_BoundsMax;
void main() {
    vec3 axis = _FillAxis.xyz;
    if (dot(axis, axis) < 1e-8) axis = vec3(1.0, 0.0, 0.0);
    axis = normalize(axis);
    vec3 a = abs(axis);
    float lo = dot(mix(u_BoundsMax, u_BoundsMin, step(0.0, axis)), axis);
    float hi = dot(mix(u_BoundsMin, u_BoundsMax, step(0.0, axis)), axis);
    float t = (dot(v_Local, axis) - lo) / max(hi - lo, 1e-6);
    vec4 c = texture(_MainTex, v_UV) * v_Colour;
    c *= t <= _Fill ? _Color : _EmptyColor;
    if (c.a <= 0.003) discard;
    if (_Lit > 0.5) c.rgb = Shade(c.rgb, normalize(gl_FrontFacing ? v_Normal : -v_Normal), v_Shadow);
    o_Colour = c;
}
)",
                                 true),
                        {Col("_Color", white), Col("_EmptyColor", clear), Tex("_MainTex"), Flt("_Fill", 1.f),
                         Vec("_FillAxis", {1.f, 0.f, 0.f, 0.f}), Flt("_Lit", 0.f)});
        // Set by hand because Transparent would also switch depth writing off; this shader keeps
        // the default depth state from Object.
        s.blend = BlendMode::Alpha;
        s.queue = 2450;
        // Where the empty part is discarded, the inside of the far wall shows through the gap, so
        // back faces have to be drawn too.
        s.cull = false;
        out.push_back(s);
    }

    // Flat colour over the object, as an extra material on locked items.
    out.push_back(Transparent(Object("Silhouette",
                                     Fragment(R"(
uniform vec4 _Col;
uniform float _Alpha;
void main() { o_Colour = vec4(_Col.rgb, _Col.a * _Alpha); }
)",
                                              false),
                                     {Col("_Col", white), Flt("_Alpha", 1.f)})));

    // Lit, then covered by _Cover by its alpha (damage flashes).
    out.push_back(Object("Cover",
                         Fragment(R"(
uniform vec4 _Color;
uniform vec4 _Cover;
uniform sampler2D _MainTex;
void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Colour;
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    vec3 lit = Shade(c.rgb, n, v_Shadow);
    o_Colour = vec4(mix(lit, _Cover.rgb, clamp(_Cover.a, 0.0, 1.0)), c.a);
}
)",
                                  true),
                         {Col("_Color", white), Col("_Cover", clear), Tex("_MainTex")}));

    // Highlight sweep drawn as an extra pass: _ScreenBound (min x, max x,
    // min y, max y in viewport units) maps _GlowTex over the object's screen
    // rectangle, moved by the texture offset. A zero rectangle draws nothing.
    {
        // Works from the pixel's place on screen, not from the mesh UVs, so the sweep runs evenly
        // across the object whatever its shape. With _ScreenBound (0.25, 0.75, 0.5, 1.0), size is
        // (0.5, 0.5) and a pixel at (0.5, 0.75) of the viewport gets uv (0.5, 0.5), the middle of
        // the texture. _ScreenParams.xy must hold the target size in pixels. The default bound is
        // all zero, so the pass stays invisible until a rectangle is set.
        auto s =
            Transparent(Object("GlowLine",
                               Fragment(R"(
uniform vec4 _Color;
uniform vec4 _ScreenBound;
uniform sampler2D _GlowTex;
uniform vec4 _GlowTex_ST;
uniform vec4 _ScreenParams;
void main() {
    vec2 size = vec2(_ScreenBound.y - _ScreenBound.x, _ScreenBound.w - _ScreenBound.z);
    if (size.x <= 0.0 || size.y <= 0.0) discard;
    vec2 screen = gl_FragCoord.xy / _ScreenParams.xy;
    vec2 uv = (screen - _ScreenBound.xz) / size;
    vec4 g = texture(_GlowTex, uv * _GlowTex_ST.xy + _GlowTex_ST.zw) * _Color;
    if (g.a <= 0.003) discard;
    o_Colour = g;
}
)",
                                        false),
                               {Col("_Color", white), Vec("_ScreenBound", clear), Tex("_GlowTex", "black")}),
                        BlendMode::Additive);
        out.push_back(s);
    }

    // Whole-mesh flash overlays: a flat colour, or a rim light that grows
    // towards the silhouette (_Power shapes it). Both fade with _Color's alpha.
    out.push_back(Transparent(Object("Glow",
                                     Fragment(R"(
uniform vec4 _Color;
void main() { o_Colour = _Color; }
)",
                                              false),
                                     {Col("_Color", white)})));
    // rim is 0 where the surface faces the camera and 1 where it is seen edge-on. With _Power 2, a
    // normal whose dot product with the view direction is 0.5 gives 0.25; a higher power narrows
    // the rim. The lower limit on _Power matters because pow(0, 0) is undefined in GLSL.
    out.push_back(Transparent(Object("Fresnel",
                                     Fragment(R"(
uniform vec4 _Color;
uniform float _Power;
uniform vec3 u_CameraPos;
void main() {
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    vec3 v = normalize(u_CameraPos - v_World);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), max(_Power, 0.0001));
    o_Colour = vec4(_Color.rgb, _Color.a * rim);
}
)",
                                              false),
                                     {Col("_Color", white), Flt("_Power", 2.f)})));

    // Mask maker replacement: tagged objects write _MaskValue into the red channel.
    {
        // The value goes into red, green and blue alike, though "SobelOutline" reads just the red
        // of its _Mask. That test is strictly greater than _MaskStep, so with the default step of
        // 0 a mask value of 0 gives no outline and the default 1 passes.
        auto s = Object("PostProcessMask",
                        Fragment(R"(
uniform float _MaskValue;
void main() { o_Colour = vec4(_MaskValue, _MaskValue, _MaskValue, 1.0); }
)",
                                 false),
                        {Flt("_MaskValue", 1.f)});
        s.cull = false;
        out.push_back(s);
    }

    // Solid magenta that reads no texture, colour or light, so it shows up without any material
    // values.
    out.push_back(Object("Hidden/Error",
                         Fragment(R"(
void main() { o_Colour = vec4(1.0, 0.0, 1.0, 1.0); }
)",
                                  false),
                         {}));

    // View normal in xy, linear depth (0..1 of the far plane) in 16 bits over zw.
    out.push_back(Object("Hidden/DepthNormals",
                         Fragment(R"(
uniform vec4 _ProjectionParams;
void main() {
    vec3 n = normalize(gl_FrontFacing ? v_ViewNormal : -v_ViewNormal);
    float d = clamp(v_Depth * _ProjectionParams.z, 0.0, 1.0);
    float hi = floor(d * 255.0) / 255.0;
    float lo = fract(d * 255.0);
    o_Colour = vec4(n.xy * 0.5 + 0.5, hi, lo);
}
)",
                                  false),
                         {}));

    {
        // Built without Object because the vertices are already in world space: there is no model
        // matrix and no instance data. The attribute slots 0 and 3 match position and colour in
        // kObjectVertex, so keep them in step.
        ShaderSource s;
        s.name = "Hidden/Lines";
        s.vertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Colour;
uniform mat4 u_ViewProj;
out vec4 v_Colour;
void main() { v_Colour = a_Colour; gl_Position = u_ViewProj * vec4(a_Position, 1.0); }
)";
        s.fragment = R"(#version 330 core
in vec4 v_Colour;
out vec4 o_Colour;
void main() { o_Colour = v_Colour; }
)";
        s.blend = BlendMode::Alpha;
        // Lines are drawn over everything already in the target, even when they lie behind it.
        s.depthTest = false;
        s.depthWrite = false;
        s.cull = false;
        out.push_back(s);
    }

    // Depth only, for the light's shadow map.
    {
        auto s = Object("Hidden/ShadowCaster",
                        Fragment(R"(
void main() { o_Colour = vec4(1.0); }
)",
                                 false),
                        {});
        // Storing the faces turned away from the light puts the saved depth behind the lit
        // surface, which together with the bias in ShadowAt keeps surfaces from shadowing
        // themselves. The price is that an open, one-sided mesh facing the light casts no shadow.
        s.cullFront = true;
        out.push_back(s);
    }

    // Copies all four channels. The other screen effects write alpha 1, so this is the one to use
    // where the image's alpha must survive.
    out.push_back(Screen("Hidden/Blit", R"(
void main() { o_Colour = texture(_MainTex, v_UV); }
)",
                         {}));

    // _BlurWidth: blur radius in pixels.
    out.push_back(Screen("PostProcces_Blur", R"(
uniform float _BlurWidth;
void main() { o_Colour = vec4(GaussBlur(v_UV, _BlurWidth), 1.0); }
)",
                         {Flt("_BlurWidth", 1.f)}));

    // _Tint multiplies the image, _Additive (rgb) is added.
    out.push_back(Screen("PostProcess_Color", R"(
uniform vec4 _Tint;
uniform vec4 _Additive;
void main() {
    vec4 c = texture(_MainTex, v_UV);
    o_Colour = vec4(c.rgb * _Tint.rgb + _Additive.rgb, 1.0);
}
)",
                         {Col("_Tint", white), Col("_Additive", black)}));

    // Blur that grows with depth: radius = _BlurWidth * clamp(depth01 * _DepthMult, 0, 1).
    out.push_back(
        Screen("PostProcces_DepthBlur", R"(
uniform float _BlurWidth;
uniform float _DepthMult;
void main() {
    float k = clamp(SceneDepth01(v_UV) * _DepthMult, 0.0, 1.0);
    o_Colour = vec4(GaussBlur(v_UV, _BlurWidth * k), 1.0);
}
)",
               {Flt("_BlurWidth", 1.f), Flt("_DepthMult", 1.f), Tex("_CameraDepthTexture", "white")}));

    // Depth colour: t = clamp(depth01 * _DepthMult, 0, 1) ^ _DepthPow picks a
    // colour between _CloseCol and _FarCol, laid over the image by its alpha.
    out.push_back(Screen("PostProcces_DepthColor", R"(
uniform vec4 _CloseCol;
uniform vec4 _FarCol;
uniform float _DepthMult;
uniform float _DepthPow;
void main() {
    vec4 c = texture(_MainTex, v_UV);
    float t = pow(clamp(SceneDepth01(v_UV) * _DepthMult, 0.0, 1.0), max(_DepthPow, 0.0001));
    vec4 k = mix(_CloseCol, _FarCol, t);
    o_Colour = vec4(mix(c.rgb, k.rgb, clamp(k.a, 0.0, 1.0)), 1.0);
}
)",
                         {Col("_CloseCol", black), Col("_FarCol", white), Flt("_DepthMult", 1.f),
                          Flt("_DepthPow", 1.f), Tex("_CameraDepthTexture", "white")}));

    // Edges from a Sobel filter over depth and normals, sampled _Thickness
    // pixels apart. Strength = depth edge * _DepthMult + normal edge, raised
    // to _Power; edges weaker than _Density are dropped; only where the red of
    // _Mask is above _MaskStep. Drawn in _Color over the image.
    out.push_back(Screen("SobelOutline", R"(
uniform vec4 _Color;
uniform float _Power;
uniform float _Thickness;
uniform float _DepthMult;
uniform float _Density;
uniform float _MaskStep;
uniform sampler2D _Mask;
vec4 DN(vec2 uv) {
    vec4 e = texture(_CameraDepthNormalsTexture, uv);
    return vec4(e.xy * 2.0 - 1.0, e.z + e.w / 255.0, 0.0);
}
void main() {
    vec2 t = _MainTex_TexelSize.xy * max(_Thickness, 0.0);
    vec4 s[9];
    int k = 0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) s[k++] = DN(v_UV + vec2(x, y) * t);
    vec4 gx = (s[2] + 2.0 * s[5] + s[8]) - (s[0] + 2.0 * s[3] + s[6]);
    vec4 gy = (s[6] + 2.0 * s[7] + s[8]) - (s[0] + 2.0 * s[1] + s[2]);
    float depthEdge = sqrt(gx.z * gx.z + gy.z * gy.z) * 100.0;
    float normalEdge = length(vec2(length(gx.xy), length(gy.xy)));
    float e = pow(max(depthEdge * _DepthMult + normalEdge, 0.0), max(_Power, 0.0001));
    e = e < _Density ? 0.0 : clamp(e, 0.0, 1.0);
    if (texture(_Mask, v_UV).r <= _MaskStep) e = 0.0;
    vec4 c = texture(_MainTex, v_UV);
    o_Colour = vec4(mix(c.rgb, _Color.rgb, e * _Color.a), 1.0);
}
)",
                         {Col("_Color", black), Flt("_Power", 1.f), Flt("_Thickness", 1.f),
                          Flt("_DepthMult", 1.f), Flt("_Density", 0.1f), Flt("_MaskStep", 0.f),
                          Tex("_Mask", "white"), Tex("_CameraDepthNormalsTexture", "black")}));

    return out;
}

}  // namespace engine::detail
