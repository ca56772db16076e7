#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Help;
class Item;
class SettingsButton;
class Sfx;

// The stirring controller: it sits inactive on the station's `mixingScriptObject` until the
// spoon hand-off switches it on and points the tool's messages at it. While the tool is in the
// vessel and moving, the mixture changes its picture (or fades in) and the bar fills; when the
// mixture is done the tool goes, particles burst and the station moves on, once.
// The defaults are this component's own; the other stirrers are rows of values (ValuesOf).
class MixingScene : public engine::Script {
    ENGINE_COMPONENT(MixingScene)

public:
    static constexpr float kPictureTime = 1.5f;
    static constexpr float kFirstCount = 0.65f;
    // How far the bar's filler starts left of full.
    static constexpr float kBarLength = 411;
    static constexpr engine::Vec3 kStirHintFrom{-168, -325, 0};
    static constexpr engine::Vec3 kStirHintTo{106, -325, 0};

    enum class Progress {
        Pictures,  // one picture after another from resourcePath
        FadeIn,    // the mixture's alpha rises
    };
    enum class ToolAway {
        Put,     // not draggable, idle animation off, back home, hidden
        Hidden,  // only hidden
        Stays,
    };
    // A tool named `tool` going into (or out of) an object named `vessel`; an empty vessel is any.
    struct Pair {
        std::string tool;
        std::string vessel;
    };
    struct StirValues {
        std::vector<Pair> enters{{"Spatula", "Bowl"}, {"Spoon", "Pan"}, {"Spoon", "Bowl"}};
        std::vector<Pair> leaves{{"Spatula", "Bowl"}, {"Spoon", ""}};
        Progress progress = Progress::Pictures;
        float offset = 0.175f;  // alpha a second of stirring, for FadeIn
        bool needsCanMix = false;
        // No tool: the scene calls StartMarinating, StopMarinating and Marinate.
        bool toolless = false;
        // The back-and-forth stirring hint, in the hand's parent.
        engine::Vec3 stirHintFrom = kStirHintFrom;
        engine::Vec3 stirHintTo = kStirHintTo;
        // Empty: any pick shows the stirring hint until the first entry; else every pick of the
        // item so named does.
        std::string stirHintOnPickOf;
        // On the first entry the vessel becomes the tool's home (its rest, parent and pictures).
        bool vesselBecomesHome = true;
        // When done.
        bool hideBar = true;
        ToolAway toolAway = ToolAway::Put;
        bool stopAllSounds = true;  // else only the stirring loop
        bool particles = true;
        bool restartParticles = false;
        bool voiceOver = true;
        float doneMixingDelay = 2.5f;
        // The next scene by the stored "Scene" string (dumplings or rolls), else `nextScene`.
        bool byStoredScene = true;
        // When set, DoneMixing gives control back instead: `sceneManager` is switched on again
        // and gets this message.
        std::string handBack;
    };
    enum class Stirrer { Mixing, Marinate, ChickenMarinate, Slurry };
    static StirValues ValuesOf(Stirrer stirrer);

    // Set in the scene.
    engine::Ref<engine::Transform> bowl;
    int mixtureFrames = 2;
    std::string resourcePath;
    std::string nextScene;
    engine::Ref<engine::Image> mixture;
    engine::Ref<engine::Transform> spatulla;
    engine::Ref<engine::Image> spatullaImage;
    engine::Sprite spatullaOutOfBowl;
    engine::Sprite spatullaInBowl;
    engine::Vec3 spatullaPosInBowl;
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::Transform> progressBarFiller;
    engine::Ref<engine::Transform> progressBarFillerItem;
    engine::Ref<engine::GameObject> finalParticles;
    // The station controller's object that a stirrer with handBack returns to.
    engine::Ref<engine::GameObject> sceneManager;
    engine::Ref<Help> help;  // required, as is settingsButton
    engine::Ref<Sfx> sfx;
    engine::Ref<SettingsButton> settingsButton;
    engine::AudioClip itemPickSound;
    engine::AudioClip itemDropSound;
    engine::AudioClip mixingSound;

    MixingScene() = default;
    // A stirrer that needs canMix waits for its station to set it (when its spoon has come).
    explicit MixingScene(StirValues values) : stirValues(std::move(values)), canMix(!stirValues.needsCanMix) {}

    void Start() override;
    // Stirring is counted on the frames the held tool moves in the vessel.
    void Update() override;

    virtual void SetSelectedItem(Item* item);
    virtual void ItemReleased(Item* item);
    virtual void ItemOnTriggerEnter(engine::GameObject* interactWith);
    virtual void ItemOnTriggerExit(engine::GameObject* interactWith);

    // The stirring tick: one frame of stirring, counted while the tool is in the vessel.
    void IsMixing();
    // The toolless stirrer's: the loop on (again), the bar shown; the loop off; a tick that
    // always counts.
    void StartMarinating();
    void StopMarinating();
    void Marinate();
    virtual void DoneMixing();

    bool inVessel() const { return isSpatullaInBowl; }
    bool everInVessel() const { return gotInBowl; }
    bool done() const { return isDone; }
    int picture() const { return mixtureFrameNum; }
    engine::AudioSource* loop() const;

protected:
    void ShowStirHint();
    void Tick();
    // Moves the filler and its marker right together, never past full.
    void MoveBar(float by);
    void ChangePicture();
    void Done();
    void StopLoop();
    bool Matches(const std::vector<Pair>& pairs, engine::GameObject* vessel) const;
    Item* Tool() const;

    StirValues stirValues;

    engine::Ref<Item> selectedItem;
    bool gotInBowl = false;
    bool isSpatullaInBowl = false;
    float frameCount = kFirstCount;
    int mixtureFrameNum = 1;
    engine::Ref<engine::AudioSource> mixingAudio;
    float progressOffset = 0;
    bool canMix = true;  // read only by a stirrer that needsCanMix
    // The done branch runs once, whatever calls the tick afterwards.
    bool isDone = false;

private:
    engine::Vec3 lastToolAt_;
};

}  // namespace game
