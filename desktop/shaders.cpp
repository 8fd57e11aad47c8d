/*
 * Holds the GLSL text of the mesh, fog and batch programs and hands it out as ShaderSource
 * records. Each vertex stage is assembled once, by WithBend, from the version line, the shared
 * bend functions and its own body; the fragment stages are complete as written. The records carry
 * raw pointers to text with static lifetime, so copies of them stay usable.
 */
#include "desktop/shaders.h"

#include <string>

namespace desktop {

namespace {

// The curved world, as CurvedWorld::Bend does it, and its effect on a normal: the surface
// y' = y - b |d|^2 tilts away from the pivot.
constexpr const char* kBend = R"(
uniform vec3 uBendPivot;
uniform float uBend;
vec3 Bend(vec3 p) {
    vec2 d = p.xz - uBendPivot.xz;
    return vec3(p.x, p.y - uBend * dot(d, d), p.z);
}
vec3 BendNormal(vec3 p, vec3 n) {
    vec2 d = p.xz - uBendPivot.xz;
    return vec3(n.x + 2.0 * uBend * d.x * n.y, n.y, n.z + 2.0 * uBend * d.y * n.y);
}
)";

// With uBend 0.01 and a point 10 units from the pivot along x, the point drops by 1 and the normal
// (0, 1, 0) becomes (0.2, 1, 0). Both bend functions take the unbent world point. The bent normal
// is not unit length, so the fragment stage normalizes it.
constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = BendNormal(world, normalize(uNormalMatrix * aNormal));
    gl_Position = uViewProjection * vec4(Bend(world), 1.0);
}
)";

// A back face has its normal turned round, so it is lit from the side being seen. uLightDirection
// enters the dot product as given and needs unit length for the right brightness.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 rgb = uColor.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        rgb *= uAmbient + uLightColor * max(dot(n, uLightDirection), 0.0);
    }
    fragColor = vec4(rgb, uColor.a);
}
)";

constexpr const char* kFogVertexBody = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vGround;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vGround = world.xz;
    gl_Position = uViewProjection * vec4(Bend(world), 1.0);
}
)";

// With uArea (-10, -10, 20, 20), the ground point x 0, z 5 reads uv (0.5, 0.75). Width and depth
// are divisors and must not be zero.
constexpr const char* kFogFragment = R"(#version 330 core
in vec2 vGround;
uniform sampler2D uFog;
uniform vec4 uArea;  // x, z, width, depth
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
    vec2 uv = (vGround - uArea.xy) / uArea.zw;
    fragColor = vec4(uFogColor.rgb, uFogColor.a * texture(uFog, uv).r);
}
)";

constexpr const char* kBatchVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aClip;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    gl_Position = uViewProjection * vec4(Bend(aPosition), 1.0);
}
)";

// The round mask is opaque up to 0.6 of the quad's half width, half faded at 0.8 and gone at 1.0,
// so the corners vanish.
constexpr const char* kBatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vClip;
uniform sampler2D uTexture;
uniform int uAlphaOnly;  // glyphs: the texture holds coverage in red
uniform int uRound;      // particles: a soft disc over the quad
uniform int uClip;
uniform vec4 uClipRect;  // min x, min y, max x, max y
out vec4 fragColor;
void main() {
    if (uClip != 0 && (vClip.x < uClipRect.x || vClip.y < uClipRect.y || vClip.x > uClipRect.z || vClip.y > uClipRect.w))
        discard;
    vec4 t = texture(uTexture, vUv);
    if (uAlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = vColor * t;
    if (uRound != 0) c.a *= 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0));
    fragColor = c;
}
)";

// GLSL wants #version ahead of any other code, so it precedes the bend functions and the bodies
// leave it out.
std::string WithBend(const char* body) { return std::string("#version 330 core\n") + kBend + body; }

}  // namespace

const ShaderSource& MeshShader() {
    // Has to be initialized before the record, which keeps its c_str() pointer.
    static const std::string vertex = WithBend(kMeshVertexBody);
    static const ShaderSource s{"mesh", vertex.c_str(), kMeshFragment};
    return s;
}

const ShaderSource& FogShader() {
    static const std::string vertex = WithBend(kFogVertexBody);
    static const ShaderSource s{"fog", vertex.c_str(), kFogFragment};
    return s;
}

const ShaderSource& BatchShader() {
    static const std::string vertex = WithBend(kBatchVertexBody);
    static const ShaderSource s{"batch", vertex.c_str(), kBatchFragment};
    return s;
}

std::vector<ShaderSource> AllShaders() { return {MeshShader(), FogShader(), BatchShader()}; }

}  // namespace desktop
