/*
 * Answers ad loads without a network by queuing events on a clock of unscaled time. Load picks the
 * outcome at once from behaviour(), then Post stores the answer with a due time, and Deliver runs
 * what is due in the input phase of a frame. All of it shares the one State behind S(), which a
 * World reset replaces whole. Settings come in two layers: the config values, read once per reset,
 * and the Set calls laid over them.
 */
#include "engine/services/mobile_ads.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/recent_log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/config.h"
#include "engine/services/test_ad_screen.h"

namespace engine {

namespace {

// An event waiting for its time. `order` breaks ties, so two events due at the same moment run in
// the order they were posted.
struct Pending {
    double due = 0;
    long order = 0;
    std::function<void()> event;
};

struct State {
    std::optional<MobileAds::Behaviour> configured;  // read on first use after a reset
    // Empty means no Set call was made, which differs from a value of false or 0.
    std::optional<bool> fill;
    std::optional<float> loadSeconds;
    std::optional<float> videoSeconds;
    std::vector<std::pair<std::string, bool>> failing;  // Set calls, in order
    RequestConfiguration configuration;
    bool initialized = false;
    // A window session asks for an ad at every turn for hours; checks read the latest.
    RecentLog<MobileAds::Request> requests{256};
    std::vector<Pending> pending;
    long order = 0;
};

State& S() {
    static State s;
    return s;
}

const char* const kFormats[] = {MobileAds::kBanner, MobileAds::kInterstitial, MobileAds::kRewarded,
                                MobileAds::kRewardedInterstitial, MobileAds::kNative};

// A number setting, or `fallback` (with the reason logged) when it is missing or not a number.
float Seconds(const char* key, float fallback) {
    if (!Config::Has(key)) return fallback;
    const std::string text = Config::Get(key);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Empty text needs its own test, as strtof then stops at the terminator just as it does after
    // a full number. "1.5s" fails because `end` stops at the "s", and the negated comparison also
    // refuses NaN.
    if (text.empty() || *end != '\0' || !(v >= 0)) {
        Log::Error(Str(Config::FilePath(), ": setting \"", key, "\" must be a number of seconds, 0 or more, not \"",
                       text, "\"; using ", fallback));
        return fallback;
    }
    return v;
}

MobileAds::Behaviour FromConfig() {
    MobileAds::Behaviour b;
    b.fill = Config::GetFlag("adsFill", b.fill);
    b.loadSeconds = Seconds("adsLoadSeconds", b.loadSeconds);
    b.videoSeconds = Seconds("adsVideoSeconds", b.videoSeconds);
    if (Config::Has("adsFailing")) {
        for (const std::string& f : Config::GetList("adsFailing")) {
            if (MobileAds::IsFormat(f)) {
                b.failing.push_back(f);
            } else {
                Log::Error(Str(Config::FilePath(), ": setting \"adsFailing\" names \"", f,
                               "\", which is no ad format (banner, interstitial, rewarded, rewardedInterstitial, native)"));
            }
        }
    }
    return b;
}

void Deliver() {
    State& s = S();
    const double now = Time::unscaledTimeExact();
    // Events posted while delivering wait for a later frame.
    std::vector<Pending> due;
    // Due events leave the queue before any of them runs, because an event may call Post and grow
    // `pending` meanwhile. One posted with delay 0 during delivery therefore waits for the next
    // call.
    auto split = std::stable_partition(s.pending.begin(), s.pending.end(), [&](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(s.pending.end()));
    s.pending.erase(split, s.pending.end());
    // Due time comes first, then posting order: due 2.0 with order 5 runs before due 2.5 with
    // order 3.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.event();
    TestAdScreen::Refresh();
}

// The comma expression registers both hooks during static initialisation; the value itself is
// unused. A reset drops waiting events without running them.
const bool kHooks = (World::AddPhaseHook(FramePhase::Input, Deliver), World::AddResetHook([] {
                         S() = State{};
                         TestAdScreen::Forget();
                     }),
                     true);

}  // namespace

MobileAds::Behaviour MobileAds::behaviour() {
    State& s = S();
    if (!s.configured) s.configured = FromConfig();
    Behaviour b = *s.configured;
    if (s.fill) b.fill = *s.fill;
    if (s.loadSeconds) b.loadSeconds = *s.loadSeconds;
    if (s.videoSeconds) b.videoSeconds = *s.videoSeconds;
    // Replayed in call order over the config's list, so the last call for a format wins.
    for (const auto& [format, on] : s.failing) {
        auto it = std::find(b.failing.begin(), b.failing.end(), format);
        if (on && it == b.failing.end()) b.failing.push_back(format);
        if (!on && it != b.failing.end()) b.failing.erase(it);
    }
    return b;
}

void MobileAds::SetFill(bool fill) {
    S().fill = fill;
}

void MobileAds::SetLoadSeconds(float seconds) {
    // A negative time becomes 0, which still answers through the queue and not inside the load
    // call.
    S().loadSeconds = std::max(0.0f, seconds);
}

void MobileAds::SetFailing(const std::string& format, bool failing) {
    if (!IsFormat(format)) {
        Log::Error(Str("MobileAds.SetFailing: \"", format, "\" is no ad format"));
        return;
    }
    S().failing.emplace_back(format, failing);
}

void MobileAds::SetVideoSeconds(float seconds) {
    S().videoSeconds = std::max(0.0f, seconds);
}

void MobileAds::UseConfig() {
    // `configured` stays, so the config is not read again until the next reset.
    State& s = S();
    s.fill.reset();
    s.loadSeconds.reset();
    s.videoSeconds.reset();
    s.failing.clear();
}

bool MobileAds::IsFormat(const std::string& format) {
    return std::find(std::begin(kFormats), std::end(kFormats), format) != std::end(kFormats);
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    S().configuration = configuration;
}

const RequestConfiguration& MobileAds::requestConfiguration() {
    return S().configuration;
}

void MobileAds::Initialize(std::function<void()> onComplete) {
    Post([onComplete = std::move(onComplete)] {
        // Set before the callback, which can then already see initialized() as true.
        S().initialized = true;
        if (onComplete) onComplete();
    });
}

bool MobileAds::initialized() {
    return S().initialized;
}

const std::vector<MobileAds::Request>& MobileAds::requests() {
    return S().requests.items();
}

void MobileAds::Load(const std::string& format, const std::string& adUnitId, const AdRequest& request,
                     std::function<bool()> alive, std::function<void(const std::string&)> answer) {
    S().requests.Push({format, adUnitId, request});
    // The outcome is fixed here: a Set call made while the load waits does not change its answer.
    // An empty id outranks a failing format, which outranks no fill.
    const Behaviour b = behaviour();
    std::string error;
    if (adUnitId.empty()) {
        error = "Invalid request: the ad unit id is empty.";
    } else if (std::find(b.failing.begin(), b.failing.end(), format) != b.failing.end()) {
        error = "Internal error: the test ad failed to load.";
    } else if (!b.fill) {
        error = "No fill.";
    }
    Post(
        [alive = std::move(alive), answer = std::move(answer), error] {
            // Asked when the answer is due, not when the load began; with no `alive` given, the
            // answer is delivered regardless.
            if (alive && !alive()) return;
            answer(error);
        },
        b.loadSeconds);
}

void MobileAds::Post(std::function<void()> event, float delay) {
    State& s = S();
    s.pending.push_back({Time::unscaledTimeExact() + std::max(0.0f, delay), ++s.order, std::move(event)});
}

size_t MobileAds::pendingEvents() {
    // Events that Deliver has already taken out for the current frame are not counted.
    return S().pending.size();
}

}  // namespace engine
