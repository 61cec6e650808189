/*
 * Shades instanced mesh batches with a single GLSL program: model matrix, normal matrix, colour
 * and parameters arrive as per-instance vertex attributes, everything shared by the frame as
 * uniforms. create() builds the program, looks up its uniform locations and sets the values that
 * stay constant; draw() uploads the rest, then issues the opaque batches, the caller's hook and
 * the transparent items. setPatterns() and setTime() only store values that draw() reads, so they
 * must be called before it. The texture units are fixed, 1 for the shadow map and 2 for the
 * patterns, and unit 0 is made active again after each binding.
 */
#include "engine/render/GlScenePass.h"

#include "engine/render/GlProgram.h"
#include "engine/render/MaterialPatterns.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// The attribute locations must match what GlMeshCache::bindInstances sets up; a matrix takes one
// location per column, so iModel fills 2 to 5 and iNormalMat 6 to 8. As an example of the pattern
// coordinates, a face from -0.5 to 0.5 scaled by 4 with tile 2 gives -1 to 1, shifted to -0.5 to
// 1.5, which is two repeats. In the fragment shader a pattern code of 35 is 2 * 16 + 3, so mode 2
// on layer 2.
const char* kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMat;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uMeshExtent;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormalMat * aNormal;
    vColor = iColor;
    vParams = iParams;
    // Pattern coordinates: the mesh's own scaled to world units, one texture repeat per tile;
    // a negative tile spans the mesh's box once per |tile| whatever its size. Projected along
    // the mesh's axis nearest the vertex's normal (exact on flat faces; curved meshes change
    // plane between vertices, which smears a strip of their texture but saves the fragments
    // four interpolated values).
    float tile = iParams.w;
    vec3 scale = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vec3 p = (tile > 0.0 ? aPosition * scale : aPosition / max(uMeshExtent, vec3(1e-4))) / abs(tile);
    vec3 an = abs(aNormal);
    vUv = ((an.x >= an.y && an.x >= an.z) ? p.zy : ((an.y >= an.z) ? p.xz : p.xy)) + 0.5;
    gl_Position = uViewProj * world;
}
)";

// Kind (vParams.x): 0 lit, 1 unlit, 2 glass (MaterialKind order); vParams.y the shininess;
// vParams.z the pattern: its layer + 1 (0 none) plus 16 times its mode; vParams.w its tile.
// Pattern modes as PatternMode: 1 detail, 2 decal, 3 glass, 4 frame, 5 sprite.
const char* kSceneFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
uniform bool uPatternsOn;
uniform sampler2DArray uPatterns;
uniform int uWaterLayer;
uniform float uTime;
uniform vec4 uFog; // colour, and whether there is fog
uniform vec2 uFogRange;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPos;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform vec2 uShadowTexel;
uniform float uNormalOffset;
uniform float uShadowStrength;
out vec4 fragColor;

// 1 where the light reaches the point, 0 in full shadow.
float lightReaching(vec3 world, vec3 n) {
    vec4 clip = uLightViewProj * vec4(world + n * uNormalOffset, 1.0);
    vec3 p = clip.xyz * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)
        return 1.0;
    // Four taps half a texel apart, each a 2x2 filtered comparison.
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
    return mix(1.0, s * 0.25, uShadowStrength);
}

void main() {
    int kind = int(vParams.x + 0.5);
    vec4 base = vColor;
    int mode = 0;
    vec4 texel = vec4(0.5, 0.5, 0.5, 1.0);
    int patternCode = int(vParams.z + 0.5);
    int layer = (patternCode & 15) - 1;
    if (uPatternsOn && layer >= 0) {
        vec2 uv = vUv;
        if (layer == uWaterLayer)
            uv += uTime * vec2(0.021, 0.034);
        texel = texture(uPatterns, vec3(uv, float(layer)));
        mode = patternCode >> 4;
        if (mode == 1)
            base.rgb *= texel.rgb * 2.0;
        else if (mode == 2)
            base.rgb = mix(base.rgb, texel.rgb, texel.a);
        else if (mode == 4)
            base = vec4(mix(base.rgb, texel.rgb, min(texel.a * 2.0, 1.0)), texel.a);
        else if (mode == 5)
            base.a *= texel.a;
    }
    // Haze by the depth along the view (the clip w, so no distance to take): uFogRange holds the
    // scale and offset that map the near and far depths of the haze to 0 and 1.
    float fog = uFog.a * clamp(uFogRange.x / gl_FragCoord.w + uFogRange.y, 0.0, 1.0);
    if (kind == 1) {
        fragColor = vec4(mix(base.rgb, uFog.rgb, fog), base.a);
        return;
    }
    float shininess = vParams.y;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 toLight = -normalize(uLightDir);
    vec3 toEye = normalize(uCameraPos - vWorld);
    float diffuse = max(dot(n, toLight), 0.0);
    float lit = (uShadows && diffuse > 0.0) ? lightReaching(vWorld, n) : 1.0;
    float specular = 0.0;
    if (shininess > 0.0 && diffuse > 0.0)
        specular = lit * pow(max(dot(n, normalize(toLight + toEye)), 0.0), shininess);
    diffuse *= lit;
    vec3 rgb = base.rgb * (uAmbient + (1.0 - uAmbient) * diffuse) * uLightColor;
    float alpha = base.a;
    if (kind == 2) {
        // Glass: a strong highlight and a bright, more opaque rim where it is seen edge-on; a
        // glass pattern adds its painted rim and streaks, bright whatever the light.
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
        float painted = mode == 3 ? texel.a : 0.0;
        // Light passes through glass: with a pattern it keeps half its own colour whatever the
        // light's colour and angle, so it stays clear and cool under a red sun too.
        if (mode == 3)
            rgb = mix(rgb, base.rgb, 0.5);
        rgb = mix(rgb + 0.9 * specular * uLightColor, vec3(1.0), clamp(0.5 * rim + 0.8 * painted, 0.0, 1.0));
        alpha = clamp(alpha + 0.5 * rim + specular + 0.55 * painted, 0.0, 1.0);
    } else {
        rgb += 0.25 * specular * uLightColor;
    }
    fragColor = vec4(mix(rgb, uFog.rgb, fog), alpha);
}
)";

} // namespace

// If the build fails, program_ stays 0 and the half-made pass is destroyed on return, which is why
// the destructor tests it. The locations belong to this linked program and would have to be looked
// up again if it were rebuilt.
std::unique_ptr<GlScenePass> GlScenePass::create(std::string* error) {
    std::unique_ptr<GlScenePass> pass(new GlScenePass());
    pass->program_ = GlProgram::build(kSceneVertexShader, kSceneFragmentShader, "scene", error);
    if (!pass->program_)
        return nullptr;
    const unsigned p = pass->program_;
    pass->uViewProj_ = glGetUniformLocation(p, "uViewProj");
    pass->uLightDir_ = glGetUniformLocation(p, "uLightDir");
    pass->uLightColor_ = glGetUniformLocation(p, "uLightColor");
    pass->uAmbient_ = glGetUniformLocation(p, "uAmbient");
    pass->uCameraPos_ = glGetUniformLocation(p, "uCameraPos");
    pass->uShadows_ = glGetUniformLocation(p, "uShadows");
    pass->uShadowMap_ = glGetUniformLocation(p, "uShadowMap");
    pass->uLightViewProj_ = glGetUniformLocation(p, "uLightViewProj");
    pass->uShadowTexel_ = glGetUniformLocation(p, "uShadowTexel");
    pass->uNormalOffset_ = glGetUniformLocation(p, "uNormalOffset");
    pass->uShadowStrength_ = glGetUniformLocation(p, "uShadowStrength");
    pass->uPatternsOn_ = glGetUniformLocation(p, "uPatternsOn");
    pass->uPatterns_ = glGetUniformLocation(p, "uPatterns");
    pass->uTime_ = glGetUniformLocation(p, "uTime");
    pass->uMeshExtent_ = glGetUniformLocation(p, "uMeshExtent");
    pass->uFog_ = glGetUniformLocation(p, "uFog");
    pass->uFogRange_ = glGetUniformLocation(p, "uFogRange");
    // glUniform calls act on the program in use, so it is bound for the two values below. They are
    // stored in the program object and need no upload per frame.
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uWaterLayer"), MaterialPatterns::layer(MaterialPattern::Water));
    // The pattern array and the shadow map are different sampler types, which GL does not allow on
    // the same unit when drawing. Both would default to unit 0, so each gets its own even when its
    // feature is off.
    glUniform1i(pass->uPatterns_, 2);
    glUseProgram(0);
    return pass;
}

GlScenePass::~GlScenePass() {
    if (program_)
        glDeleteProgram(program_);
}

// Leaves the mesh's vertex array bound and its extent uploaded, which the second glass draw in
// draw() depends on. The first record goes into the attribute setup because GL 3.3 instanced draws
// have no parameter for a first instance.
void GlScenePass::drawBatch(const GlDrawBatches& batches, const GlDrawBatches::Batch& batch, uint32_t count) {
    GlMeshCache::bindInstances(*batch.mesh, batches.buffer(), batch.first);
    // The box before any scaling, used by the shader only for negative tiles. A flat mesh has an
    // extent of 0 on one axis, which the shader raises to 1e-4 before dividing.
    const glm::vec3 extent = batch.mesh->boundsMax - batch.mesh->boundsMin;
    glUniform3fv(uMeshExtent_, 1, glm::value_ptr(extent));
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

void GlScenePass::draw(const GlDrawBatches& batches, const Camera& camera, const DirectionalLight& light,
                       const ShadowMapView* shadow, const std::function<void()>& afterOpaque) {
    // The fixed state is set here in full, so the result does not hang on what an earlier pass
    // left behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Meshes wind so that cross(b - a, c - a) points outward; in the left-handed world that is
    // clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    glUseProgram(program_);
    const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light.direction));
    // The light's colour scales the ambient share as well, so an intensity of 0 turns lit surfaces
    // black apart from haze and glass effects. With ambient 0.3 and a diffuse term of 0.5 the
    // factor before the colour is 0.3 + 0.7 * 0.5 = 0.65.
    const glm::vec3 lightColor = light.color * light.intensity;
    glUniform3fv(uLightColor_, 1, glm::value_ptr(lightColor));
    glUniform1f(uAmbient_, light.ambient);
    glUniform3fv(uCameraPos_, 1, glm::value_ptr(camera.position));
    // A view whose texture is 0 counts as no shadows, just like a null pointer. The shader then
    // skips the lookup, so the other shadow uniforms may keep values from an earlier frame.
    const bool shadows = shadow && shadow->texture;
    glUniform1i(uShadows_, shadows ? 1 : 0);
    // The shadow map sits on unit 1, away from the unit the 2D passes use.
    glUniform1i(uShadowMap_, 1);
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow->texture);
        glActiveTexture(GL_TEXTURE0);
        glUniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, glm::value_ptr(shadow->lightViewProj));
        glUniform2fv(uShadowTexel_, 1, glm::value_ptr(shadow->texelSize));
        glUniform1f(uNormalOffset_, shadow->normalOffset);
        // At strength 0.6 a fully shadowed point keeps 0.4 of its diffuse and specular light.
        glUniform1f(uShadowStrength_, shadow->strength);
    }
    glUniform1i(uPatternsOn_, patterns_ ? 1 : 0);
    // Haze toward the sky's horizon colour with distance, where the camera has a sky and
    // detail is on.
    const bool fog = patterns_ && camera.sky && camera.sky->fog.y > camera.sky->fog.x;
    // The fourth component multiplies the haze amount, so 0 switches it off and a stale uFogRange
    // does no harm.
    glUniform4f(uFog_, fog ? camera.sky->horizon.r : 0.0f, fog ? camera.sky->horizon.g : 0.0f,
                fog ? camera.sky->horizon.b : 0.0f, fog ? 1.0f : 0.0f);
    if (fog) {
        const glm::vec2 range = camera.sky->fog;
        // The fog test above guarantees that the far depth exceeds the near one, so this never
        // divides by zero. For a range of 50 to 250 the scale is 0.005 and the offset -0.25, so
        // depth 150 gives 0.75 - 0.25 = 0.5.
        const float scale = 1.0f / (range.y - range.x);
        glUniform2f(uFogRange_, scale, -range.x * scale);
    }
    glUniform1f(uTime_, time_);
    if (patterns_) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D_ARRAY, patterns_);
        glActiveTexture(GL_TEXTURE0);
    }

    for (const GlDrawBatches::Batch& batch : batches.opaque())
        drawBatch(batches, batch, batch.count);

    // The hook may change the program, face culling and the depth function, which are restored
    // here. Other state must come back as it was, notably the culled side, depth writes and the
    // textures on units 1 and 2.
    if (afterOpaque) {
        afterOpaque();
        glUseProgram(program_);
        glEnable(GL_CULL_FACE);
        glDepthFunc(GL_LESS);
    }

    if (!batches.transparent().empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Tracks which blend function is set, so that it changes only where the list switches
        // kind. Its starting value must agree with the call below.
        bool additive = false;
        // Alpha is blended as coverage, not multiplied by itself: 0.25 over an opaque pixel gives
        // 0.25 + 0.75 * 1 = 1, so the target stays opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const GlDrawBatches::Batch& item : batches.transparent()) {
            // The additive function adds colour weighted by source alpha and leaves the target's
            // alpha untouched.
            if (item.additive != additive) {
                additive = item.additive;
                if (additive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            if (item.count > 1) {
                // A run of one effect's particles: one call, in the order given.
                glDisable(GL_CULL_FACE);
                // Drawing far and near sides in separate calls would break the order between
                // particles, so both sides go out together with culling off.
                drawBatch(batches, item, item.count);
                glEnable(GL_CULL_FACE);
                continue;
            }
            glCullFace(GL_FRONT); // the far side first, seen through the near one
            drawBatch(batches, item, 1);
            glCullFace(GL_BACK);
            // Reuses the vertex array, instance offset and extent from the drawBatch() call just
            // above, so nothing may bind another mesh in between.
            glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        }
        // Depth writes must be back on, since glClear also obeys the depth mask and a later depth
        // clear would otherwise do nothing.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    if (patterns_) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    // Unbinding keeps later buffer setup from altering the last mesh's vertex array, which records
    // its index buffer binding.
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace engine
