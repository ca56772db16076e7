/*
 * Runs the Prefs store and the atomic file writer beneath it against real files in a temporary
 * folder. Most tests set values, close and reopen the store, and compare what is read, so that the
 * file and not memory gives the answer. Damaged files are planted before opening to see what is
 * kept, moved aside and logged. Interrupted writes are produced with a hook that the writer calls
 * at each stage, either failing the write or ending a forked child there. Store, hook and log are
 * global to the process, so the fixture clears them after each test.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Prefs;
using engine::Str;
using engine::WriteStage;

// A missing file reads as an empty string, just as an empty file does. Where the difference
// matters the tests ask fs::exists as well.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the content directly, without the atomic writer, to plant a file as another program or
// a crash might leave it. The folder must exist. The stream closes on return, so the bytes can be
// read back at once.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Lists one level only, in no particular order; a folder that does not exist counts as empty.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path());
    return found;
}

// Finds the files the store has moved aside by the start of their name. What follows the prefix is
// left open because it differs between files.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& p : Entries(folder)) {
        if (p.filename().string().rfind("prefs.json.broken-", 0) == 0) found.push_back(p);
    }
    return found;
}

// Gives each test a folder of its own and helpers for reopening the store. Tests open the store
// themselves, since many need to prepare the folder first.
class PrefsTest : public testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // tests within one process.
        folder = fs::path(testing::TempDir()) / Str("prefs_test-", ::getpid(), "-", counter++);
        // Clears what an earlier run under the same process id may have left. The folder is not
        // created here, so opening the store has to do that.
        fs::remove_all(folder);
    }
    void TearDown() override {
        // The hook and the sink may refer to local variables of the test that just ended, so they
        // are removed before the store is closed.
        engine::SetWriteFaultHook({});
        Log::SetSink({});
        Prefs::Close();
        fs::remove_all(folder);
    }
    void Reopen(const fs::path& where) {
        // Closing drops the values in memory, so whatever is read after the reopen comes from the
        // file.
        Prefs::Close();
        Prefs::Open(where.string());
    }
    void Reopen() { Reopen(folder); }

    // Opens a store whose file holds `bytes`, in a folder of its own (`where`): the one error
    // that names the file, which is kept aside as it was.
    std::string OpenBadFile(const std::string& bytes, fs::path& where) {
        where = folder / Str("case", cases_++);
        // A folder per case keeps the moved file of one case out of the count of the next, where
        // exactly one is expected.
        fs::create_directories(where);
        WriteBytes(where / "prefs.json", bytes);
        // The log adds up errors over the whole test, so the check is on the increase and not on
        // the total.
        const int errorsBefore = Log::ErrorCount();
        Reopen(where);
        EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
        // EXPECT does not stop the function. Without a new error, back() would return an older
        // message or read from an empty list.
        if (Log::ErrorCount() != errorsBefore + 1) return "";
        const std::string error = Log::Errors().back();
        const auto asides = AsideFiles(where);
        EXPECT_EQ(asides.size(), 1u);
        if (asides.size() == 1) {
            // The moved file must hold the original bytes unchanged, so that a user's settings can
            // still be recovered by hand.
            EXPECT_EQ(ReadBytes(asides[0]), bytes);
            EXPECT_NE(error.find(asides[0].string()), std::string::npos) << error;
        }
        EXPECT_NE(error.find((where / "prefs.json").string()), std::string::npos) << error;
        // The limit matters for cases whose bad key or value is 20,000 characters long: it has to
        // be shortened in the message.
        EXPECT_LT(error.size(), 400u) << "an error names what is wrong, it does not print it";
        return error;
    }
    fs::path File() const { return folder / "prefs.json"; }

    fs::path folder;
    int cases_ = 0;
};

TEST_F(PrefsTest, FreshFolderIsCreatedAndReadsDefaults) {
    // Two levels are missing below a folder that does not exist either, so the whole path has to
    // be created.
    const fs::path nested = folder / "deep" / "er";
    Prefs::Open(nested.string());

    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(Prefs::FilePath(), (nested / "prefs.json").string());
    EXPECT_EQ(Prefs::GetInt("Sfx", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("Name", "Ann"), "Ann");
    EXPECT_FALSE(Prefs::HasKey("Sfx"));
}

TEST_F(PrefsTest, ValuesKeepTheirTypeAcrossReopen) {
    using Stored = std::variant<int, float, std::string>;
    const struct {
        std::string key;
        Stored value;
    } cases[] = {
        {"Sfx", 1},
        {"Lowest", INT_MIN},
        {"Highest", INT_MAX},
        {"Volume", 0.1f},  // not exact in binary: a lossy float/double trip shows here
        {"Whole", 2.0f},   // must not come back as an int
        {"Smallest", FLT_TRUE_MIN},
        {"Largest", -FLT_MAX},
        {"Name", std::string("Zo\xc3\xab \"the chef\"\n\\")},
        {"Empty", std::string()},
        {"", 5},
    };
    Prefs::Open(folder.string());
    // The variant remembers which type a case holds, and visit picks the matching setter at
    // compile time. The last case shows that an empty key is a valid one.
    for (const auto& c : cases) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) Prefs::SetInt(c.key, v);
                if constexpr (std::is_same_v<T, float>) Prefs::SetFloat(c.key, v);
                if constexpr (std::is_same_v<T, std::string>) Prefs::SetString(c.key, v);
            },
            c.value);
    }

    // Runs once before and once after the reopen, which tells a fault in the setters from one in
    // saving or loading.
    auto expectStored = [&](const char* when) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Str(when, ", key \"", c.key, "\""));
            EXPECT_TRUE(Prefs::HasKey(c.key));
            // get_if returns null unless the variant holds that type. For "Sfx", an int, `i` is
            // set while `f` and `s` are null, so GetInt must give 1 and the other two their
            // defaults.
            const int* i = std::get_if<int>(&c.value);
            const float* f = std::get_if<float>(&c.value);
            const std::string* s = std::get_if<std::string>(&c.value);
            // Every other type reads as its default.
            EXPECT_EQ(Prefs::GetInt(c.key, -42), i ? *i : -42);
            // Exact comparison is meant: a float has to come back as the very same value, from the
            // smallest denormal to -FLT_MAX.
            EXPECT_EQ(Prefs::GetFloat(c.key, -4.5f), f ? *f : -4.5f);
            EXPECT_EQ(Prefs::GetString(c.key, "none"), s ? *s : "none");
        }
    };
    expectStored("in memory");
    Reopen();
    expectStored("after reopen");
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    Prefs::Open(folder.string());
    Prefs::SetInt("Level", 3);
    Prefs::SetString("Level", "three");
    Reopen();

    // A key holds one value of one type. Once text is stored, the old 3 must be gone and not
    // linger as a second entry under the same name.
    EXPECT_EQ(Prefs::GetInt("Level", -1), -1);
    EXPECT_EQ(Prefs::GetString("Level"), "three");
}

TEST_F(PrefsTest, DeletesAreWrittenThrough) {
    Prefs::Open(folder.string());
    Prefs::SetInt("A", 1);
    Prefs::SetFloat("B", 2.5f);
    Prefs::SetString("C", "c");
    Prefs::DeleteKey("A");
    // Deleting a key that is not there must do no harm to the others.
    Prefs::DeleteKey("Missing");
    Reopen();

    EXPECT_FALSE(Prefs::HasKey("A"));
    // The change rewrites the file, so this checks that the keys not deleted survived.
    EXPECT_EQ(Prefs::GetFloat("B"), 2.5f);

    Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("B"));
    EXPECT_FALSE(Prefs::HasKey("C"));
}

// Changes made together are written once, when the outermost batch ends, and all of them.
TEST_F(PrefsTest, ABatchWritesItsChangesOnceAtItsEnd) {
    Prefs::Open(folder.string());
    int writes = 0;
    // The writer passes through TempOpened once per write, so counting that stage counts writes.
    // Returning false lets the write go on.
    engine::SetWriteFaultHook([&](WriteStage stage, std::size_t) {
        writes += stage == WriteStage::TempOpened;
        return false;
    });
    {
        Prefs::Batch outer;
        Prefs::SetInt("Rate Count", 1);
        {
            Prefs::Batch inner;
            Prefs::SetInt("isFromGamePlay", 1);
        }
        EXPECT_EQ(writes, 0) << "an inner batch does not write";
        EXPECT_EQ(Prefs::GetInt("isFromGamePlay"), 1) << "read back before the write";
    }
    EXPECT_EQ(writes, 1);
    { Prefs::Batch nothing; }
    EXPECT_EQ(writes, 1) << "a batch without changes writes nothing";
    engine::SetWriteFaultHook({});
    Reopen();
    // Both values must be in the file although one was set in the inner batch, whose end wrote
    // nothing.
    EXPECT_EQ(Prefs::GetInt("Rate Count"), 1);
    EXPECT_EQ(Prefs::GetInt("isFromGamePlay"), 1);
}

TEST_F(PrefsTest, WhileClosedChangesStayInMemory) {
    Prefs::Close();
    EXPECT_EQ(Prefs::FilePath(), "");
    EXPECT_EQ(Prefs::GetInt("Sfx", 3), 3);
    Prefs::SetInt("Sfx", 4);
    EXPECT_EQ(Prefs::GetInt("Sfx", 3), 4);

    // Open reads the folder's store; what was set before does not leak into it.
    Prefs::Open(folder.string());
    // Opening reads but does not write: an empty store leaves no file until something is set.
    EXPECT_TRUE(Entries(folder).empty());
    EXPECT_EQ(Prefs::GetInt("Sfx", 3), 3);
    Prefs::SetInt("Sfx", 5);

    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("Sfx", 3), 3);
    Prefs::SetInt("Sfx", 6);
    Prefs::Open(folder.string());
    // The file still holds the 5 set while the store was open. The 6 was set while it was closed,
    // so it never reached the file and is dropped by Open.
    EXPECT_EQ(Prefs::GetInt("Sfx", 3), 5);
}

TEST_F(PrefsTest, BrokenFileIsMovedAsideAndTheStoreStartsAgain) {
    // The sizes decide which check answers. 30,000 brackets each way make 60,000 bytes, under the
    // 65,536 limit, so the depth check has to refuse them; 100,000 each way make 200,000 bytes and
    // fail on size first. The padded text is over 71,680 bytes. The garbage case gives its length,
    // 16, because the bytes include zeros that would otherwise end the string early.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the logged error
    } cases[] = {
        {"bad JSON", "{\"Sfx\": {\"int\": 1}", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"bad UTF-8", "{\"Name\": {\"string\": \"\xff\"}}", "not valid JSON"},
        {"not an object", "[1, 2]", "JSON array"},
        {"a number beyond a double", "1e400", "JSON number out of range (1e400)"},
        {"nested thirty thousand deep", std::string(30000, '[') + std::string(30000, ']'),
         "nest deeper than"},
        {"nested a hundred thousand deep", std::string(100000, '{') + std::string(100000, '}'),
         "larger than"},
        {"a deep value under a key",
         "{\"Good\": {\"int\": 2}, \"Sfx\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
         "nest deeper than"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not valid JSON"},
        {"far larger than settings are",
         Str("{\"Good\": {\"int\": 2}, \"Pad\": {\"string\": \"", std::string(70 * 1024, 'x'), "\"}}"),
         "larger than 65536 bytes"},
    };
    Log::ExpectError("moved it to");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path where;
        const int errorsBefore = Log::ErrorCount();
        const std::string error = OpenBadFile(c.bytes, where);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The file is moved and not copied, which frees its name for the new store.
        EXPECT_FALSE(fs::exists(where / "prefs.json"));
        EXPECT_EQ(Prefs::GetInt("Sfx", 9), 9);
        // "Good" is lost here even in the cases where its own entry is well formed, since a text
        // refused as a whole yields no keys at all.
        EXPECT_FALSE(Prefs::HasKey("Good"));

        Prefs::SetInt("Sfx", 3);
        // The fresh file must load without a further error, so a broken file is reported once and
        // not at every start.
        Reopen(where);
        EXPECT_EQ(Prefs::GetInt("Sfx", 9), 3);
        EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
    }
}

TEST_F(PrefsTest, PartlyBadFileKeepsItsGoodKeys) {
    // These texts parse, so each key is judged by itself. 4294967296 is 2^32, above the int limit
    // of 2147483647. 1e300 fits a double but not a float, whose limit is about 3.4e38. 1e400 fits
    // neither, yet costs only its own key, whereas as the whole text it makes the file broken.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<const char*> dropped;  // each named in the error
    } cases[] = {
        {"untyped value after a good one", "{\"Good\": {\"int\": 2}, \"Sfx\": 1}", {"\"Sfx\" (1)"}},
        {"text where an int belongs beside a good one",
         "{\"Sfx\": {\"int\": \"x\"}, \"Good\": {\"int\": 2}}",
         {"\"Sfx\""}},
        {"unknown type", "{\"Sfx\": {\"bool\": true}, \"Good\": {\"int\": 2}}", {"\"Sfx\""}},
        {"two types", "{\"Sfx\": {\"int\": 1, \"float\": 1.0}, \"Good\": {\"int\": 2}}", {"\"Sfx\""}},
        {"int holds a fraction", "{\"Sfx\": {\"int\": 1.5}, \"Good\": {\"int\": 2}}", {"\"Sfx\""}},
        {"int out of range", "{\"Sfx\": {\"int\": 4294967296}, \"Good\": {\"int\": 2}}", {"\"Sfx\""}},
        {"float out of range", "{\"Sfx\": {\"float\": 1e300}, \"Good\": {\"int\": 2}}", {"\"Sfx\""}},
        {"float beyond a double",
         "{\"Sfx\": {\"float\": 1e400}, \"Good\": {\"int\": 2}}",
         {"\"Sfx\" ({\"float\":1e400 (out of range)})"}},
        {"int beyond a double",
         "{\"Good\": {\"int\": 2}, \"Sfx\": {\"int\": -1e400}}",
         {"\"Sfx\" ({\"int\":-1e400"}},
        {"two bad keys", "{\"Sfx\": [], \"Good\": {\"int\": 2}, \"Mfx\": null}", {"\"Sfx\"", "\"Mfx\""}},
        {"a long bad value",
         Str("{\"Good\": {\"int\": 2}, \"Sfx\": \"", std::string(20000, 'x'), "\"}"),
         {"\"Sfx\" (\"xxxx"}},
        {"a long bad key", Str("{\"Good\": {\"int\": 2}, \"", std::string(20000, 'k'), "\": 1}"), {"\"kkkk"}},
        {"a thousand bad keys",
         [] {
             // Builds "Good" followed by Bad0 to Bad999. The message names five of them and sums
             // up the rest: 1000 - 5 = 995.
             std::string text = "{\"Good\": {\"int\": 2}";
             for (int i = 0; i < 1000; ++i) text += Str(", \"Bad", i, "\": 1");
             return text + "}";
         }(),
         {"\"Bad0\" (1)", "and 995 more"}},
    };
    Log::ExpectError("keeping the keys that read well");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path where;
        const int errorsBefore = Log::ErrorCount();
        const std::string error = OpenBadFile(c.bytes, where);
        for (const char* key : c.dropped) EXPECT_NE(error.find(key), std::string::npos) << error;
        // A key that was kept must not be mentioned among the dropped ones.
        EXPECT_EQ(error.find("Good"), std::string::npos) << error;
        EXPECT_EQ(Prefs::GetInt("Good"), 2);
        EXPECT_EQ(Prefs::GetInt("Sfx", 9), 9);

        // The good keys were written back: the next start reads them without a word.
        Reopen(where);
        // Still the one error from the first opening: the file now on disk no longer contains the
        // bad keys.
        EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
        EXPECT_EQ(Prefs::GetInt("Good"), 2);
        EXPECT_FALSE(Prefs::HasKey("Sfx"));
    }
}

TEST_F(PrefsTest, StaleTempFilesAreRemovedWhenTheStoreOpens) {
    // Creates a process id that is known to be dead: the child ends at once and is then waited
    // for. Without the wait it would remain as a zombie, whose id still counts as existing. _exit
    // keeps the child from running the test program's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);  // its pid now names no process
    fs::create_directories(folder);
    // The id of the writing process is part of the temp name, which lets the store tell an
    // abandoned file from one in use.
    const auto temp = [&](long pid) { return folder / Str("prefs.json.tmp-", pid, "-7"); };
    // A file under our own id must be a leftover, since this process is not writing while it opens
    // the store. The parent process is alive, so its id stands for another running writer.
    const fs::path dead = temp(child), ours = temp(::getpid()), live = temp(::getppid());
    // The content is cut off halfway, as after an interrupted write. notes.tmp-1-1 looks similar
    // but does not start with the store's file name, so it must stay.
    for (const auto& p : {dead, ours, live, folder / "notes.tmp-1-1"}) WriteBytes(p, "{\"Sfx\": {\"in");
    WriteBytes(File(), "{\"Sfx\": {\"int\": 1}}");

    Prefs::Open(folder.string());

    // Clearing leftovers is routine and must not be logged as an error.
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(Prefs::GetInt("Sfx"), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(live)) << "a running writer keeps its file";
    EXPECT_TRUE(fs::exists(folder / "notes.tmp-1-1"));
}

TEST_F(PrefsTest, SettingsTooLargeToStartFromAreRefused) {
    Prefs::Open(folder.string());
    Prefs::SetString("Name", "Ann");
    const std::string bytes = ReadBytes(File());
    Log::ExpectError("would make the settings larger than");

    // 70 * 1024 is 71,680 bytes, over the 65,536 the store accepts when it opens. Saved, such a
    // file would be moved aside at the next start and take all settings with it. One call replaces
    // a value, the other adds a key; both must be refused.
    Prefs::SetString("Name", std::string(70 * 1024, 'x'));
    Prefs::SetString("Other", std::string(70 * 1024, 'x'));

    EXPECT_EQ(Log::ErrorCount(), 2);
    // A refused change leaves memory as it was too, so the game and the file go on agreeing.
    EXPECT_EQ(Prefs::GetString("Name"), "Ann");
    EXPECT_FALSE(Prefs::HasKey("Other"));
    EXPECT_EQ(ReadBytes(File()), bytes);
}

TEST_F(PrefsTest, UnreadableFileIsMovedAside) {
    // A folder where the file should be cannot be read, even by root.
    fs::create_directories(File());
    // A file inside shows later that the folder was moved with its contents, not emptied or
    // deleted.
    WriteBytes(File() / "keep", "kept");
    Log::ExpectError("cannot be read");

    Prefs::Open(folder.string());

    EXPECT_EQ(Log::ErrorCount(), 1);
    const auto asides = AsideFiles(folder);
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadBytes(asides[0] / "keep"), "kept");
    // With the obstacle out of the way, the name is free and saving works again.
    Prefs::SetInt("Sfx", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Sfx"), 1);
}

TEST_F(PrefsTest, EveryBrokenFileIsKept) {
    Log::ExpectError("moved it to");
    fs::create_directories(folder);
    WriteBytes(File(), "first");
    Prefs::Open(folder.string());
    // Written behind the back of the open store. Nothing was set in between, so closing must not
    // write over it, or "second" would be lost before it is read.
    WriteBytes(File(), "second");
    Reopen();  // most likely within the same second, so the aside names would clash

    std::vector<std::string> kept;
    for (const auto& p : AsideFiles(folder)) kept.push_back(ReadBytes(p));
    // Directory order is not fixed, so the contents are sorted before the comparison.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, FailedWriteIsLoggedAndTheValueKept) {
    Prefs::Open(folder.string());
    Prefs::SetInt("Sfx", 1);
    // Removing the folder under an open store makes the next write fail for any user, even root,
    // which changed permissions would not.
    fs::remove_all(folder);
    Log::ExpectError("cannot write");

    Prefs::SetInt("Sfx", 2);

    ASSERT_EQ(Log::ErrorCount(), 1);
    EXPECT_NE(Log::Errors()[0].find(File().string()), std::string::npos) << Log::Errors()[0];
    EXPECT_NE(Log::Errors()[0].find("No such file or directory"), std::string::npos) << Log::Errors()[0];
    // Unlike a refused value, a value that could not be written stays in memory, so the running
    // game keeps the player's choice.
    EXPECT_EQ(Prefs::GetInt("Sfx"), 2);

    // The folder stays unwritable: once in the log is enough.
    for (int i = 0; i < 5; ++i) Prefs::SetInt("Sfx", i);
    EXPECT_EQ(Log::ErrorCount(), 1);
    // The loop sets 0 to 4, so 4 is the last value: the changes still take effect while their
    // write errors stay silent.
    EXPECT_EQ(Prefs::GetInt("Sfx"), 4);

    // Once a write succeeds again, the next failure is news.
    fs::create_directories(folder);
    Prefs::SetInt("Sfx", 5);
    // Fixes the exact file format: two spaces of indent, the type named around the value, and a
    // newline at the end.
    EXPECT_EQ(ReadBytes(File()), "{\n  \"Sfx\": {\n    \"int\": 5\n  }\n}\n");
    fs::remove_all(folder);
    Prefs::SetInt("Sfx", 6);
    EXPECT_EQ(Log::ErrorCount(), 2);
}

TEST_F(PrefsTest, UnstorableValuesAreRefused) {
    // The lambdas capture nothing, so they convert to plain function pointers and fit in the
    // table.
    const struct {
        const char* name;
        void (*set)();
        const char* reason;
    } cases[] = {
        {"NaN", [] { Prefs::SetFloat("Volume", NAN); }, "not a finite number"},
        {"infinity", [] { Prefs::SetFloat("Volume", INFINITY); }, "not a finite number"},
        {"minus infinity", [] { Prefs::SetFloat("Volume", -INFINITY); }, "not a finite number"},
        {"bad UTF-8 text", [] { Prefs::SetString("Name", "B\xff"); }, "not valid UTF-8"},
        {"bad UTF-8 key", [] { Prefs::SetInt("B\xff", 1); }, "not valid UTF-8"},
    };
    Prefs::Open(folder.string());
    // Good values are stored first, so that a refused call has something it could damage.
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("Name", "Ann");
    const std::string bytes = ReadBytes(File());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ExpectError(c.reason);
        const int errorsBefore = Log::ErrorCount();
        c.set();
        EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
        // Neither the file nor the values in memory may change, and a refused key must not appear.
        EXPECT_EQ(ReadBytes(File()), bytes);
        EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
        EXPECT_EQ(Prefs::GetString("Name"), "Ann");
        EXPECT_FALSE(Prefs::HasKey("B\xff"));
    }
}

TEST_F(PrefsTest, DefaultFolderFollowsXdg) {
    // Remembers an environment variable and puts it back when the test ends, also after a failure.
    // An empty optional means the variable was unset, which is not the same as set to an empty
    // text.
    struct SavedEnv {
        const char* name;
        std::optional<std::string> value;
        explicit SavedEnv(const char* n) : name(n) {
            // The text is copied because the pointer from getenv may not survive the setenv calls
            // below.
            if (const char* v = std::getenv(n)) value = v;
        }
        ~SavedEnv() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
    } xdg("XDG_DATA_HOME"), home("HOME");

    // An empty XDG_DATA_HOME must count as unset; taken literally it would give "/platterly" at
    // the root of the disk.
    const struct {
        const char* xdg;  // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/data", "/data/platterly"},
        {"", "/home/cook/.local/share/platterly"},
        {nullptr, "/home/cook/.local/share/platterly"},
    };
    ::setenv("HOME", "/home/cook", 1);
    for (const auto& c : cases) {
        // A null pointer cannot be turned into trace text, so the unset case gets a word of its
        // own.
        SCOPED_TRACE(c.xdg ? c.xdg : "unset");
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Prefs::DefaultFolder(), c.expected);
    }
}

TEST_F(PrefsTest, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    fs::create_directories(folder);
    const fs::path target = folder / "f.txt";
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomic(target.string(), "old", &error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomic(target.string(), "new", &error)) << error;

    EXPECT_EQ(ReadBytes(target), "new");
    // The target is the only entry, so neither write left its temp file behind.
    EXPECT_EQ(Entries(folder), std::vector<fs::path>{target});
}

TEST_F(PrefsTest, AtomicWriteFailureNamesThePathAndHarmsNothing) {
    // A folder in place of the target lets the writer get as far as creating its temp file beside
    // it, since the parent folder exists.
    fs::create_directories(folder / "taken");
    const struct {
        const char* name;
        fs::path target;
        const char* reason;
    } cases[] = {
        {"missing folder", folder / "missing" / "f.txt", "No such file or directory"},
        {"target is a folder", folder / "taken", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomic(c.target.string(), "bytes", &error));
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The same check serves both cases: no temp file remains, and the missing folder was not
        // created to make the write succeed.
        EXPECT_EQ(Entries(folder), std::vector<fs::path>{folder / "taken"});
        EXPECT_TRUE(Entries(folder / "taken").empty());
    }
}

// A process killed anywhere in a write leaves the old file, or none where there was none,
// whether the write syncs or not; the next write lands whole.
TEST_F(PrefsTest, AKilledWriteLeavesTheOldFileOrNone) {
    fs::create_directories(folder);
    const std::string newBytes(3000, 'n');
    // With 3,000 bytes to write, the stops lie before the first byte, after one, halfway, and
    // twice after the last but before the rename that puts the file in place.
    const struct {
        WriteStage stage;
        std::size_t bytes;
    } stops[] = {
        {WriteStage::TempOpened, 0}, {WriteStage::PartWritten, 1},     {WriteStage::PartWritten, 1500},
        {WriteStage::Synced, 3000},  {WriteStage::BeforeRename, 3000},
    };
    int n = 0;
    // Two durabilities, with and without an old file, and five stops make 20 runs. The Synced stop
    // is expected in unsynced writes as well, so the hook must be called there in both modes.
    for (const auto durability : {engine::Durability::Synced, engine::Durability::Unsynced}) {
        for (const std::optional<std::string>& old :
             {std::optional<std::string>("old"), std::optional<std::string>()}) {
            for (const auto& stop : stops) {
                SCOPED_TRACE(Str(durability == engine::Durability::Synced ? "synced" : "unsynced",
                                 old ? ", over a file" : ", no file before", ", killed at ",
                                 engine::WriteStageName(stop.stage), " after ", stop.bytes, " bytes"));
                // A new name for each run, so that a temp file left by one killed child cannot
                // affect the next.
                const fs::path target = folder / Str("f", n++);
                if (old) WriteBytes(target, *old);
                const pid_t child = ::fork();
                if (child == 0) {
                    engine::SetWriteFaultHook([&](WriteStage stage, std::size_t bytes) {
                        // _exit ends the child without running destructors or cleanup, so the
                        // half-written temp file stays as after a kill. What was already handed to
                        // the system is kept, so this shows a dying process and not a power cut.
                        if (stage == stop.stage && bytes == stop.bytes) ::_exit(0);  // dies right there
                        return false;
                    });
                    engine::WriteFileAtomic(target.string(), newBytes, nullptr, durability);
                    ::_exit(1);
                }
                ASSERT_GT(child, 0);
                int status = -1;
                ::waitpid(child, &status, 0);
                // Status 0 comes from the hook and 1 from the line after the write. A stop that
                // was never reached would otherwise pass as a survived kill.
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write went past the stop";
                if (old)
                    EXPECT_EQ(ReadBytes(target), *old);
                else
                    EXPECT_FALSE(fs::exists(target));

                std::string error;
                // The leftover temp file from the killed child must not get in the way of a new
                // write to the same target.
                ASSERT_TRUE(engine::WriteFileAtomic(target.string(), newBytes, &error, durability)) << error;
                EXPECT_EQ(ReadBytes(target), newBytes);
            }
        }
    }
}

// The reason the store writes atomically: wherever a write dies, the next start finds
// either the old settings or the new ones, never a broken file.
TEST_F(PrefsTest, InterruptedWriteLeavesOldOrNewSettings) {
    // hasName is needed besides the text, because a deleted key and one holding an empty text both
    // read as "".
    struct State {
        std::string name;
        bool hasName;
    };
    const struct {
        const char* name;
        void (*change)();
        State after;
    } changes[] = {
        {"longer text", [] { Prefs::SetString("Name", "Bea the baker"); }, {"Bea the baker", true}},
        {"delete", [] { Prefs::DeleteKey("Name"); }, {"", false}},
    };
    auto setOld = [] {
        Prefs::SetInt("Sfx", 1);
        Prefs::SetFloat("Volume", 0.8f);
        Prefs::SetString("Name", "Ann");
    };
    // Also checks the two values that the change does not touch, which must survive whatever
    // happens to the write.
    auto readState = [] {
        EXPECT_EQ(Prefs::GetInt("Sfx"), 1);
        EXPECT_EQ(Prefs::GetFloat("Volume"), 0.8f);
        return State{Prefs::GetString("Name"), Prefs::HasKey("Name")};
    };

    Log::ExpectError("stopped by the fault hook");
    // The sink keeps the output readable; errors are still counted, as the checks on ErrorCount
    // below rely on.
    Log::SetSink([](engine::LogLevel, const std::string&) {});  // a few dozen expected errors
    int n = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // A run without faults yields the exact file contents before and after the change. The
        // later runs make the same calls, so their files can be compared byte for byte with these.
        const fs::path scratch = folder / Str("scratch", n++);
        Prefs::Close();
        Prefs::Open(scratch.string());
        setOld();
        const std::string oldBytes = ReadBytes(scratch / "prefs.json");
        change.change();
        const std::string newBytes = ReadBytes(scratch / "prefs.json");
        // If both were the same, "old or new" below would hold without proving anything.
        ASSERT_NE(oldBytes, newBytes);

        struct Fault {
            WriteStage stage;
            std::size_t bytes;
        };
        std::vector<Fault> faults = {{WriteStage::TempOpened, 0}};
        const std::size_t size = newBytes.size();
        // Stops after the first byte, at a third, at half, one byte short of the end, and with all
        // bytes written but the file not yet in place.
        for (std::size_t b : {std::size_t{1}, size / 3, size / 2, size - 1, size}) {
            faults.push_back({WriteStage::PartWritten, b});
        }
        faults.push_back({WriteStage::Synced, newBytes.size()});
        faults.push_back({WriteStage::BeforeRename, newBytes.size()});

        for (const Fault& fault : faults) {
            SCOPED_TRACE(Str(engine::WriteStageName(fault.stage), " after ", fault.bytes, " bytes"));
            const fs::path where = folder / Str("run", n++);
            Prefs::Close();
            Prefs::Open(where.string());
            // The old settings are written before the hook is set, so they land whole and the
            // fault strikes the change alone.
            setOld();

            bool fired = false;
            engine::SetWriteFaultHook([&](WriteStage stage, std::size_t bytes) {
                // `fired` is assigned at every stage, not just set once. It is true at the end
                // only if the matching stage was the last one called, so the writer must have
                // stopped there.
                fired = stage == fault.stage && bytes == fault.bytes;
                return fired;
            });
            const int errorsBefore = Log::ErrorCount();
            change.change();
            engine::SetWriteFaultHook({});
            ASSERT_TRUE(fired);
            EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);

            const std::string bytes = ReadBytes(where / "prefs.json");
            ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << bytes;
            // The failed change is still in memory at this point. The reopen drops it, so that the
            // checks below see what a new start would read from the file.
            Reopen(where);
            EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);  // the leftover temp file is no trouble
            for (const auto& p : Entries(where))
                EXPECT_EQ(p.filename().string().find(".tmp-"), std::string::npos)
                    << p << " outlived the reopen";
            const State read = readState();
            // Which state to expect follows from the bytes found on disk: old bytes must read as
            // "Ann", new bytes as the result of the change.
            const State expected = bytes == oldBytes ? State{"Ann", true} : change.after;
            EXPECT_EQ(read.name, expected.name);
            EXPECT_EQ(read.hasName, expected.hasName);

            // The same change is made again without a fault and must now reach the file, which
            // shows that the interrupted write left nothing that blocks later ones.
            change.change();
            EXPECT_EQ(ReadBytes(where / "prefs.json"), newBytes);
        }
    }
}

}  // namespace
