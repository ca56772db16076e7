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

namespace engine {

namespace {

// What a frame may spend on pictures for later.
constexpr double kBudgetSeconds = 0.004;

struct Job {
    Sprite sprite;
    int width, height;
};

std::deque<Job>& Jobs() {
    static std::deque<Job> jobs;
    return jobs;
}

void InstallOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddPhaseHook(FramePhase::EndOfFrame, [] {
        auto& jobs = Jobs();
        const auto start = std::chrono::steady_clock::now();
        while (!jobs.empty() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                                    kBudgetSeconds) {
            Job job = std::move(jobs.front());
            jobs.pop_front();
            Renderer::WarmSprite(job.sprite, job.width, job.height);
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
            p[i] = {s.x, h - s.y};
        }
        const Vec2 size = ScreenDrawContext::DrawnSize(p);
        if (!(size.x >= 1 && size.y >= 1)) continue;
        out.push_back({image->sprite, int(std::lround(size.x)), int(std::lround(size.y))});
    }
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
        std::vector<Job> found;
        for (const auto& root : staging->roots()) {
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
