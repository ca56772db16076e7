/*
 * Converts colours to and from hex text and does the quaternion maths behind rotations. Euler and
 * ToEuler are built on the same axis order, so a change to one needs the matching change in the
 * other.
 */
#include "engine/core/math.h"

#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::FromHex(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha keeps this 1 when the text has only six digits.
    float parts[4] = {1, 1, 1, 1};
    // Each step reads two digits after the '#'. In "#FF8000", i = 2 reads "80", which is 128, and
    // stores 128 / 255, about 0.502, as green.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a failed call leaves `out` unchanged.
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string Color::ToHex() const {
    auto byte = [](float v) {
        // Clamped so that each part fits two digits. 0.5 becomes 127.5, which rounds to 128 and
        // prints as 80.
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<unsigned>(std::lround(v * 255.0f));
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

Quat Quat::Euler(Vec3 d) {
    auto axis = [](float deg, int which) {
        // Quaternions use half the angle: 90 degrees about Y gives y and w of about 0.707.
        float h = deg * kDeg2Rad * 0.5f;
        float s = std::sin(h), c = std::cos(h);
        Quat q{0, 0, 0, c};
        (which == 0 ? q.x : which == 1 ? q.y : q.z) = s;
        return q;
    };
    // Z first, then X, then Y: q = qy * qx * qz.
    return axis(d.y, 1) * axis(d.x, 0) * axis(d.z, 2);
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler() for the Y * X * Z composition.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex, ey, ez;
    // From about 89.7 degrees of X, the Y and Z turns act about nearly the same axis and cannot be
    // told apart. The whole turn is given to Y, and Z is set to 0.
    if (std::fabs(sinx) > 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {WrapAngle(ex), WrapAngle(ey), WrapAngle(ez)};
}

// The product turns by `o` first, then by this one; swapping the operands generally gives another
// rotation.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Correct for a unit quaternion only; any other length would distort the result.
Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

float WrapAngle(float d) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line, while 450
    // gives 90.
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // Values a hair below 360 are 0 as far as anyone reading them cares.
    if (r > 359.9995f) r = 0;
    return r;
}

bool Near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }
// Compared axis by axis, not by distance.
bool Near(Vec3 a, Vec3 b, float eps) { return Near(a.x, b.x, eps) && Near(a.y, b.y, eps) && Near(a.z, b.z, eps); }

}  // namespace engine
