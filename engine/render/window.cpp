/*
 * Owns the one SDL window and turns its events into pointer, size and pause calls for the rest of
 * the engine. Open starts video, makes the window and then its renderer, undoing the earlier steps
 * if one fails; Close takes them down in the reverse order. Between the two, PumpEvents empties
 * SDL's queue and reports whether the window should stay open. Positions are passed on in drawable
 * pixels with y counted from the bottom.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/locale.h"
#include "engine/platform/pointer.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

struct State {
    SDL_Window* window = nullptr;
    bool mouseDown = false;
    bool paused = false;
};

State& S() {
    static State s;
    return s;
}

// Drawable pixels; on a high-density display more than the window's points.
void DrawableSize(int& w, int& h) {
    w = h = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(S().window)) SDL_GetRendererOutputSize(r, &w, &h);
    // Without a renderer, or when it gives no size, the window's points stand in for pixels.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(S().window, &w, &h);
}

Vec2 FromWindowPoint(int x, int y) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    DrawableSize(pw, ph);
    SDL_GetWindowSize(S().window, &ww, &wh);
    const float sx = ww > 0 ? float(pw) / ww : 1, sy = wh > 0 ? float(ph) / wh : 1;
    // The half aims at the middle of the point. In an 800 by 600 window with 1600 by 1200 pixels,
    // (100, 50) becomes x 100.5 * 2 = 201 and y 1200 - 50.5 * 2 = 1099.
    return {(x + 0.5f) * sx, ph - (y + 0.5f) * sy};
}

Vec2 FromFinger(float x, float y) {
    int pw = 0, ph = 0;
    DrawableSize(pw, ph);
    // SDL gives touches as fractions of the window from its top left, so (0.25, 0.25) on 1600 by
    // 1200 is (400, 900).
    return {x * pw, (1 - y) * ph};
}

void SetPaused(bool paused) {
    // Minimising a window can bring both a minimised and a focus-lost event; the world hears only
    // of a real change.
    if (S().paused == paused) return;
    S().paused = paused;
    World::SetPaused(paused);
}

// The first of the user's preferred locales as "language_COUNTRY"; empty when SDL knows none.
std::string PreferredLocale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string name;
    if (locales[0].language) {
        name = locales[0].language;
        if (locales[0].country) name += std::string("_") + locales[0].country;
    }
    // The name was copied out above, as the strings go with the list.
    SDL_free(locales);
    return name;
}

void FollowSize() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    Screen::SetSize(w, h);
}

}  // namespace

bool Window::Open(const Options& options, std::string& why) {
    // Opening an open window succeeds and ignores the new options.
    if (S().window) return true;
    // Touch is read as touch; SDL's mouse copies of it would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = Str("no display: ", SDL_GetError());
        return false;
    }
    // SDL falls back to drivers that show nothing; only a driver asked for by name may be one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset, a fallback to "dummy" is refused; with it set to "dummy", the
    // same driver is accepted.
    if ((chosen == "offscreen" || chosen == "dummy" || chosen == "evdev") && !(asked && chosen == asked)) {
        why = Str("no display (SDL found only its \"", chosen, "\" video driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!w) {
        why = Str("no window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Set ahead of the renderer and taken back if that fails, so isOpen does not report a window
    // that was destroyed.
    S().window = w;
    if (!Renderer::InitForWindow(w, why)) {
        SDL_DestroyWindow(w);
        S().window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Comes after the renderer, whose output size is the one wanted; before it, only the window's
    // points could be read.
    FollowSize();
    Locale::SetSystemSource(PreferredLocale);
    return true;
}

bool Window::PumpEvents() {
    if (!S().window) return false;
    bool open = true;
    SDL_Event e;
    // The loop goes on after a quit or close event, so what is queued behind it is still handled
    // in this call.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button acts as a pointer, and mouse events that SDL made from
                // touches are passed over.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                S().mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
                Pointer::Push({S().mouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                               FromWindowPoint(e.button.x, e.button.y), 0});
                break;
            case SDL_MOUSEMOTION:
                // A finger of the mouse exists only while the button is held.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !S().mouseDown) break;
                Pointer::Push({PointerEvent::Kind::Move, FromWindowPoint(e.motion.x, e.motion.y), 0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                           : PointerEvent::Kind::Move;
                // Touch ids may start at 0, which is the mouse's.
                Pointer::Push({kind, FromFinger(e.tfinger.x, e.tfinger.y), long(e.tfinger.fingerId) + 1});
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // The screen size is updated before the redraw is asked for, so the next
                        // frame is laid out for the new size.
                        FollowSize();
                        Renderer::Invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        Renderer::Invalidate();  // what it showed may be gone
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::Present() {
    Renderer::Present();
}

void Window::Close() {
    if (!S().window) return;
    // The renderer is attached to the window, so it is shut down while the window still exists.
    Renderer::Shutdown();
    SDL_DestroyWindow(S().window);
    // The held button is forgotten along with the window, so a later Open does not begin in the
    // middle of a drag.
    S() = {};
    Locale::SetSystemSource(nullptr);
    // SDL counts starts per subsystem, and this pairs with the one in Open.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::isOpen() {
    return S().window != nullptr;
}

}  // namespace engine
