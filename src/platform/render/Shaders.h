#pragma once
// The renderer's shaders, GLSL ES 3.00 so that WebGL 2 runs them unchanged. Colours stay in the
// palette's sRGB: light and fog are mixed in that space, so an unlit surface, the fog and the sky
// show exactly the palette's colours.

namespace engine::shaders {

// Meshes, instanced: the model matrix, the colour and the material come with each instance.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_colour;
layout(location = 7) in float a_material;  // 0 lit, 1 unlit, 2 transparent
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
out vec3 v_normal;
out vec3 v_toCamera;
out vec4 v_colour;
flat out int v_material;
void main() {
  v_material = int(a_material + 0.5);
  vec4 world = a_model * vec4(a_position, 1.0);
  // The inverse transpose keeps normals upright under a squashed scale (flat wheels, long roads).
  v_normal = transpose(inverse(mat3(a_model))) * a_normal;
  v_toCamera = u_cameraPosition - world.xyz;
  v_colour = a_colour;
  gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_toCamera;
in vec4 v_colour;
flat in int v_material;  // 0 lit, 1 unlit, 2 transparent
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambientColour;
uniform vec3 u_fogColour;
uniform vec2 u_fogRange;
out vec4 o_colour;
void main() {
  vec3 colour = v_colour.rgb;
  float alpha = v_colour.a;
  float distance = length(v_toCamera);
  vec3 normal = normalize(v_normal);
  if (v_material == 0) {
    colour *= u_ambientColour + u_lightColour * max(dot(normal, u_toLight), 0.0);
  } else if (v_material == 2) {
    // A see-through shape is light itself; its glancing faces glow brighter, so that its
    // outline reads against the road.
    float rim = 1.0 - abs(dot(normal, v_toCamera / max(distance, 1e-4)));
    rim *= rim;
    colour += rim * 0.5;
    alpha = min(1.0, alpha + rim * 0.5);
  }
  float fog = clamp((distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
  o_colour = vec4(mix(colour, u_fogColour, fog), alpha);
}
)";

// The sky: one triangle over the whole screen at the far plane. The gradient follows the height
// of the view ray above the horizon, so the horizon meets the fog wherever the camera looks. The
// full blue is reached at the top of the screen, or 35 degrees up if that is lower: a camera
// looking down at the road still shows the whole gradient in its strip of sky.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 v_ndc;
void main() {
  v_ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform int u_hasCamera;
uniform float u_fullHeight;  // sine of the angle above the horizon where the blue is full
uniform vec3 u_topColour;
uniform vec3 u_horizonColour;
out vec4 o_colour;
void main() {
  float height;
  if (u_hasCamera == 1) {
    vec4 nearPoint = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    height = clamp(ray.y / u_fullHeight, 0.0, 1.0);
  } else {
    height = v_ndc.y * 0.5 + 0.5;
  }
  o_colour = vec4(mix(u_horizonColour, u_topColour, pow(height, 0.7)), 1.0);
}
)";

// Quads: pictures (world and screen quads of the interface), lines and particles. The shape
// says how a quad is filled: 0 the picture times the colour, 1 a line across v with a white
// core and soft edges, 2 a soft round particle, 3 and above the colour where the picture's
// alpha, a glyph's distance field, is above the shape's fraction (the level of the glyph's edge
// or of its outline's), smoothed over a pixel.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in float a_shape;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
out vec2 v_uv;
out vec4 v_colour;
out float v_shape;
out float v_distance;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_shape = a_shape;
  v_distance = length(u_cameraPosition - a_position);
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_colour;
in float v_shape;
in float v_distance;
// Pictures and glyphs on units of their own, so that text between pictures needs no change of
// texture and shares their draw.
uniform sampler2D u_picture;
uniform sampler2D u_glyphs;
uniform vec3 u_fogColour;
uniform vec2 u_fogRange;
out vec4 o_colour;
void main() {
  vec4 colour = v_colour;
  // Sampled and differentiated for every shape: derivatives are only defined outside branches.
  vec4 picture = texture(u_picture, v_uv);
  float glyphs = texture(u_glyphs, v_uv).a;
  float levelPerPixel = length(vec2(dFdx(glyphs), dFdy(glyphs)));
  if (v_shape < -0.5) {
    // plain: its colour alone
  } else if (v_shape < 0.5) {
    colour *= picture;
  } else if (v_shape < 1.5) {
    float across = abs(v_uv.y * 2.0 - 1.0);
    colour.rgb = mix(colour.rgb, vec3(1.0), 1.0 - smoothstep(0.15, 0.45, across));
    colour.a *= 1.0 - smoothstep(0.7, 1.0, across);
  } else if (v_shape < 2.5) {
    colour.a *= 1.0 - smoothstep(0.5, 1.0, length(v_uv * 2.0 - 1.0));
  } else {
    float edge = fract(v_shape);
    float soft = max(0.5 * levelPerPixel, 1e-4);
    colour.a *= smoothstep(edge - soft, edge + soft, glyphs);
  }
  float fog = clamp((v_distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
  o_colour = vec4(mix(colour.rgb, u_fogColour, fog), colour.a);
}
)";

}  // namespace engine::shaders
