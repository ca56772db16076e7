#include <gtest/gtest.h>

#include "engine/core/log.h"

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
    return RUN_ALL_TESTS();
}
