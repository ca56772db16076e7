/*
 * Tests the cache that keeps rasterised SVG pictures on disk between runs. Most tests go through
 * Keep, which rasterises a file, stores the picture, flushes and returns the key; they then load
 * by that key, damage the entry's file or look at the folder. The cache's folder, its limit and
 * the write fault hook are shared by the whole process, so the fixtures put back what their tests
 * change. The last fixture draws whole frames through the renderer instead and compares them with
 * the cache off, being filled and already full.
 */
#include "engine/render/raster_disk_cache.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/renderer.h"
#include "engine/render/svg_raster.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::RasterDiskCache;
using engine::SvgRaster;
using namespace render_test;

// Opaque stripes and a disc, and a see-through badge: no dashed strokes, which SDL_image
// draws from memory it never set, so only they can differ from one rasterisation to the next.
constexpr const char* kBackdrop =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="-100 -50 800 600">)"
    R"(<rect x="-100" y="-50" width="800" height="600" fill="#FFF4DC"/>)"
    R"(<rect x="-100" y="101" width="800" height="37" fill="#3B6FE8"/>)"
    R"(<circle cx="300" cy="250" r="180" fill="#7BC96F"/></svg>)";
constexpr const char* kBadge =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)"
    R"(<ellipse cx="30" cy="20" rx="28" ry="17" fill="#E8553B" fill-opacity="0.8"/></svg>)";

// Copies the w * 4 bytes of pixels in each row and leaves out any padding that pitch adds, so
// surfaces with different pitches still compare equal. It expects four bytes a pixel: a 120 x 80
// picture gives 38,400 bytes.
std::vector<uint8_t> Bytes(const SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        out.insert(out.end(), row, row + size_t(s->w) * 4);
    }
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test keeps its pictures in a folder of its own, and puts the process's cache back after.
class RasterDiskCacheTest : public testing::Test {
protected:
    // Only the path is set here and the folder is not made, which lets a test check that it never
    // appears.
    void SetUp() override {
        saved_ = RasterDiskCache::folder();
        RasterDiskCache::SetFolder((dir.path / "cache").string());
    }
    // Runs after a failed assertion too, so a hook or a small limit cannot leak into the next
    // test. The cache is pointed elsewhere before dir, a member, is destroyed and its folder
    // removed.
    void TearDown() override {
        engine::SetWriteFaultHook({});
        RasterDiskCache::SetLimit(RasterDiskCache::kDefaultLimit);
        RasterDiskCache::SetFolder(saved_);
    }
    std::string Svg(const std::string& name, const std::string& text) {
        const std::string path = (dir.path / name).string();
        WriteFile(path, text);
        return path;
    }
    // The file rasterised now at w x h (from rw x rh), kept under its key and written.
    RasterDiskCache::Key Keep(const std::string& file, int rw, int rh, int w, int h,
                              std::vector<uint8_t>* made = nullptr) {
        SvgRaster raster(file, rw, rh);
        // The key takes in the SVG's own bytes, the size rasterised at and the size handed out,
        // but not the file's name.
        const auto key = RasterDiskCache::KeyOf(raster.bytes(), rw, rh, w, h);
        raster.MakeAll(2);
        SDL_Surface* s = raster.Take(w, h);
        EXPECT_NE(s, nullptr);
        // EXPECT_NE does not stop the function, so this return keeps a null surface away from the
        // lines below. The caller still gets a key, with nothing stored under it.
        if (!s) return key;
        // The copy has to be taken before the surface is freed below.
        if (made) *made = Bytes(s);
        RasterDiskCache::Store(key, s, false);
        SDL_FreeSurface(s);
        // Callers read, overwrite or measure the entry's file as soon as this returns, so the
        // flush has to come first.
        RasterDiskCache::Flush();
        return key;
    }
    // Adds up everything directly in the folder, temporary files included. The iterator throws if
    // the folder does not exist, so something must have been written or the folder made
    // beforehand.
    uint64_t FolderBytes() {
        uint64_t total = 0;
        for (const auto& e : fs::directory_iterator(dir.path / "cache")) total += e.file_size();
        return total;
    }

    TempDir dir;

private:
    std::string saved_;
};

TEST_F(RasterDiskCacheTest, PicturesFromTheDiskAreTheBytesRasterisedNow) {
    struct Case {
        const char* name;
        const char* svg;
        int rw, rh, w, h;
    };
    // In the second case the picture is rasterised at 640 x 480 but taken at 600 x 480, so the
    // bytes kept are those after the change of shape.
    const Case cases[] = {
        {"in bands", kBackdrop, 800, 600, 800, 600},
        {"brought to another shape", kBackdrop, 640, 480, 600, 480},
        {"see-through", kBadge, 120, 80, 120, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Svg(std::string(c.name) + ".svg", c.svg);
        std::vector<uint8_t> first;
        const auto key = Keep(file, c.rw, c.rh, c.w, c.h, &first);
        const RasterDiskCache::Picture kept = RasterDiskCache::Load(key);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept.surface()->w, c.w);
        EXPECT_EQ(kept.surface()->h, c.h);
        // Against a rasterisation made after it, as a run without the cache would make it.
        SvgRaster again(file, c.rw, c.rh);
        again.MakeAll(2);
        SDL_Surface* fresh = again.Take(c.w, c.h);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(kept.surface()->format->format, fresh->format->format);
        // Comparing inside EXPECT_TRUE makes a failure show this message rather than elements of a
        // vector that holds 1,920,000 bytes for the 800 x 600 case.
        EXPECT_TRUE(Bytes(kept.surface()) == Bytes(fresh)) << "the kept picture differs from one made now";
        // Shows that rasterising twice gives the same bytes. Without it, a mismatch above could
        // come from the rasteriser and not from the disk.
        EXPECT_TRUE(first == Bytes(fresh));
        SDL_FreeSurface(fresh);
    }
    EXPECT_EQ(RasterDiskCache::counts().rejected, 0);
}

TEST_F(RasterDiskCacheTest, WhatChangesThePixelsChangesTheKey) {
    const std::string svg = kBadge;
    const auto base = RasterDiskCache::KeyOf(svg, 120, 80, 120, 80);
    // The same input must give the same key again, or a later run could not find what an earlier
    // one kept.
    EXPECT_EQ(RasterDiskCache::KeyOf(svg, 120, 80, 120, 80), base);
    std::string edited = svg;
    // Turns E8553B into F8553B. The length stays the same, so a key made from the size of the text
    // alone would not notice.
    edited[edited.find("E8553B")] = 'F';  // one colour, same length
    // Each entry differs from base in exactly one input: the text, then the two rasterised sizes,
    // then the two final ones.
    const RasterDiskCache::Key others[] = {
        RasterDiskCache::KeyOf(edited, 120, 80, 120, 80), RasterDiskCache::KeyOf(svg, 121, 80, 120, 80),
        RasterDiskCache::KeyOf(svg, 120, 81, 120, 80),    RasterDiskCache::KeyOf(svg, 120, 80, 119, 80),
        RasterDiskCache::KeyOf(svg, 120, 80, 120, 79),
    };
    for (const auto& other : others) {
        EXPECT_FALSE(other == base);
        // Two keys that shared a path would overwrite each other's entry, so the paths must differ
        // as well as the keys.
        EXPECT_NE(RasterDiskCache::PathOf(other), RasterDiskCache::PathOf(base));
    }
}

// A picture on disk is used only when it is whole and was made for the key: anything else is
// removed and made again.
TEST_F(RasterDiskCacheTest, ADamagedOrStrangeEntryIsMadeAgainNeverTrusted) {
    const std::string file = Svg("badge.svg", kBadge);
    const std::string other = Svg("other.svg", kBackdrop);
    struct Case {
        const char* what;
        std::function<std::string(const std::string& bytes, const std::string& otherEntry)> damage;
    };
    // The damage below is aimed by byte offset: pixels are taken to start at 104 and the width to
    // lie at 48 + 8 = 56. If the entry's layout changes, these offsets must change with it. The
    // XORs alter the byte whatever it held, so those cases cannot turn out to be no damage at all.
    const size_t header = 104;
    const Case cases[] = {
        {"a pixel changed", [&](std::string b, const std::string&) { return b[header + 500] ^= 0x10, b; }},
        {"the width changed", [](std::string b, const std::string&) { return b[48 + 8] ^= 1, b; }},
        {"the magic changed", [](std::string b, const std::string&) { return b[0] = 'X', b; }},
        {"cut short", [](std::string b, const std::string&) { return b.substr(0, b.size() / 2); }},
        {"only part of the header", [](std::string b, const std::string&) { return b.substr(0, 10); }},
        {"empty", [](std::string, const std::string&) { return std::string(); }},
        {"longer than it says", [](std::string b, const std::string&) { return b + "tail"; }},
        {"another picture's entry", [](std::string, const std::string& o) { return o; }},
    };
    // Kept once for all cases. Its entry is whole and readable, so it can be turned down only for
    // not matching the key asked for.
    const auto otherKey = Keep(other, 200, 150, 200, 150);
    const std::string otherEntry = ReadFile(RasterDiskCache::PathOf(otherKey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto key = Keep(file, 120, 80, 120, 80);
        const fs::path path = RasterDiskCache::PathOf(key);
        // The damaged bytes are worked out before WriteFile opens and truncates the path, so
        // ReadFile still sees the whole entry.
        WriteFile(path, c.damage(ReadFile(path), otherEntry));
        // Taken after Keep, so just the Load below can raise it. The exact rise of one tells an
        // entry found and refused from one that was simply absent.
        const long rejected = RasterDiskCache::counts().rejected;
        EXPECT_FALSE(RasterDiskCache::Load(key));
        EXPECT_EQ(RasterDiskCache::counts().rejected, rejected + 1);
        EXPECT_FALSE(fs::exists(path)) << "left to be read again";
        Keep(file, 120, 80, 120, 80);
        EXPECT_TRUE(RasterDiskCache::Load(key)) << "made again";
    }
}

TEST_F(RasterDiskCacheTest, AWriteThatDiesOnTheWayLeavesNoEntry) {
    const std::string file = Svg("badge.svg", kBadge);
    // Answers true only at the part-written stage with 300 bytes. The pixels alone are 60 x 40 x 4
    // = 9,600 bytes, so that is far short of a whole entry.
    engine::SetWriteFaultHook(
        [](engine::WriteStage stage, size_t bytes) { return stage == engine::WriteStage::PartWritten && bytes == 300; });
    const long rejected = RasterDiskCache::counts().rejected;
    const auto key = Keep(file, 60, 40, 60, 40);
    // Cleared before the second Keep below, which has to write its entry in full.
    engine::SetWriteFaultHook({});
    EXPECT_FALSE(RasterDiskCache::Load(key));
    EXPECT_EQ(RasterDiskCache::counts().rejected, rejected) << "no entry at all, rather than half of one";
    Keep(file, 60, 40, 60, 40);
    EXPECT_TRUE(RasterDiskCache::Load(key));
}

TEST_F(RasterDiskCacheTest, TheFolderKeepsWithinItsLimitTheLeastRecentlyUsedGoingFirst) {
    const std::string file = Svg("badge.svg", kBadge);
    // A stale temporary file from a write that died long ago goes too.
    fs::create_directories(dir.path / "cache");
    const fs::path leftover = dir.path / "cache" / "0123456789abcdef.px.tmp-1-0";
    WriteFile(leftover, std::string(1000, 'x'));
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(5));
    std::vector<RasterDiskCache::Key> keys;
    uint64_t limit = 0;
    // Widths 100 to 107 give eight different keys. The times set below run from 100 seconds ago
    // for the first to 93 for the last, so the order of age is the order of keeping.
    for (int i = 0; i < 8; ++i) {
        keys.push_back(Keep(file, 100 + i, 100, 100 + i, 100));
        // Measured from the first entry on disk, so the test needs no knowledge of the file's
        // overhead. With at least 40,000 bytes of pixels in each, eight entries come to about
        // twice the limit and some have to go.
        if (i == 0) RasterDiskCache::SetLimit(limit = FolderBytes() * 4);  // four entries' worth
        // Written seconds apart, so "least recently used" is plain.
        fs::last_write_time(RasterDiskCache::PathOf(keys.back()),
                            fs::file_time_type::clock::now() - std::chrono::seconds(100 - i));
    }
    EXPECT_LE(FolderBytes(), limit);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(RasterDiskCache::Load(keys[0])) << "the oldest went";
    EXPECT_TRUE(RasterDiskCache::Load(keys.back())) << "the newest stayed";
}

TEST_F(RasterDiskCacheTest, WhereThereIsNoFolderNothingIsKept) {
    const std::string file = Svg("badge.svg", kBadge);
    RasterDiskCache::SetFolder("");
    EXPECT_FALSE(RasterDiskCache::enabled());
    // Keep still rasterises and returns a key with the cache off; only the entry must be missing.
    const auto key = Keep(file, 60, 40, 60, 40);
    EXPECT_FALSE(RasterDiskCache::Load(key));
    EXPECT_FALSE(fs::exists(dir.path / "cache"));

    // A folder that cannot be made: a warning once, and the game goes on.
    WriteFile(dir.path / "a file", "not a folder");
    // A plain file stands where the parent folder should be, so making the folder fails whatever
    // rights the user has.
    RasterDiskCache::SetFolder((dir.path / "a file" / "cache").string());
    int warnings = 0;
    engine::Log::SetSink([&](engine::LogLevel level, const std::string& m) {
        if (level == engine::LogLevel::Warning && m.find("not kept on disk") != std::string::npos) ++warnings;
    });
    // Three widths make three keys and so three attempts to store, against the single warning
    // expected.
    for (int w : {60, 61, 62}) Keep(file, w, 40, w, 40);
    // The sink holds a reference to the local warnings, so it must be removed before this function
    // returns.
    engine::Log::SetSink({});
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(RasterDiskCache::Load(key));
}

TEST_F(RasterDiskCacheTest, TheDefaultFolderFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> setting, xdg;
        std::string folder;
    };
    // The program's own setting wins over XDG_CACHE_HOME, and "off" gives no folder at all. A
    // relative XDG path is passed over and the folder falls back to .cache under HOME.
    const Case cases[] = {
        {"/var/pictures", "/xdg", "/var/pictures"},
        {"off", "/xdg", ""},
        {std::nullopt, "/xdg", "/xdg/platterly/raster"},
        {"", "/xdg", "/xdg/platterly/raster"},
        {std::nullopt, "relative/xdg", "/home/child/.cache/platterly/raster"},
        {std::nullopt, std::nullopt, "/home/child/.cache/platterly/raster"},
    };
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    // All three are read before the next line replaces HOME, or the made-up home would be what
    // gets restored.
    const auto setting = saved("PLATTERLY_RASTER_CACHE"), xdg = saved("XDG_CACHE_HOME"), home = saved("HOME");
    ::setenv("HOME", "/home/child", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(unset)") + " / " + c.xdg.value_or("(unset)"));
        put("PLATTERLY_RASTER_CACHE", c.setting);
        put("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(RasterDiskCache::DefaultFolder(), c.folder);
    }
    // The loop uses EXPECT, which does not return early, so the variables are put back after a
    // failed case too.
    put("PLATTERLY_RASTER_CACHE", setting);
    put("XDG_CACHE_HOME", xdg);
    put("HOME", home);
}

// Through the renderer: a frame drawn from pictures kept on disk is the frame drawn from
// pictures rasterised now, and the second start rasterises nothing.
class KeptFrames : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        saved_ = RasterDiskCache::folder();
    }
    void TearDown() override {
        RasterDiskCache::SetFolder(saved_);
        HeadlessTest::TearDown();
    }
    // Resets the world and builds the same two objects again, so any difference between frames
    // comes from where the pictures were found. The backdrop fills the 320 x 180 screen and the
    // badge covers 120 x 80 of it.
    std::shared_ptr<engine::Texture> DrawFresh() {
        engine::World::Reset();
        engine::Screen::SetSize(320, 180);
        AddSwatch("Backdrop", {0, 0}, {320, 180}, {1, 1, 1, 1})->sprite = "sprites/backdrop";
        AddSwatch("Badge", {40, 30}, {160, 110}, {1, 1, 1, 1})->sprite = "sprites/badge";
        return Frame();
    }
    TempDir cache;

private:
    std::string saved_;
};

TEST_F(KeptFrames, AFrameFromKeptPicturesIsTheFrameRasterisedNow) {
    WriteAsset("sprites/backdrop.svg", kBackdrop);
    WriteAsset("sprites/badge.svg", kBadge);
    // The order matters: first a reference frame without the cache, then one that fills an empty
    // folder, then one that reads from it. The flush between the last two makes sure the entries
    // are written.
    RasterDiskCache::SetFolder("");
    const auto now = DrawFresh();
    RasterDiskCache::SetFolder(cache.path.string());
    const auto first = DrawFresh();
    RasterDiskCache::Flush();
    // Taken after the filling frame, so the difference counts the last frame alone: one hit for
    // the backdrop and one for the badge.
    const long hits = RasterDiskCache::counts().hits;
    const auto kept = DrawFresh();
    EXPECT_EQ(RasterDiskCache::counts().hits - hits, 2);
    EXPECT_TRUE(first->rgb() == now->rgb());
    EXPECT_TRUE(kept->rgb() == now->rgb()) << "the frame drawn from the disk's pictures differs";
}

}  // namespace
