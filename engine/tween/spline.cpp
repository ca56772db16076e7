/*
 * Builds a curve through points and reads positions off it by distance travelled. The constructor
 * walks each segment in small parameter steps and stores the running length in table_, with the
 * total in length_. Point turns a fraction of that length into a table interval, then into a
 * segment and parameter for OnSegment, which evaluates the curve. Direction takes the difference
 * of two nearby Points. Fewer than four points leave the table empty, so the readers check valid()
 * first.
 */
#include "engine/tween/spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kSamplesPerSegment = 32;

// An alpha of 0 makes the power 1 for any distance, which spaces the knots evenly; 0.5 uses the
// square root, so points 4 apart get knots 2 apart.
float Knot(float t, Vec3 a, Vec3 b, float alpha) {
    const float d = (b - a).Length();
    // Coincident points would give a zero knot interval; keep the curve defined.
    return t + std::max(std::pow(d, alpha), 1e-4f);
}

// The weights are not clamped: OnSegment relies on this to extend p0-p1 and p2-p3 beyond their own
// knots. It divides by t1 - t0, so the two must differ.
Vec3 Lerp(Vec3 a, Vec3 b, float t0, float t1, float t) {
    return a * ((t1 - t) / (t1 - t0)) + b * ((t - t0) / (t1 - t0));
}
}  // namespace

Spline::Spline(std::vector<Vec3> points, Kind kind) : points_(std::move(points)), kind_(kind) {
    if (!valid()) return;
    // Five points give 2 segments and 2 * 32 + 1 = 65 table entries, the extra one being the 0 at
    // the start.
    const size_t segments = points_.size() - 3;
    table_.reserve(segments * kSamplesPerSegment + 1);
    table_.push_back(0);
    Vec3 previous = OnSegment(0, 0);
    for (size_t i = 0; i < segments; ++i)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = OnSegment(i, static_cast<float>(k) / kSamplesPerSegment);
            length_ += (p - previous).Length();
            table_.push_back(length_);
            previous = p;
        }
}

Vec3 Spline::OnSegment(size_t i, float s) const {
    const Vec3 p0 = points_[i], p1 = points_[i + 1], p2 = points_[i + 2], p3 = points_[i + 3];
    // Barry and Goldman's pyramid: the knots spaced by distance to the power alpha.
    const float alpha = kind_ == Kind::Centripetal ? 0.5f : 0.0f;
    const float t0 = 0;
    const float t1 = Knot(t0, p0, p1, alpha);
    const float t2 = Knot(t1, p1, p2, alpha);
    const float t3 = Knot(t2, p2, p3, alpha);
    const float t = t1 + (t2 - t1) * s;
    const Vec3 a1 = Lerp(p0, p1, t0, t1, t);
    const Vec3 a2 = Lerp(p1, p2, t1, t2, t);
    const Vec3 a3 = Lerp(p2, p3, t2, t3, t);
    const Vec3 b1 = Lerp(a1, a2, t0, t2, t);
    const Vec3 b2 = Lerp(a2, a3, t1, t3, t);
    return Lerp(b1, b2, t1, t2, t);
}

Vec3 Spline::Point(float u) const {
    if (!valid()) return points_.empty() ? Vec3{} : points_.front();
    u = std::clamp(u, 0.0f, 1.0f);
    const size_t last = table_.size() - 1;
    // The general path below would have no interval after the last sample. With 65 entries last is
    // 64, and 64 / 32 - 1 picks segment 1, the final one.
    if (u >= 1) return OnSegment(last / kSamplesPerSegment - 1, 1);
    const float distance = u * length_;
    // The sample interval that holds this distance, then straight between its two samples.
    const size_t hi = std::upper_bound(table_.begin(), table_.end(), distance) - table_.begin();
    // The clamp keeps both k and k + 1 inside the table, also when upper_bound returns the end, as
    // it does for a curve of zero length.
    const size_t k = std::min(std::max<size_t>(hi, 1), last) - 1;
    const float span = table_[k + 1] - table_[k];
    const float within = span > 0 ? (distance - table_[k]) / span : 0;
    const size_t segment = k / kSamplesPerSegment;
    // For k = 40 and within = 0.5 the segment is 1 and s is (8 + 0.5) / 32, about 0.266.
    const float s = (static_cast<float>(k % kSamplesPerSegment) + within) / kSamplesPerSegment;
    return OnSegment(segment, s);
}

Vec3 Spline::Direction(float u) const {
    if (!valid() || length_ <= 0) return {};
    constexpr float h = 1e-3f;
    // At either end the clamp leaves a one-sided difference: u = 0 compares 0 with 0.001.
    const float a = std::clamp(u - h, 0.0f, 1.0f), b = std::clamp(u + h, 0.0f, 1.0f);
    const Vec3 d = Point(b) - Point(a);
    const float len = d.Length();
    return len > 0 ? d / len : Vec3{};
}

}  // namespace engine
