// Every text of every language inside the box it is shown in, at the shapes the game runs at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/core/transform.h"
#include "engine/render/screen_draw_context.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/text.h"
#include "game/frame/language.h"
#include "game/frame/localized_text.h"
#include "game/frame/parental_gate.h"
#include "game/frame/stored_keys.h"
#include "tests/support/harness.h"

using engine::ScreenDrawContext;
using game::Language;

namespace {

struct Shape {
    int width, height;
};

// Where the words stand: scenes, and a template shown over one of them.
struct Place {
    const char* scene;
    const char* overTemplate;  // empty: the scene alone
};

// From wide to narrow: 16:9, about 2.17:1 and 4:3. A box that follows the screen's shape can be
// roomy in one and tight in another.
constexpr Shape kShapes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};
constexpr Place kPlaces[] = {
    {"MainMenuScene", ""},
    {"Selection Scene", ""},
    {"LoadingScene", ""},
    {"Dumpling Eating Scene", ""},
    {"Selection Scene", "Prefabs/Parental Gate"},
};

// Returns an empty string when the words fit, otherwise a message with the size needed and the
// box's path. The words are passed in and not read from the box, so a text can be measured without
// being shown; the box's corners must already be laid out for the current screen.
std::string Fits(const engine::Text& box, const std::string& words) {
    const auto fitted =
        ScreenDrawContext::Fit(words, box.style(), ScreenDrawContext::ToPixels(box.transform()->GetWorldCorners()));
    if (fitted.fits) return {};
    return engine::Str("\"", words, "\" needs ", fitted.width, "x", fitted.height, " at ", fitted.pixelSize,
                       " px in ", box.gameObject()->Path());
}

// Gathers the objects of the active scene and of the survivors, either of which may be null, into
// a list first, so the caller can work through it without a visit in progress.
std::vector<engine::GameObject*> All() {
    std::vector<engine::GameObject*> out;
    for (engine::Scene* scene : {engine::World::activeScene(), engine::World::survivors()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots())
            root->Visit(true, [&](const engine::GameObject* go) {
                // The visit hands out const objects, while the caller needs plain pointers to get
                // at their components.
                out.push_back(const_cast<engine::GameObject*>(go));
                return true;
            });
    }
    return out;
}

TEST(TextFit, EveryTextOfEveryLanguageStaysInsideItsBox) {
    int boxes = 0;
    for (const Shape shape : kShapes) {
        engine::DriveOptions options;
        options.width = shape.width;
        options.height = shape.height;
        support::Harness h(options);
        // Accepted: the privacy notice is measured all the same, without holding time still.
        game::StoredKeys::ppAccepted.Write(1);
        for (const Place& place : kPlaces) {
            ASSERT_TRUE(h.LoadScene(place.scene));
            game::ParentalGate* gate = nullptr;
            if (*place.overTemplate) {
                auto* canvas = h.Find("Canvas");
                ASSERT_NE(canvas, nullptr);
                // Placed under the scene's canvas, so that its boxes get their size from the same
                // screen as the scene's own.
                auto* over = engine::Instantiate(engine::Resources::Prefab(place.overTemplate), canvas->transform());
                ASSERT_NE(over, nullptr) << place.overTemplate;
                gate = over->GetComponent<game::ParentalGate>();
            }
            // One frame after loading, so the layout has settled before any corners are measured.
            h.Frame();
            for (const std::string& code : Language::Codes()) {
                Language::Set(code);
                for (engine::GameObject* go : All()) {
                    auto* box = go->GetComponent<engine::Text>();
                    if (!box) continue;
                    const std::string where =
                        engine::Str(code, " at ", shape.width, "x", shape.height, " in ", place.scene, ": ");
                    if (auto* words = go->GetComponent<game::LocalizedText>()) {
                        ++boxes;
                        // Measures the text stored under the key in the current language, whatever
                        // the box shows at this moment. Boxes without a LocalizedText are passed
                        // over.
                        const std::string fault = Fits(*box, Language::Text(words->key));
                        EXPECT_TRUE(fault.empty()) << where << words->key << ": " << fault;
                    }
                }
                // The question is put together from several texts, so looking up a single key
                // would not measure it as it is shown.
                if (gate && gate->question) {
                    // Every question it can ask: the factors run from 3 and 4 to 9.
                    for (int a = 3; a <= 9; ++a)
                        for (int b = 4; b <= 9; ++b) {
                            const std::string q =
                                Language::Fill(Language::Text("gate.question"),
                                               {{"a", Language::Text(engine::Str("gate.number.", a))},
                                                {"b", Language::Text(engine::Str("gate.number.", b))}});
                            const std::string fault = Fits(*gate->question, q);
                            EXPECT_TRUE(fault.empty()) << code << " at " << shape.width << "x" << shape.height
                                                       << ": gate.question: " << fault;
                        }
                }
            }
        }
        // The language is static and would otherwise stay at the last code for the next shape and
        // for later tests.
        Language::Set("en");
    }
    // With no boxes found the loops would pass without checking anything. The count runs over all
    // shapes, places and languages together.
    EXPECT_GT(boxes, 100) << "the texts are no longer found where this test looks";
}

}  // namespace
