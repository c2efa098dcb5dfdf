#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

// Rotation and motion helpers with the engine's conventions: left-handed world (+X right, +Y up, +Z forward),
// angles in degrees, Euler angles applied about world axes in the order z, then x, then y.
namespace math {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// q = qY(y) * qX(x) * qZ(z), angles in degrees.
glm::quat fromEuler(glm::vec3 degrees);
// Inverse of fromEuler; each angle wrapped into [0, 360). Near x = +-90 the yaw is 0 and the roll takes it
// all.
glm::vec3 toEuler(const glm::quat& q);
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
// Maps an angle in degrees into (-180, 180].
float signedDegrees(float degrees);

// Normalised linear blend on the short path; t is clamped to [0, 1].
glm::quat blendRotation(const glm::quat& a, const glm::quat& b, float t);
// Rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible.
// A zero forward gives the identity.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = kUp);
// Rotation that turns `from` onto `to` (shortest arc).
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to);
// Angle in degrees between two rotations.
float angleBetween(const glm::quat& a, const glm::quat& b);

// Moves `current` toward `target` by at most `maxStep`; lands on the target when it is within reach.
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxStep);
float moveTowards(float current, float target, float maxStep);

// Critically damped smoothing toward `target`; `velocity` is carried from call to call.
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped

}  // namespace math
}  // namespace rb
