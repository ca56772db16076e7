/*
 * Sends real HTTP requests through Web to a server on this machine and checks what callers get
 * back. A request is started, its answer arrives in the background, and a later World::Step runs
 * the callback, so the tests must step frames or wait before they look at results. Web,
 * WebTransport, Log and World hold state shared by the whole process, which the fixture resets
 * around the tests. Failures are expected to arrive as a WebResponse with an error text, and in
 * some cases a log entry too.
 */
#include "engine/platform/web.h"

#include <gtest/gtest.h>

#include "tests/support/local_web_server.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/web_transport.h"

namespace {

using engine::Log;
using engine::Web;
using engine::WebResponse;
using engine::WebTransport;
using engine::World;

using support::ClosedPortUrl;
using LocalServer = support::LocalWebServer;

// Gives the tests a local server and a clean engine, and turns the callback interface into plain
// calls: Fetch starts a request and StepUntil runs frames until it is answered.
class WebTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    // The library list and the sink outlive a test, and a sink may refer to the test's local
    // variables. Clearing them here also covers a test that an ASSERT ended early.
    void TearDown() override {
        WebTransport::SetLibraryFiles({});
        Log::SetSink({});
        World::Reset();
    }

    // Runs frames until `done` holds; false after `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the first step, so one that already holds costs no frame.
        // The deadline is real time while each frame advances the world by a fixed 1/60 s, so the
        // two clocks are unrelated.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            World::Step(1.0 / 60);
            // The pause leaves the server and the transfer time to work. Without it the loop would
            // spin through frames at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The answer to one GET, as the game's callback sees it.
    WebResponse Fetch(const std::string& url, bool json, float timeout = 5) {
        // The optional tells "no callback yet" from a callback that brought an empty or failed
        // response.
        std::optional<WebResponse> got;
        auto done = [&](const WebResponse& r) { got = r; };
        json ? Web::GetJson(url, done, timeout) : Web::Get(url, done, timeout);
        EXPECT_TRUE(StepUntil([&] { return got.has_value(); })) << url << " never answered";
        return got.value_or(WebResponse{});
    }

    LocalServer server_;
};

TEST_F(WebTest, ProbeIsTrueOnlyForAnAnswerInTime) {
    struct Case {
        std::string url;
        float timeout;
        bool answered;
    } cases[] = {
        {server_.Url("/json"), 5, true},     {server_.Url("/moved"), 5, true},
        {server_.Url("/missing"), 5, false}, {server_.Url("/silent"), 0.3f, false},
        {ClosedPortUrl(), 5, false},
    };
    // A 404 counts as no answer, while a redirect that leads to a good page counts as one. /silent
    // gets a 0.3 s timeout so that the test does not take long.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Web::Probe(c.url, c.timeout), c.answered);
        // The bound lies below the 5 s timeout of the other cases, so a closed port or a 404 has
        // to be reported at once and not when the time runs out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
            << "no wait beyond the timeout";
    }
    EXPECT_EQ(Log::ErrorCount(), 0) << "an unreachable site is not the game's error";
}

TEST_F(WebTest, RefusedAddressesAreNotAsked) {
    for (const std::string url :
         {"ftp://127.0.0.1/", "javascript:alert(1)", "", "http://", "http://exa mple.com/"}) {
        SCOPED_TRACE(url);
        Log::ClearExpectations();
        Log::ExpectError("web: probe refused");
        EXPECT_FALSE(Web::Probe(url, 1));
        // Expectations are cleared between the two calls because Probe and Get log different
        // messages, and each must log its own.
        Log::ClearExpectations();
        Log::ExpectError("web: refused");
        // A refused request still reaches its callback, with status 0, so a caller needs no
        // separate path for a bad address.
        const WebResponse r = Fetch(url, false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find(url), std::string::npos) << r.error;
    }
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(WebTest, GetAnswers) {
    struct Case {
        std::string path;
        bool json;
        bool ok;
        long status;
        std::string error;  // a part of the error text after the address
        float timeout = 5;
    } cases[] = {
        {"/json", true, true, 200, ""},
        {"/text", false, true, 200, ""},
        {"/moved", true, true, 200, ""},  // followed to /json
        {"/text", true, false, 200, ": the answer is not JSON"},
        {"/missing", false, false, 404, ": answered HTTP 404"},
        {"/silent", false, false, 0, "imed out", 0.3f},
    };
    // "imed out" leaves out the first letter so that either capitalisation matches. /text is
    // fetched twice: as plain text it succeeds, as JSON it fails but keeps status 200, since HTTP
    // itself went well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = server_.Url(c.path);
        const WebResponse r = Fetch(url, c.json, c.timeout);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        // This also holds for /moved: the response carries the address that was asked for, not the
        // one the redirect led to.
        EXPECT_EQ(r.url, url);
        if (c.ok) {
            EXPECT_TRUE(r.error.empty()) << r.error;
        } else {
            EXPECT_EQ(r.error.rfind(url, 0), 0u) << "the error names the address: " << r.error;
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
    // The port is not known in advance, so this case stands outside the table. No HTTP exchange
    // took place, hence status 0.
    const WebResponse closed = Fetch(ClosedPortUrl(), false);
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.status, 0);
    EXPECT_FALSE(closed.error.empty());
}

TEST_F(WebTest, JsonAnswersReadAsText) {
    const WebResponse r = Fetch(server_.Url("/json"), true);
    std::map<std::string, std::string> members;
    // Values of any kind come out as strings: the number as "1.5", the array as its JSON text.
    ASSERT_TRUE(r.JsonMembers(members));
    EXPECT_EQ(members, (std::map<std::string, std::string>{
                           {"country", "Testland"}, {"lat", "1.5"}, {"org", ""}, {"tags", "[\"a\"]"}}));
    std::string value, error;
    // The path is a JSON pointer, so /tags/0 is the first element of the array "tags".
    EXPECT_TRUE(r.JsonField("/tags/0", value));
    EXPECT_EQ(value, "a");
    EXPECT_FALSE(r.JsonField("/city", value, &error));
    EXPECT_NE(error.find(r.url), std::string::npos);
    EXPECT_NE(error.find("/city"), std::string::npos);

    const WebResponse text = Fetch(server_.Url("/text"), false);
    EXPECT_FALSE(text.JsonMembers(members, &error));
    EXPECT_EQ(error, text.url + ": the answer is not a JSON object");
    EXPECT_FALSE(text.JsonField("/x", value, &error));
}

// An answer from outside may be hostile: one nested far too deep is refused, not walked.
TEST(WebResponseTest, AnAnswerNestedTooDeepIsNotJson) {
    WebResponse r;
    r.url = "http://127.0.0.1:1/geo";
    // The response is filled in by hand and needs no server. A parser or destructor that recursed
    // once per bracket could exhaust the stack at 200,000 levels.
    r.body = "{\"country\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::map<std::string, std::string> members;
    std::string value, error;
    EXPECT_FALSE(r.JsonMembers(members, &error));
    EXPECT_EQ(error, r.url + ": the answer is not a JSON object");
    // The key "country" is in the text, yet the lookup fails, because the body is refused as a
    // whole before any path is followed.
    EXPECT_FALSE(r.JsonField("/country", value, &error));
    EXPECT_EQ(error, r.url + ": the answer is not JSON");
}

TEST_F(WebTest, CallbacksRunOnTheMainLoopInsideAFrame) {
    // `stepping` is true only while World::Step runs below, so copying it in the callback records
    // whether the call came from inside the frame.
    bool stepping = false, called = false, calledInFrame = false;
    std::thread::id thread;
    Web::Get(server_.Url("/json"), [&](const WebResponse&) {
        called = true;
        calledInFrame = stepping;
        thread = std::this_thread::get_id();
    });
    // WaitForAnswers blocks until the answer has arrived but does not deliver it, so the request
    // still counts as pending afterwards.
    ASSERT_TRUE(Web::WaitForAnswers(10));
    EXPECT_FALSE(called) << "an answer waits for the next frame";
    EXPECT_EQ(Web::pending(), 1);
    stepping = true;
    World::Step(1.0 / 60);
    stepping = false;
    EXPECT_TRUE(called);
    EXPECT_TRUE(calledInFrame);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(Web::pending(), 0);
}

TEST_F(WebTest, ACallbackMayStartTheNextRequest) {
    std::vector<std::string> order;
    Web::Get(server_.Url("/text"), [&](const WebResponse& r) {
        order.push_back(r.body);
        // The second request is added while the callback of the first is still running, so
        // delivery has to cope with its own list of requests growing.
        Web::GetJson(server_.Url("/json"), [&](const WebResponse& second) { order.push_back(second.body); });
    });
    ASSERT_TRUE(StepUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order[0], "<html>hello</html>");
    EXPECT_EQ(order[1].rfind("{\"country\"", 0), 0u);
}

TEST_F(WebTest, CancelAndResetDropCallbacks) {
    int calls = 0;
    auto count = [&](const WebResponse&) { ++calls; };

    const int a = Web::Get(server_.Url("/json"), count);
    const int b = Web::Get(server_.Url("/text"), count);
    EXPECT_NE(a, b);
    // The first Cancel removes the request, so the second finds nothing under that id and returns
    // false.
    EXPECT_TRUE(Web::Cancel(a));
    EXPECT_FALSE(Web::Cancel(a));
    // One call in all is expected from two requests: b's. The count is checked again at the end,
    // which would also expose a late call for a.
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_FALSE(Web::Cancel(b)) << "already delivered";

    // A reset drops an answer that is waiting and one still out, and does not wait for it.
    Web::Get(server_.Url("/json"), count);
    ASSERT_TRUE(Web::WaitForAnswers(10));
    Web::Get(server_.Url("/silent"), count, 30);
    const auto start = std::chrono::steady_clock::now();
    World::Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the 30 s request was waited for";
    EXPECT_EQ(Web::pending(), 0);
    // These frames give a dropped answer the chance to show up after all; the count must stay at
    // 1.
    for (int i = 0; i < 30; ++i) World::Step(1.0 / 60);
    EXPECT_EQ(calls, 1);

    // Requests after the reset are answered as usual.
    ASSERT_EQ(Fetch(server_.Url("/json"), true).status, 200);
}

// curl is loaded by the first request. Without it a request fails as an unreachable site
// does, naming the library, and the game goes on: the next frames run, and the requests
// after the library is back are answered.
TEST_F(WebTest, WithoutCurlARequestFailsNamingTheLibrary) {
    struct Case {
        std::string file;
        std::string why;  // a part of the error
    } cases[] = {
        {"libplatterly-no-such-curl.so.4", "libplatterly-no-such-curl.so.4: cannot open shared object file"},
        {"libz.so.1", "libz.so.1 has no curl_"},  // loads, but is something else
    };
    std::vector<std::string> warnings;
    Log::SetSink([&](engine::LogLevel level, const std::string& m) {
        if (level == engine::LogLevel::Warning) warnings.push_back(m);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Replacing the list makes the next request try to load again, so the cases do not inherit
        // each other's result.
        WebTransport::SetLibraryFiles({c.file});
        warnings.clear();
        const std::string url = server_.Url("/json");
        const WebResponse r = Fetch(url, true);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.error.rfind(url + ": cannot load curl", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        // One failed request gives exactly one warning, and the Probe below adds a second: later
        // failures are reported too, not just the first.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
        EXPECT_FALSE(Web::Probe(url, 1));
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[1].find(c.why), std::string::npos) << warnings[1];
        EXPECT_EQ(Web::pending(), 0);
    }
    // The sink writes to the local `warnings`, so it is removed before the part that should work.
    Log::SetSink({});
    EXPECT_EQ(server_.requests(), 0);
    EXPECT_EQ(Log::ErrorCount(), 0) << "a missing library is no more the game's error than a missing network";

    // An empty list brings back the default library lookup.
    WebTransport::SetLibraryFiles({});
    EXPECT_EQ(Fetch(server_.Url("/json"), true).status, 200);
    EXPECT_TRUE(Web::Probe(server_.Url("/json"), 5));
}

}  // namespace
