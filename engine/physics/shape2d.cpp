/*
 * Builds quads and circles with their bounds and answers whether two of them overlap or one
 * contains a point. Overlaps rejects by bounds first, then picks the exact test for the two kinds.
 * The exact tests use strict comparisons, so that mere contact does not count.
 */
#include "engine/physics/shape2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Reads the corners only, so it is for quads; the range lo to hi is the quad's shadow on the axis.
void Project(const Shape2D& s, Vec2 axis, float& lo, float& hi) {
    lo = std::numeric_limits<float>::max();
    hi = std::numeric_limits<float>::lowest();
    for (Vec2 c : s.corners) {
        const float d = Dot(c, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Separating axes: the edge normals of both quads. An edge collapsed to a point (a box of
// zero width, or one seen edge-on) gives no axis.
bool QuadsOverlap(const Shape2D& a, const Shape2D& b) {
    for (const Shape2D* s : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 edge = s->corners[(i + 1) % 4] - s->corners[i];
            const float len = edge.Length();
            if (len < 1e-9f) continue;
            const Vec2 axis{-edge.y / len, edge.x / len};
            float alo, ahi, blo, bhi;
            Project(a, axis, alo, ahi);
            Project(b, axis, blo, bhi);
            // One axis with a gap, or with ranges that just meet, is enough to part the quads:
            // ranges 0 to 1 and 1 to 2 do not overlap.
            if (ahi <= blo || bhi <= alo) return false;
        }
    }
    return true;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Dot(ab, ab);
    // Clamping keeps the nearest point on the segment. From (0,0) to (4,0) with p at (6,0), t is
    // 24 / 16 = 1.5, cut to 1, and the distance is 2. A segment of no length uses its start point.
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

bool QuadContains(const Shape2D& q, Vec2 p) {
    // Inside when p is on the same side of every edge, whichever way the quad winds.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
        if (a == b) continue;
        const float c = Cross(b - a, p - a);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
        // Zero also comes up on the line beyond an edge's ends, which lies outside a convex quad,
        // so false holds there too.
        if (c == 0) return false;  // on an edge: touching only
    }
    return !(pos && neg);
}

bool CircleQuadOverlap(const Shape2D& circle, const Shape2D& quad) {
    // A small circle well inside the quad comes near no edge, so the edge loop alone would miss
    // it.
    if (QuadContains(quad, circle.center)) return true;
    for (int i = 0; i < 4; ++i)
        if (DistanceToSegment(circle.center, quad.corners[i], quad.corners[(i + 1) % 4]) < circle.radius)
            return true;
    return false;
}

}  // namespace

Shape2D Shape2D::Quad(const std::array<Vec2, 4>& corners) {
    Shape2D s;
    s.kind = Kind::Quad;
    s.corners = corners;
    s.min = s.max = corners[0];
    for (Vec2 c : corners) {
        s.min = {std::min(s.min.x, c.x), std::min(s.min.y, c.y)};
        s.max = {std::max(s.max.x, c.x), std::max(s.max.y, c.y)};
    }
    return s;
}

Shape2D Shape2D::Circle(Vec2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    // A negative radius would swap min and max and break the bounds test.
    s.radius = std::fabs(radius);
    s.min = center - Vec2{s.radius, s.radius};
    s.max = center + Vec2{s.radius, s.radius};
    return s;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    // Bounds that only meet go on to the exact test.
    if (max.x < o.min.x || o.max.x < min.x || max.y < o.min.y || o.max.y < min.y) return false;
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        const Vec2 d = center - o.center;
        const float r = radius + o.radius;
        // Squared lengths give the same answer without a square root.
        return Dot(d, d) < r * r;
    }
    if (kind == Kind::Circle) return CircleQuadOverlap(*this, o);
    if (o.kind == Kind::Circle) return CircleQuadOverlap(o, *this);
    return QuadsOverlap(*this, o);
}

bool Shape2D::Contains(Vec2 p) const {
    if (kind == Kind::Circle) {
        const Vec2 d = p - center;
        return Dot(d, d) < radius * radius;
    }
    return QuadContains(*this, p);
}

}  // namespace engine
