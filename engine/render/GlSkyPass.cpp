/*
 * Computes the sky colour per pixel from the direction of the view ray: a gradient by elevation, a
 * glow added round the sun, then clouds mixed over both. create() builds the program, looks up its
 * uniforms and makes the vertex array; draw() first asks firstRow() where the sky stops being
 * plain horizon colour and scissors away the rows below. draw() must follow the opaque surfaces,
 * because it tests against their depth, and it expects the framebuffer already cleared to the
 * horizon colour for the rows it leaves out.
 */
#include "engine/render/GlSkyPass.h"

#include "engine/render/GlProgram.h"
#include "engine/render/MaterialPatterns.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Vertices 0, 1 and 2 give p = (0,0), (2,0), (0,2), so clip positions (-1,-1), (3,-1), (-1,3): one
// triangle that covers the whole picture without a vertex buffer. With z = w = 1 it lies exactly
// on the far plane.
const char* kSkyVertexShader = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The pixel is unprojected to the far plane, and the camera's position is taken off to get the
// ray. The square root makes the gradient leave the horizon colour quickly: a quarter of the way
// up the band (t = 0.25) the mix is already half uTop. The two powers of toSun give a small bright
// disc and a wide faint halo.
const char* kSkyFragmentShader = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec2 uViewport;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec2 uBand;
uniform vec4 uClouds;
uniform vec2 uCloudBand;
uniform float uCloudSize;
uniform float uCloudShift;
uniform float uCloudLayer;
uniform vec3 uSunDir;
uniform bool uHasClouds;
uniform sampler2DArray uPatterns;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(gl_FragCoord.xy / uViewport * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float elevation = degrees(asin(clamp(dir.y, -1.0, 1.0)));
    float t = clamp((elevation - uBand.x) / (uBand.y - uBand.x), 0.0, 1.0);
    vec3 rgb = mix(uHorizon, uTop, sqrt(t));
    float toSun = max(dot(dir, uSunDir), 0.0);
    rgb += vec3(1.0, 0.95, 0.8) * (0.5 * pow(toSun, 300.0) + 0.12 * pow(toSun, 12.0));
    if (uHasClouds && uClouds.a > 0.0) {
        float v = (elevation - uCloudBand.x) / (uCloudBand.y - uCloudBand.x);
        if (v > 0.0 && v < 1.0) {
            float bearing = degrees(atan(dir.x, dir.z));
            vec2 uv = vec2(bearing / uCloudSize + uCloudShift, v * 0.35);
            float cover = texture(uPatterns, vec3(uv, uCloudLayer)).a;
            float edge = smoothstep(0.0, 0.3, v) * smoothstep(1.0, 0.6, v);
            // Lit from above: the upper part of a cloud a little brighter than its base.
            vec3 cloud = uClouds.rgb * mix(0.86, 1.04, v);
            rgb = mix(rgb, cloud, cover * edge * uClouds.a);
        }
    }
    fragColor = vec4(rgb, 1.0);
}
)";

} // namespace

std::unique_ptr<GlSkyPass> GlSkyPass::create(std::string* error) {
    std::unique_ptr<GlSkyPass> pass(new GlSkyPass());
    pass->program_ = GlProgram::build(kSkyVertexShader, kSkyFragmentShader, "sky", error);
    if (!pass->program_)
        return nullptr;
    const unsigned p = pass->program_;
    pass->uInvViewProj_ = glGetUniformLocation(p, "uInvViewProj");
    pass->uViewport_ = glGetUniformLocation(p, "uViewport");
    pass->uCameraPos_ = glGetUniformLocation(p, "uCameraPos");
    pass->uTop_ = glGetUniformLocation(p, "uTop");
    pass->uHorizon_ = glGetUniformLocation(p, "uHorizon");
    pass->uBand_ = glGetUniformLocation(p, "uBand");
    pass->uClouds_ = glGetUniformLocation(p, "uClouds");
    pass->uCloudBand_ = glGetUniformLocation(p, "uCloudBand");
    pass->uCloudSize_ = glGetUniformLocation(p, "uCloudSize");
    pass->uCloudShift_ = glGetUniformLocation(p, "uCloudShift");
    pass->uCloudLayer_ = glGetUniformLocation(p, "uCloudLayer");
    pass->uSunDir_ = glGetUniformLocation(p, "uSunDir");
    pass->uPatterns_ = glGetUniformLocation(p, "uPatterns");
    pass->uHasClouds_ = glGetUniformLocation(p, "uHasClouds");
    glGenVertexArrays(1, &pass->vao_);
    return pass;
}

GlSkyPass::~GlSkyPass() {
    if (program_)
        glDeleteProgram(program_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

// Bisects three columns of the picture for the first row that reaches the floor and takes the
// lowest of them, as elevation can vary along a row.
int GlSkyPass::firstRow(const Sky& sky, const Camera& camera) {
    // Below the lower end of the band (and of the clouds) the sky is the horizon colour only,
    // which the clear colour gives for free: find the lowest row, over the picture's width,
    // whose elevation reaches it. Elevation grows up the picture for any camera without roll.
    const float floor = std::min(sky.band.x, sky.cloudBand.x);
    const int height = int(camera.viewport.y);
    auto elevation = [&](float x, float y) {
        const glm::vec3 d = camera.screenPointToRay({x, y}).direction;
        return glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    };
    int row = height;
    for (float x : {0.0f, camera.viewport.x * 0.5f, camera.viewport.x}) {
        int lo = 0, hi = height; // the first row at or above the floor lies in [lo, hi]
        // If the bottom row already reaches the floor in one column, nothing can be skipped.
        if (elevation(x, 0.0f) >= floor)
            return 0;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (elevation(x, float(mid)) >= floor)
                hi = mid;
            else
                lo = mid + 1;
        }
        row = std::min(row, lo);
    }
    // One row of margin below the row found, held at 0.
    return std::max(0, row - 1);
}

void GlSkyPass::draw(const Sky& sky, const Camera& camera, glm::vec3 lightDirection, unsigned patterns, float time) {
    const int row = firstRow(sky, camera);
    if (row >= int(camera.viewport.y))
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, row, int(camera.viewport.x), int(camera.viewport.y) - row);
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth equals the usual clear value of 1, so GL_LESS would reject it on
    // uncovered pixels. Depth writes are off, since the sky adds nothing to occlude.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    // The view matrix keeps its translation here, so the shader gets world positions and has to
    // subtract uCameraPos.
    const glm::mat4 inv = glm::inverse(camera.projectionMatrix() * camera.viewMatrix());
    glUniformMatrix4fv(uInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform2f(uViewport_, camera.viewport.x, camera.viewport.y);
    glUniform3fv(uCameraPos_, 1, glm::value_ptr(camera.position));
    glUniform3fv(uTop_, 1, glm::value_ptr(sky.top));
    glUniform3fv(uHorizon_, 1, glm::value_ptr(sky.horizon));
    glUniform2fv(uBand_, 1, glm::value_ptr(sky.band));
    glUniform4fv(uClouds_, 1, glm::value_ptr(sky.clouds));
    glUniform2fv(uCloudBand_, 1, glm::value_ptr(sky.cloudBand));
    // Degrees of bearing that one repeat of the pattern spans. With a size of 40, a speed of 2 and
    // a time of 1010, the shift below is 50.5 repeats, kept as 0.5.
    glUniform1f(uCloudSize_, sky.cloudSize);
    // Kept within one repeat so that the float stays exact however long the game runs.
    glUniform1f(uCloudShift_, float(std::fmod(double(time) * sky.cloudSpeed / sky.cloudSize, 1.0)));
    glUniform1f(uCloudLayer_, float(MaterialPatterns::layer(MaterialPattern::Cloud)));
    // The shader wants the direction towards the sun, hence the sign. A zero vector cannot be
    // normalised, so the sun then stands straight overhead.
    const glm::vec3 sun = glm::length(lightDirection) > 0.0f ? -glm::normalize(lightDirection) : glm::vec3(0, 1, 0);
    glUniform3fv(uSunDir_, 1, glm::value_ptr(sun));
    glUniform1i(uHasClouds_, patterns ? 1 : 0);
    glUniform1i(uPatterns_, 2);
    if (patterns) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D_ARRAY, patterns);
        glActiveTexture(GL_TEXTURE0);
    }
    // A core profile context draws only with a vertex array bound, even one without attributes.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    // Puts back the default depth function and depth writes; a later depth clear would have no
    // effect with the mask still off.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

} // namespace engine
