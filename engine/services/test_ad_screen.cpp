/*
 * Builds and runs the test ads as ordinary scene objects, with all state in one shared State. The
 * objects are made on first need and then switched on and off. Present fills in the full-screen
 * ad, freezes time and audio and calls onPresented; Refresh, run each frame, advances the
 * countdown, gives the reward once and lays out the banner; Close undoes the freeze and calls
 * onClosed. Banner views come in through AddBanner and are held until RemoveBanner or Forget, and
 * LayOutBanner picks which one to draw and how wide it can be.
 */
#include "engine/services/test_ad_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/services/banner_view.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// The look, in UI units and plain colours: a test ad must never pass for part of the game.
constexpr float kBannerMinWidth = 320;
constexpr float kButtonMargin = 12;  // between the strip and a button of the game
constexpr float kCloseSize = 110;
constexpr Color kAdBlue{0.10f, 0.45f, 0.91f, 1};
constexpr Color kBannerBack{1, 1, 1, 0.96f};
constexpr Color kScreenBack{0.13f, 0.13f, 0.14f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.75f, 0.78f, 0.82f, 1};

struct State {
    Ref<GameObject> root;
    Ref<GameObject> banner;
    Ref<Text> bannerLabel;
    Ref<GameObject> full;
    Ref<Text> kindLabel;
    Ref<Text> countdown;
    Ref<GameObject> barBack;
    Ref<Transform> barFill;
    // In the order added, which LayOutBanner relies on to find the newest; the shared pointers
    // keep a view alive even when the game has dropped its own.
    std::vector<std::shared_ptr<BannerView>> banners;
    bool presenting = false;
    TestAdScreen::FullScreen ad;
    // Unscaled time, because the scaled clock stands still while an ad shows.
    double shownAt = 0;
    bool rewarded = false;
    // What the game had before it was held still.
    float timeScale = 1;
    bool audioPaused = false;
    bool bannerDrawn = false;
    float bannerRect[4] = {0, 0, 0, 0};
};

State& S() {
    static State s;
    return s;
}

GameObject* Box(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    Transform* t = go->transform();
    t->MakeRect();
    t->SetAnchors(anchorMin, anchorMax);
    t->SetPivot(pivot);
    t->SetAnchoredPosition(pos);
    t->SetSizeDelta(size);
    return go;
}

Image* Fill(GameObject* go, Color color, bool raycast) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

// Centred on its parent and never a raycast target, so a tap on the X mark goes to the close
// button beneath it.
Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
            bool bold, Color color) {
    GameObject* go = Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

void Build() {
    State& s = S();
    GameObject* root = GameObject::Create("Test Ads");
    root->AddComponent<Canvas>();
    DontDestroyOnLoad(root);
    s.root = root;
    Transform* r = root->transform();

    // The banner: a white strip with a blue frame, anchored to the top centre.
    GameObject* banner = Box("Test Banner", r, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {468, 60});
    Fill(banner, kAdBlue, true);  // takes its taps, so none reaches the game below it
    // Stretched over the banner but 6 units smaller each way, so a 3-unit blue edge shows on every
    // side and follows whatever width LayOutBanner sets.
    GameObject* inner = Box("Banner Face", banner->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-6, -6});
    Fill(inner, kBannerBack, false);
    s.bannerLabel = Label("Banner Label", banner->transform(), {0, 0}, {600, 50}, "Test Ad  \xC2\xB7  banner", 30, true,
                          kAdBlue);
    banner->SetActive(false);
    s.banner = banner;

    // The full-screen ad: dark, over everything, with its close button in the top right corner.
    GameObject* full = Box("Test Fullscreen Ad", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(full, kScreenBack, true);
    Transform* f = full->transform();
    GameObject* badge = Box("Test Ad Badge", f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {420, 150});
    Fill(badge, kAdBlue, false);
    Label("Test Ad Title", badge->transform(), {0, 0}, {400, 130}, "Test Ad", 96, true, kWhite);
    s.kindLabel = Label("Test Ad Kind", f, {0, -20}, {900, 70}, "", 52, true, kWhite);
    Label("Test Ad Note", f, {0, -90}, {900, 50}, "Nothing here leaves the game.", 32, false, kGrey);
    s.countdown = Label("Countdown", f, {0, -175}, {900, 60}, "", 44, true, kWhite);
    GameObject* barBack = Box("Video Bar", f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -240}, {600, 24});
    Fill(barBack, {1, 1, 1, 0.25f}, false);
    // Pinned to the bar's left edge with its pivot there, so it grows rightwards from zero as
    // Refresh sets its width; the height follows the bar.
    GameObject* barFill = Box("Video Bar Fill", barBack->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Fill(barFill, kAdBlue, false);
    s.barBack = barBack;
    s.barFill = barFill->transform();
    GameObject* close =
        Box("Close Ad", f, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {kCloseSize, kCloseSize});
    Fill(close, kWhite, true);
    close->AddComponent<Button>()->onClick.AddListener([] { TestAdScreen::Close(); });
    Label("Close Mark", close->transform(), {0, 2}, {kCloseSize, kCloseSize}, "X", 64, true, kScreenBack);
    full->SetActive(false);
    s.full = full;
}

GameObject* Root() {
    State& s = S();
    if (!s.root) Build();
    return s.root;
}

// The screen bounds of a rect, in pixels from the bottom left.
void ScreenBounds(Transform* t, float& x0, float& y0, float& x1, float& y1) {
    const auto corners = t->GetWorldCorners();
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (const Vec3& c : corners) {
        const Vec2 p = Camera::WorldToScreenPoint(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
}

// The widest strip, centred at the top, up to `wanted` UI units wide, that keeps clear of
// every button of the game reaching into its band; 0 when there is no room.
float FreeWidth(float wanted, float height) {
    // Pixels per UI unit. The search below works in pixels and the result is divided back into UI
    // units.
    const float unit = Screen::canvasScale();
    const float w = float(Screen::width()), h = float(Screen::height());
    const float cx = w / 2;
    // Half the strip's width, as it grows evenly from the centre. With a 1080-pixel screen, unit 2
    // and 320 wanted, half starts at 320; a button whose left edge is at 800 cuts it to 800 - 540
    // - 24 = 236, and the result is 236 units, too narrow for LayOutBanner to draw.
    float half = std::min(wanted * unit, w) / 2;
    const float bandBottom = h - (height + kButtonMargin) * unit;
    bool blocked = false;
    GameObject* own = S().root;
    World::ForEachRoot([&](GameObject* root) {
        if (root == own) return true;
        for (Button* b : root->GetComponentsInChildren<Button>()) {
            if (!b->isActiveAndEnabled() || !b->transform()->isRect()) continue;
            float x0, y0, x1, y1;
            ScreenBounds(b->transform(), x0, y0, x1, y1);
            // Leaves out buttons wholly below the band or off the screen; y grows upwards, so the
            // band runs from bandBottom to h.
            if (y1 <= bandBottom || y0 >= h || x1 <= 0 || x0 >= w) continue;
            const float margin = kButtonMargin * unit;
            if (x1 <= cx) {
                half = std::min(half, cx - x1 - margin);
            } else if (x0 >= cx) {
                half = std::min(half, x0 - cx - margin);
            } else {
                // A button across the centre line leaves no room for any centred strip, so the
                // answer is 0 whatever the other buttons do.
                blocked = true;
            }
        }
        return !blocked;
    });
    if (blocked || half <= 0) return 0;
    return 2 * half / unit;
}

void LayOutBanner() {
    State& s = S();
    // Cleared first, so every early return below leaves BannerRect answering false.
    s.bannerDrawn = false;
    std::shared_ptr<BannerView> shown;
    for (auto it = s.banners.rbegin(); it != s.banners.rend(); ++it)
        if ((*it)->loaded() && (*it)->visible() && !(*it)->destroyed()) {
            shown = *it;
            break;
        }
    if (!shown || s.presenting) {
        if (s.banner) s.banner->SetActive(false);
        return;
    }
    const AdSize size = shown->size();
    const float width = FreeWidth(size.width, size.height);
    if (width < kBannerMinWidth) {
        if (s.banner) s.banner->SetActive(false);
        return;
    }
    Root();
    Transform* t = s.banner->transform();
    const bool top = shown->position() == AdPosition::Top;
    // Anchor and pivot share the same y, 1 at the top or 0 at the bottom, so a zero offset puts
    // the strip flush with that edge.
    t->SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
    t->SetPivot({0.5f, top ? 1.0f : 0.0f});
    t->SetAnchoredPosition({0, 0});
    t->SetSizeDelta({width, size.height});
    s.banner->SetActive(true);
    const Vec2 canvas = Screen::canvasSize();
    s.bannerDrawn = true;
    // On a canvas 1920 wide, a 468-unit strip starts at (1920 - 468) / 2 = 726.
    s.bannerRect[0] = (canvas.x - width) / 2;
    s.bannerRect[1] = top ? canvas.y - size.height : 0;
    s.bannerRect[2] = width;
    s.bannerRect[3] = size.height;
}

void Hold(bool hold) {
    State& s = S();
    // Added on first use, so it runs after the hook that resumes all audio when the app comes
    // back: the game under an ad stays quiet until the ad is closed.
    static const bool kQuietUnderAnAd = (World::AddPauseHook([](bool paused) {
                                             if (!paused && S().presenting) Audio::PauseAll(true);
                                         }),
                                         true);
    (void)kQuietUnderAnAd;
    // The old values are saved before they are overwritten. Calls must alternate: a second hold
    // would save the frozen state as the one to restore, which Present prevents by refusing while
    // an ad shows.
    if (hold) {
        s.timeScale = Time::timeScale();
        s.audioPaused = Audio::paused();
        Time::SetTimeScale(0);
        Audio::PauseAll(true);
    } else {
        Time::SetTimeScale(s.timeScale);
        // Audio stays quiet if it was paused before the ad or the World is paused at closing.
        Audio::PauseAll(s.audioPaused || World::paused());
    }
}

}  // namespace

bool TestAdScreen::Present(FullScreen ad) {
    State& s = S();
    // A refused ad changes nothing and none of its callbacks run.
    if (s.presenting) return false;
    Root();
    s.presenting = true;
    s.ad = std::move(ad);
    s.shownAt = Time::unscaledTimeExact();
    s.rewarded = false;
    s.kindLabel->text = s.ad.label;
    s.countdown->gameObject()->SetActive(s.ad.rewarded);
    s.barBack->SetActive(s.ad.rewarded);
    s.full->SetActive(true);
    Hold(true);
    Log::Info(Str("MobileAds: showing a test ", s.ad.label));
    Refresh();
    // Called last, when the ad is fully set up and the game is held, so the handler sees finished
    // state.
    if (s.ad.onPresented) s.ad.onPresented();
    return true;
}

bool TestAdScreen::presenting() {
    return S().presenting;
}

void TestAdScreen::Close() {
    State& s = S();
    if (!s.presenting) return;
    s.presenting = false;
    if (s.full) s.full->SetActive(false);
    Hold(false);
    // Taken out before the state is cleared and called at the very end, so the handler finds
    // presenting false and can present another ad at once. Closing never calls onReward.
    std::function<void()> closed = std::move(s.ad.onClosed);
    s.ad = {};
    Refresh();
    if (closed) closed();
}

float TestAdScreen::secondsLeft() {
    const State& s = S();
    if (!s.presenting || !s.ad.rewarded) return 0;
    return std::max(0.0f, s.ad.videoSeconds - float(Time::unscaledTimeExact() - s.shownAt));
}

void TestAdScreen::AddBanner(std::shared_ptr<BannerView> view) {
    if (view) S().banners.push_back(std::move(view));
}

void TestAdScreen::RemoveBanner(const BannerView* view) {
    auto& list = S().banners;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& v) { return v.get() == view; }), list.end());
}

int TestAdScreen::bannerCount() {
    return int(S().banners.size());
}

bool TestAdScreen::BannerRect(float& x, float& y, float& width, float& height) {
    const State& s = S();
    if (!s.bannerDrawn || !s.banner || !s.banner->activeInHierarchy()) return false;
    x = s.bannerRect[0];
    y = s.bannerRect[1];
    width = s.bannerRect[2];
    height = s.bannerRect[3];
    return true;
}

void TestAdScreen::Refresh() {
    State& s = S();
    // Nothing was built and nothing is waiting, so a game without ads pays no more than this test.
    if (!s.root && s.banners.empty() && !s.presenting) return;
    if (s.presenting && s.ad.rewarded) {
        const float left = secondsLeft();
        if (left <= 0 && !s.rewarded) {
            // Set before the callback, so a Refresh from inside it cannot grant a second reward.
            s.rewarded = true;
            if (s.ad.onReward) s.ad.onReward();
        }
        // Rounded up, so 1.8 seconds left reads 2 s and the text never shows 0 s before the
        // reward.
        s.countdown->text = s.rewarded ? "Reward earned! Tap X to go back."
                                       : Str("Reward in ", int(std::ceil(left)), " s");
        // With 1.8 of 5 seconds left, done is 0.64 and the bar is 384 of 600 units wide; a zero
        // length counts as finished and avoids the division.
        const float done = s.ad.videoSeconds > 0 ? 1 - left / s.ad.videoSeconds : 1;
        s.barFill->SetSizeDelta({600 * std::clamp(done, 0.0f, 1.0f), 0});
    }
    LayOutBanner();
    GameObject* root = s.root;
    if (!root) return;
    const bool any = s.presenting || (s.banner && s.banner->activeSelf());
    if (root->activeSelf() != any) root->SetActive(any);
    // Over whatever else outlives a scene load (the music, the finished dishes).
    if (any) root->transform()->SetAsLastSibling();
}

void TestAdScreen::Forget() {
    // Releases the banner views and drops a showing ad's callbacks without calling them.
    S() = State{};
}

GameObject* TestAdScreen::root() {
    return S().root;
}

}  // namespace engine
