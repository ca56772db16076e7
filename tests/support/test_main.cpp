#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/render/raster_disk_cache.h"

namespace {
// A test fails when the code under test logged an error it did not declare with
// Log::ExpectError.
class UnexpectedErrors : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        engine::Log::Reset();
        engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (engine::Log::UnexpectedErrorCount() == 0) return;
        std::string all;
        for (const auto& e : engine::Log::Errors()) all += "\n  " + e;
        ADD_FAILURE() << "unexpected errors in the log:" << all;
    }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedErrors);
    // A temporary folder of this process's own, so suites run at once from several checkouts
    // never write into each other's files.
    std::string temp = (std::filesystem::temp_directory_path() / "platterly-tests-XXXXXX").string();
    const bool own = ::mkdtemp(temp.data()) != nullptr;
    if (own) ::setenv("TEST_TMPDIR", temp.c_str(), 1);
    // Rasterised pictures are kept beside the test programs, in the build, rather than in the
    // user's cache: every test process of a run shares them, so each is made once, and they go
    // with the build. PLATTERLY_RASTER_CACHE still moves them, or turns them off.
    if (!std::getenv("PLATTERLY_RASTER_CACHE")) {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        engine::RasterDiskCache::SetFolder(ec ? std::string() : (self.parent_path() / "raster-cache").string());
    }
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (own) std::filesystem::remove_all(temp, ignored);
    return result;
}
