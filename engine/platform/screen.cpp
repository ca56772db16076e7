/*
 * Holds the screen's size, dpi and resize listeners in one shared state, and derives the canvas
 * scale and the camera's conversions from the size on each call, so they follow a resize at once.
 * World x and y are zero at the centre of the screen.
 */
#include "engine/platform/screen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/transform.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 160;
    int nextListener = 1;
    std::map<int, std::function<void()>> listeners;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == S().width && height == S().height) return;
    S().width = width;
    S().height = height;
    // Because this is a copy, a listener removed during the round still gets its call, and one
    // added during it waits for the next change.
    auto listeners = S().listeners;  // a listener may remove itself
    for (auto& [id, l] : listeners) l();
}

void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}

// Ids count up and are not reused, so a stale id cannot remove a later listener; the map's order
// makes listeners run oldest first.
int Screen::AddResizeListener(std::function<void()> listener) {
    int id = S().nextListener++;
    S().listeners[id] = std::move(listener);
    return id;
}

void Screen::RemoveResizeListener(int id) {
    S().listeners.erase(id);
}

float Screen::canvasScale() {
    // The smaller of the two fits, so both reference sides fit on the screen.
    return std::min(static_cast<float>(S().width) / kReferenceWidth, static_cast<float>(S().height) / kReferenceHeight);
}

// One side comes out at its reference length and the other at least at its own, since the scale is
// the smaller fit.
Vec2 Screen::canvasSize() {
    const float s = canvasScale();
    return {static_cast<float>(S().width) / s, static_cast<float>(S().height) / s};
}

bool Screen::Contains(Vec2 pixel) {
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x <= static_cast<float>(S().width) &&
           pixel.y <= static_cast<float>(S().height);
}

float Camera::pixelsPerWorldUnit() {
    return Screen::canvasScale() * kUiUnitsPerWorldUnit;
}

float Camera::halfHeight() {
    return static_cast<float>(Screen::height()) / 2 / pixelsPerWorldUnit();
}

float Camera::halfWidth() {
    return static_cast<float>(Screen::width()) / 2 / pixelsPerWorldUnit();
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float z) {
    const float ppu = pixelsPerWorldUnit();
    return {(screen.x - Screen::width() / 2.0f) / ppu, (screen.y - Screen::height() / 2.0f) / ppu, z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) {
    const float ppu = pixelsPerWorldUnit();
    return {world.x * ppu + Screen::width() / 2.0f, world.y * ppu + Screen::height() / 2.0f};
}

bool Camera::ScreenPointToWorldPointInRectangle(const Transform* rect, Vec2 screen, Vec3& world) {
    // The view ray runs along +z: intersect it with the rect's plane.
    Vec3 origin = ScreenToWorldPoint(screen, kZ);
    Vec3 normal = rect->TransformDirection({0, 0, 1});
    // Seen edge-on, the plane has no single hit point and the division below would blow up;
    // `world` stays unset.
    if (std::fabs(normal.z) < 1e-6f) return false;
    Vec3 onPlane = rect->position();
    // With normal (0, 0, 1) this reduces to onPlane.z - origin.z, so the hit lands at the rect's
    // own z.
    float t = ((onPlane.x - origin.x) * normal.x + (onPlane.y - origin.y) * normal.y +
               (onPlane.z - origin.z) * normal.z) /
              normal.z;
    world = {origin.x, origin.y, origin.z + t};
    return true;
}

}  // namespace engine
