/*
 * Builds, decomposes and blends rotations, and eases values towards a target. fromEuler and
 * toEuler form a pair: changing the product in one breaks the extraction in the other. The
 * smoothing functions keep no state here; the caller passes the same velocity variable back in on
 * each step.
 */
#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtx/quaternion.hpp>

namespace rb::math {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

glm::quat axisAngle(glm::vec3 axis, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return glm::quat(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}
}  // namespace

// The rightmost factor acts on a vector first, which gives the order z, x, y.
glm::quat fromEuler(glm::vec3 d) {
    return axisAngle(kUp, d.y) * axisAngle(kRight, d.x) * axisAngle(kForward, d.z);
}

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative value can round up to 360
    return w;
}

// Wrapping first leaves one case to fold: 270 becomes -90, while 180 and -180 both give 180.
float signedDegrees(float degrees) {
    float w = wrapDegrees(degrees);
    return w > 180.0f ? w - 360.0f : w;
}

glm::vec3 toEuler(const glm::quat& qIn) {
    // The angles are read off the rotated axes, which must have unit length for the formulas
    // below.
    const glm::quat q = glm::normalize(qIn);
    const glm::vec3 f = q * kForward;
    const glm::vec3 u = q * kUp;
    const glm::vec3 r = q * kRight;
    // f = (cos x sin y, -sin x, cos x cos y); r.y = cos x sin z; u.y = cos x cos z.
    const float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Both atan2 calls have cos x as a common factor. It cancels while positive, but beyond about
    // 89.2 degrees of pitch it is too small to trust.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined. Put it all into the roll.
        x = sx > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With y = 0: r = (cos z, 0, sin x sin z), so z follows from r.x and r.z.
        z = std::atan2(r.z * (sx > 0.0f ? 1.0f : -1.0f), r.x);
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

glm::quat blendRotation(const glm::quat& a, const glm::quat& bIn, float t) {
    t = clamp01(t);
    glm::quat b = bIn;
    // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat mixed(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                          a.z + (b.z - a.z) * t);
    const float len = glm::length(mixed);
    return len > 0.0f ? mixed / len : glm::quat(1, 0, 0, 0);
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    const float flen = glm::length(forward);
    if (flen < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / flen;
    // The operand order sets the handedness: (0, 1, 0) x (0, 0, 1) = (1, 0, 0), which is kRight.
    glm::vec3 right = glm::cross(up, f);
    float rlen = glm::length(right);
    if (rlen < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right axis.
        right = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
        rlen = glm::length(right);
    }
    right /= rlen;
    const glm::vec3 trueUp = glm::cross(f, right);
    const glm::mat3 basis(right, trueUp, f);  // columns
    return glm::normalize(glm::quat_cast(basis));
}

glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product is the cosine of half the angle, hence the doubling below. Its absolute
    // value treats q and -q alike, and the cap at 1 keeps acos from returning NaN after rounding.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxStep) {
    const glm::vec3 delta = target - current;
    const float sq = glm::dot(delta, delta);
    // Squaring loses the sign, so a negative maxStep is kept out here and moves away from the
    // target. The zero test also guards the division below.
    if (sq == 0.0f || (maxStep >= 0.0f && maxStep * maxStep >= sq)) return target;
    return current + delta / std::sqrt(sq) * maxStep;
}

float moveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt) {
    const float T = std::max(1e-4f, smoothTime);
    const float w = 2.0f / T;
    const float x = w * dt;
    // Approximates exp(-x): smoothTime 0.2 and dt 0.02 give x = 0.2 and e = 0.819.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const glm::vec3 original = target;
    const float maxChange = maxSpeed * T;
    const float sq = glm::dot(change, change);
    // Shortening the gap to maxSpeed * T limits the speed; the step then aims at a nearer point
    // than the real target.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    const glm::vec3 clampedTarget = current - change;
    const glm::vec3 tmp = (velocity + w * change) * dt;
    velocity = (velocity - w * tmp) * e;
    glm::vec3 out = clampedTarget + (change + tmp) * e;
    // A positive product means the step went past the real target, so it lands there and the
    // velocity drops to zero.
    if (glm::dot(original - current, out - original) > 0.0f) {
        out = original;
        velocity = dt > 0.0f ? (out - original) / dt : glm::vec3(0.0f);
    }
    return out;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    glm::vec3 v(velocity, 0, 0);
    const glm::vec3 out =
        smoothDamp(glm::vec3(current, 0, 0), glm::vec3(target, 0, 0), v, smoothTime, maxSpeed, dt);
    velocity = v.x;
    return out.x;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

}  // namespace rb::math
