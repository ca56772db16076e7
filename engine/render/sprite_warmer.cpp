/*
 * Builds a named scene aside, works out how its images and texts would appear on screen, and
 * queues a job for each, so the costly drawing is done before the scene is shown. WarmScene fills
 * the queue in one go: build, lay out, stage, lay out again, collect, discard. An end-of-frame
 * hook then takes jobs from the front under a time budget and hands them to Renderer. The queue is
 * one static deque shared by both sides, and a world reset empties it.
 */
#include "engine/render/sprite_warmer.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_draw_context.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// What a frame may spend on pictures for later.
constexpr double kBudgetSeconds = 0.004;

// A picture at a pixel size, or a text as its component draws it.
struct Job {
    Sprite sprite;
    int width = 0, height = 0;
    std::string text;
    TextStyle style;
    WorldQuad quad{};
};

// Takes down what a text component would draw, drawing nothing.
class TextsContext : public DrawContext {
public:
    explicit TextsContext(std::vector<Job>& out) : out_(out) {}
    void Sprite(const engine::Sprite&, const WorldQuad&, Color, const std::array<float, 4>&) override {}
    void Picture(const Texture&, const WorldQuad&, Color) override {}
    void Text(const std::string& text, const TextStyle& style, const WorldQuad& quad, Color) override {
        Job job;
        job.text = text;
        job.style = style;
        job.quad = quad;
        out_.push_back(std::move(job));
    }
    void PushClip(const WorldQuad&) override {}
    void PopClip() override {}

private:
    std::vector<Job>& out_;
};

std::deque<Job>& Jobs() {
    static std::deque<Job> jobs;
    return jobs;
}

// The hooks go in once for the whole process; a second set would spend the budget twice in a
// frame.
void InstallOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddPhaseHook(FramePhase::EndOfFrame, [] {
        auto& jobs = Jobs();
        const auto start = std::chrono::steady_clock::now();
        while (!jobs.empty() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                                    kBudgetSeconds) {
            // The clock is read before a job and not during it, so one slow picture can run past
            // the budget; the rest wait for the next frame.
            Job job = std::move(jobs.front());
            jobs.pop_front();
            if (job.text.empty())
                Renderer::WarmSprite(job.sprite, job.width, job.height);
            else
                Renderer::WarmText(job.text, job.style, job.quad);
        }
    });
    World::AddResetHook([] { Jobs().clear(); });
}

void Collect(GameObject* go, std::vector<Job>& out) {
    for (Image* image : go->GetComponentsInChildren<Image>(true)) {
        if (image->sprite.empty()) continue;
        const WorldQuad quad = image->DrawQuad();
        PixelQuad p;
        const float h = float(Screen::height());
        for (size_t i = 0; i < 4; ++i) {
            const Vec2 s = Camera::WorldToScreenPoint(quad[i]);
            // Screen points count y from the bottom, pixel rows from the top: with a height of
            // 1080, y 1000 becomes 80.
            p[i] = {s.x, h - s.y};
        }
        const Vec2 size = ScreenDrawContext::DrawnSize(p);
        // Written as a negation so a NaN size is skipped too, along with anything under a pixel.
        if (!(size.x >= 1 && size.y >= 1)) continue;
        Job job;
        job.sprite = image->sprite;
        job.width = int(std::lround(size.x));
        job.height = int(std::lround(size.y));
        out.push_back(std::move(job));
    }
    // Texts too: a new size of the font is opened and its lines laid out the first time.
    TextsContext texts(out);
    // Draw runs against the recording context, so the style and quad queued are the very ones the
    // component passes when drawing.
    for (engine::Text* text : go->GetComponentsInChildren<engine::Text>(true)) text->Draw(texts);
}

}  // namespace

void SpriteWarmer::WarmScene(const std::string& name) {
    if (!Renderer::ready() || !Renderer::drawsEveryFrame()) return;
    const std::string file = SceneManager::FileOf(name);
    if (file.empty()) return;
    InstallOnce();
    auto staging = World::NewStagingScene(name, -1);
    bool built;
    {
        World::BuildInto into(staging.get());
        built = SceneLoader::BuildScene(file, name + ".json");
    }
    if (built) {
        {
            // Laid out first: what is staged is placed by the scene's rects.
            World::BuildInto into(staging.get());
            // The list is complete before Stage runs, since staging may add objects to the tree
            // being walked.
            std::vector<Component*> all;
            for (const auto& root : staging->roots()) {
                for (Canvas* canvas : root->GetComponentsInChildren<Canvas>(true)) canvas->Relayout();
                for (Component* c : root->GetComponentsInChildren<Component>(true)) all.push_back(c);
            }
            for (Component* c : all) c->Stage();
        }
        std::vector<Job> found;
        for (const auto& root : staging->roots()) {
            // Laid out again, as staging may have added things the first pass did not see.
            for (Canvas* canvas : root->GetComponentsInChildren<Canvas>(true)) canvas->Relayout();
            Collect(root.get(), found);
        }
        for (Job& job : found) Jobs().push_back(std::move(job));
    }
    World::DiscardStaging(std::move(staging));
}

size_t SpriteWarmer::pending() {
    return Jobs().size();
}

}  // namespace engine
