/*
 * Small value types for vectors, colours and rotations, with the angle helpers they share. The
 * defaults are a zero vector, opaque white and no rotation. The operators return new values, and
 * == compares exactly, so results of arithmetic are better compared with Near.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

// Multiply degrees by this before calling the standard trigonometric functions, which take
// radians.
constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Dividing by zero is not checked and gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    // Multiplies axis by axis: (2, 3) and (4, 5) give (8, 15).
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // z may be left out, so Vec3(1, 2) lies at z = 0.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not turn into a Vec3 unnoticed.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    // Drops z.
    constexpr Vec2 xy() const { return {x, y}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // "#RRGGBB" or "#RRGGBBAA"; false when the text is not one of those.
    static bool FromHex(const std::string& text, Color& out);
    // Alpha is written even when opaque: "#FF8000" comes back as "#FF8000FF". Parts outside 0 to 1
    // are clamped.
    std::string ToHex() const;
};

// Rotation as a unit quaternion; Euler angles are in degrees, applied Z, then X, then Y.
struct Quat {
    // The default is the identity, which turns nothing.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat Euler(Vec3 degrees);
    // May differ from the angles given to Euler() while meaning the same rotation: -90 reads back
    // as 270.
    Vec3 ToEuler() const;  // each angle in [0, 360)
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    // Flipping the vector part inverts a rotation only while the quaternion has unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

// Angle kept in [0, 360) the way stored Euler angles read back.
float WrapAngle(float degrees);

// The tolerance is absolute and inclusive, so for large values the default can be finer than a
// float can resolve.
bool Near(float a, float b, float eps = 1e-4f);
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f);

}  // namespace engine
