/*
 * Turns an elapsed fraction into an eased one by closed formulas, and finds a curve by its name.
 * uiEase settles the two ends before it picks a formula, so the formulas only see values strictly
 * between 0 and 1. Nothing is stored between calls.
 */
#include "uikit/UiEase.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace uikit {
namespace {

constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, 7.5625 being 2.75 squared. They meet at height 1: the
// first gives 7.5625 / 7.5625 = 1 at t = 1/2.75, and the second starts there with 0.25 + 0.75 = 1,
// then dips to 0.75.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f)
        return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

} // namespace

float uiEase(UiEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0.0f)
        return 0.0f;
    // ElasticOut needs this exit: its formula gives about 1.0005 at t = 1, so the animation would
    // stop slightly off its target.
    if (t >= 1.0f)
        return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
    case UiEase::Linear:
        return t;
    case UiEase::QuadIn:
        return t * t;
    case UiEase::QuadOut:
        return t * (2.0f - t);
    case UiEase::QuadInOut:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case UiEase::CubicIn:
        return t * t * t;
    case UiEase::CubicOut: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case UiEase::CubicInOut:
        return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    case UiEase::SineIn:
        return 1.0f - std::cos(t * pi / 2.0f);
    case UiEase::SineOut:
        return std::sin(t * pi / 2.0f);
    case UiEase::SineInOut:
        return -0.5f * (std::cos(pi * t) - 1.0f);
    // Negative until t reaches about 0.63 (1.70158 / 2.70158), so callers must accept results
    // outside 0..1.
    case UiEase::BackIn:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case UiEase::BackOut: {
        float u = t - 1.0f;
        return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    // Each half is computed on a doubled t; both give 0.5 at t = 0.5, where u goes from 1 to -1.
    case UiEase::BackInOut: {
        const float s = kBack * 1.525f;
        float u = t * 2.0f;
        if (u < 1.0f)
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        u -= 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case UiEase::ElasticOut:
        return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * pi) / 0.3f) + 1.0f;
    case UiEase::BounceOut:
        return bounceOut(t);
    }
    return t;
}

std::optional<UiEase> uiEaseFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, UiEase> kNames[] = {
        {"linear", UiEase::Linear},         {"quadIn", UiEase::QuadIn},
        {"quadOut", UiEase::QuadOut},       {"quadInOut", UiEase::QuadInOut},
        {"cubicIn", UiEase::CubicIn},       {"cubicOut", UiEase::CubicOut},
        {"cubicInOut", UiEase::CubicInOut}, {"sineIn", UiEase::SineIn},
        {"sineOut", UiEase::SineOut},       {"sineInOut", UiEase::SineInOut},
        {"backIn", UiEase::BackIn},         {"backOut", UiEase::BackOut},
        {"backInOut", UiEase::BackInOut},   {"elasticOut", UiEase::ElasticOut},
        {"bounceOut", UiEase::BounceOut},
    };
    // The match is exact, case included: "quadout" finds nothing.
    for (const auto& [n, e] : kNames)
        if (n == name)
            return e;
    return std::nullopt;
}

} // namespace uikit
