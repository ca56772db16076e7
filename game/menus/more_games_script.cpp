/*
 * Turns a button's picture on a timer and slides a panel of games in from below and out again.
 * Start finds the sound object and starts the timer; the click methods play the button sound and
 * then move the panel or open an address. Opening and closing animate the same local y, so both
 * first cancel whatever slide is running. An address comes from the link itself or from a setting,
 * and an empty one opens nothing.
 */
#include "game/menus/more_games_script.h"

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/config.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/sfx.h"

namespace game {

namespace {
constexpr float kIconPeriod = 0.85f;
constexpr float kHiddenY = -950;  // below the screen
constexpr float kSlideTime = 0.5f;

// The address `link` stands for: itself, a setting, or an entry of a list setting
// ("moreGames[1]"); empty, with the reason logged, when there is none.
std::string AddressOf(const std::string& link, const std::string& where) {
    // A link with a scheme is returned before brackets are looked for, so a '[' inside an address
    // is not taken for an index.
    if (link.find("://") != std::string::npos) return link;
    const size_t open = link.find('[');
    if (open == std::string::npos) return engine::Config::Get(link);
    const std::string key = link.substr(0, open);
    // For "moreGames[1]" the size is 12 and open is 9, so one character from position 10 is taken:
    // "1". For a link ending in '[' the length wraps to the largest value and substr yields an
    // empty string, which the check below refuses.
    const std::string digits = link.substr(open + 1, link.size() - open - 2);
    char* end = nullptr;
    const long index = std::strtol(digits.c_str(), &end, 10);
    // strtol stops at the first character that is not part of the number, so "1x" leaves end short
    // of the terminator. It also accepts a minus sign, hence the test for a negative index.
    if (link.back() != ']' || digits.empty() || *end != '\0' || index < 0) {
        engine::Log::Error(
            engine::Str(where, ": GameClicked: \"", link, "\" is neither an address nor a setting"));
        return "";
    }
    const std::vector<std::string> list = engine::Config::GetList(key);
    // The index is not negative here, so the cast keeps its value. With two entries 0 and 1 pass
    // and 2 is refused.
    if (static_cast<size_t>(index) >= list.size()) {
        engine::Log::Error(engine::Str(where, ": GameClicked: \"", link, "\": the setting \"", key, "\" in ",
                                       engine::Config::FilePath(), " has ", list.size(), " entries"));
        return "";
    }
    return list[static_cast<size_t>(index)];
}
}  // namespace

void MoreGamesScript::Describe(engine::TypeInfo<MoreGamesScript>& t) {
    using Self = MoreGamesScript;
    t.Base<engine::Script>();
    t.Field("moreGamesUI", &Self::moreGamesUI);
    t.Field("scroll", &Self::scroll);
    t.Field("moregamesImage", &Self::moregamesImage);
    t.Field("icons", &Self::icons);
    t.Method("ChangeButtonIcon", &Self::ChangeButtonIcon);
    t.Method("MoreGamesClicked", &Self::MoreGamesClicked);
    t.Method("GameClicked", &Self::GameClicked);
    t.Method("CloseClicked", &Self::CloseClicked);
}
ENGINE_REGISTER(MoreGamesScript)

void MoreGamesScript::Start() {
    engine::GameObject* go = engine::GameObject::Find("Sfx");
    sfx = go ? go->GetComponent<Sfx>() : nullptr;
    // The method is named as text, so renaming it means changing this string and the one in
    // Describe together. The first call comes with no delay, the next ones 0.85 apart.
    InvokeRepeating("ChangeButtonIcon", 0, kIconPeriod);
}

void MoreGamesScript::ChangeButtonIcon() {
    if (icons.empty()) return;
    // The index moves on before it is used, so with three icons the pictures run 1, 2, 0. The
    // empty check above also keeps this from dividing by zero.
    iconSprNum = (iconSprNum + 1) % static_cast<int>(icons.size());
    if (moregamesImage) moregamesImage->sprite = icons[static_cast<size_t>(iconSprNum)];
}

void MoreGamesScript::ButtonSound() {
    if (sfx) sfx->PlayButtonSound();
}

void MoreGamesScript::MoreGamesClicked() {
    ButtonSound();
    if (moreGamesUI) {
        // Also stops a closing slide, whose end would hide the panel again.
        engine::Tween::Cancel(moreGamesUI);
        moreGamesUI->SetActive(true);
        // SetFrom puts the panel at -950 first, so it enters from below even when a closing slide
        // was cancelled halfway.
        engine::Tween::MoveLocalY(moreGamesUI, 0, kSlideTime)
            .SetFrom(kHiddenY)
            .SetEase(engine::Ease::OutExpo);
    } else {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": MoreGamesScript.moreGamesUI is not set"));
    }
    const std::string listing = engine::Config::Get("makerStoreListing");
    if (!listing.empty()) engine::Application::OpenURL(listing);
}

void MoreGamesScript::GameClicked(const std::string& link) {
    ButtonSound();
    const std::string address = AddressOf(link, gameObject()->Path());
    if (!address.empty()) engine::Application::OpenURL(address);
}

void MoreGamesScript::CloseClicked() {
    ButtonSound();
    if (!moreGamesUI) {
        engine::Log::Error(engine::Str(gameObject()->Path(), ": MoreGamesScript.moreGamesUI is not set"));
        return;
    }
    engine::Tween::Cancel(moreGamesUI);
    engine::Ref<engine::GameObject> panel = moreGamesUI;
    engine::Ref<engine::Transform> list = scroll;
    const engine::Vec2 back = scrollRectPos;
    // The panel is hidden when the slide ends, so that it can be seen moving out. The callback
    // holds its own references instead of this, and tests both because either object may be gone
    // by then.
    engine::Tween::MoveLocalY(moreGamesUI, kHiddenY, kSlideTime)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([panel, list, back] {
            if (panel) panel->SetActive(false);
            if (list) list->SetAnchoredPosition(back);
        });
}

}  // namespace game
