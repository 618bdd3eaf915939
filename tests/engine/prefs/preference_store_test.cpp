/*
 * Tests a key-value store that keeps ints, floats and strings in memory and writes them to a JSON
 * file. Most tests set values, save, and open a second store on the same path, so that what is
 * checked comes from disk. Others plant damaged files, make saves fail, read while another thread
 * writes, or pass invented times to the auto flush. A dirty flag links these parts: changes set
 * it, a successful write clears it and a failed one leaves it for a retry.
 */
#include "engine/prefs/preference_store.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a store opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

fs::path MakeTemporaryFolder(const char* prefix) {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
    // writable buffer; the string then holds the real path.
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A private data folder per test, and the log captured outside it so the folder
// holds only what the store wrote.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = MakeTemporaryFolder("velmora_prefs_");
        logFolder_ = MakeTemporaryFolder("velmora_prefs_log_");
        Log::SetStderrEnabled(false);
        Log::SetFile(logFolder_ / "log.txt");
    }
    void TearDown() override {
        // The log lets go of its file before the folder holding it is removed.
        Log::SetFile({});
        Log::SetStderrEnabled(true);
        fs::remove_all(folder_);
        fs::remove_all(logFolder_);
    }

    fs::path File() const { return folder_ / PreferenceStore::kFileName; }
    std::string Logged() const { return ReadFile(logFolder_ / "log.txt"); }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so names are sorted to make comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    fs::path logFolder_;
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveSaveAndReopen) {
    // JSON inside a JSON string: its quotes have to be escaped on writing and restored on reading.
    const std::string questJson = R"([{"quest_id":3,"progress":1.5}])";
    {
        // The inner scope ends this store before the file is reopened, so the values below can
        // come only from disk.
        PreferenceStore store(File());
        store.SetInt("GuestID", 123456);
        store.SetInt("Negative", std::numeric_limits<int>::min());
        store.SetInt("Largest", std::numeric_limits<int>::max());
        store.SetFloat("MasterVolumeValue", 0.1f);
        store.SetFloat("LastMatchDuration", 1200.0f);
        store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("NegativeZero", -0.0f);
        store.SetString("LastQuestDetailsSaved", questJson);
        store.SetString("Empty", "");
        store.SetString("Unicode", "h\u00e9llo \"quoted\"\n\u65e5\u672c");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("GuestID"), 123456);
    EXPECT_EQ(reopened.GetInt("Negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.GetInt("Largest"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened.GetFloat("MasterVolumeValue"), 0.1f);
    EXPECT_EQ(reopened.GetFloat("LastMatchDuration"), 1200.0f);
    EXPECT_EQ(reopened.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    // Negative zero equals zero under ==, so the sign bit is checked. The default is positive,
    // which makes a missing key fail too.
    EXPECT_TRUE(std::signbit(reopened.GetFloat("NegativeZero", 1.0f)));
    EXPECT_EQ(reopened.GetString("LastQuestDetailsSaved"), questJson);
    EXPECT_TRUE(reopened.HasKey("Empty"));
    // A default other than the empty string tells a stored empty value from an absent key.
    EXPECT_EQ(reopened.GetString("Empty", "default"), "");
    EXPECT_EQ(reopened.GetString("Unicode"), "h\u00e9llo \"quoted\"\n\u65e5\u672c");
    EXPECT_FALSE(reopened.IsDirty());
}

TEST_F(PreferenceStoreTest, FloatsAreWrittenThroughTheirShortestText) {
    PreferenceStore store(File());
    store.SetFloat("a", 0.1f);
    store.SetFloat("b", 1200.0f);
    store.SetFloat("c", 0.3f);
    ASSERT_TRUE(store.Save());
    const nlohmann::json file = nlohmann::json::parse(ReadFile(File()));
    // Widened to double, 0.1f prints as 0.10000000149011612. The store must write the short
    // decimal that reads back as the same float.
    EXPECT_EQ(file["values"]["a"].dump(), R"({"float":0.1})");
    // The trailing .0 keeps a whole-numbered float recognisable as a float.
    EXPECT_EQ(file["values"]["b"].dump(), R"({"float":1200.0})");
    const std::string text = ReadFile(File());
    // The line break straight after the digits shows that no further digits follow.
    EXPECT_NE(text.find("\"float\": 0.1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.10000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.30000001"), std::string::npos) << text;

    // Every float comes back with the same bits.
    std::vector<float> values;
    // Runs from about -1096 to 1096 with a divisor cycling through 1 to 7, which gives many uneven
    // fractions of both signs, and zero at i = 1500.
    for (int i = 0; i < 3000; ++i) values.push_back((i - 1500) * 0.7310173f / (1 + i % 7));
    for (std::size_t i = 0; i < values.size(); ++i) store.SetFloat(std::to_string(i), values[i]);
    ASSERT_TRUE(store.Save());
    PreferenceStore reopened(File());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(reopened.GetFloat(std::to_string(i)), values[i]) << i;
}

TEST_F(PreferenceStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    PreferenceStore store;
    store.SetInt("int", 7);
    store.SetFloat("float", 0.5f);
    // Text that looks like a number is still a string: GetInt below gives the default and does not
    // parse it.
    store.SetString("string", "1");

    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");

    // A key holds one value: setting another type replaces it.
    store.SetFloat("int", 2.0f);
    // The float 2.0 is not converted for an int read, even though it is a whole number.
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetFloat("int"), 2.0f);
}

TEST_F(PreferenceStoreTest, HasKeyAndDeleteKeyIgnoreTheType) {
    PreferenceStore store(File());
    store.SetInt("GuestID", 5);
    // A stored zero must still count as present.
    store.SetFloat("isHapticActivated", 0.0f);
    store.SetString("LastQuestDetailsSaved", "[]");
    for (const char* key : {"GuestID", "isHapticActivated", "LastQuestDetailsSaved"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    // Keys are case-sensitive.
    EXPECT_FALSE(store.HasKey("guestid"));

    store.DeleteKey("GuestID");
    store.DeleteKey("LastQuestDetailsSaved");
    // Deleting a key that was never stored does no harm.
    store.DeleteKey("never stored");
    EXPECT_FALSE(store.HasKey("GuestID"));
    EXPECT_EQ(store.GetInt("GuestID", -1), -1);
    ASSERT_TRUE(store.Save());

    PreferenceStore reopened(File());
    EXPECT_FALSE(reopened.HasKey("GuestID"));
    EXPECT_FALSE(reopened.HasKey("LastQuestDetailsSaved"));
    EXPECT_TRUE(reopened.HasKey("isHapticActivated"));

    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("isHapticActivated"));
    // Clearing is a change too and needs a save to reach the file.
    EXPECT_TRUE(reopened.IsDirty());
}

TEST_F(PreferenceStoreTest, ADamagedFileStartsEmptyAndIsKeptAside) {
    struct Case {
        const char* name;
        // A std::string with a given length, because one case contains zero bytes that would cut a
        // C string short.
        std::string text;
    };
    const std::vector<Case> cases = {
        {"truncated", R"({"version":1,"values":{"GuestID":{"int":5},"LastMatch)"},
        {"empty", ""},
        {"root is an array", R"([{"GuestID":{"int":5}}])"},
        {"root is a number", "42"},
        {"root is a string", R"("values")"},
        {"values is not an object", R"({"version":1,"values":[1,2]})"},
        {"values missing", R"({"version":1})"},
        {"binary garbage", std::string("\x00\xff\xfe\x89PNG\r\n\x1a\n\x00\x01", 14)},
    };
    for (const Case& c : cases) {
        WriteFile(File(), c.text);
        // Removes the copy left by the previous case, so each case has to produce its own. On the
        // first pass there is none, and remove simply returns false.
        fs::remove(File().string() + ".damaged");
        const std::string before = Logged();

        PreferenceStore store(File());
        EXPECT_FALSE(store.HasKey("GuestID")) << c.name;
        // The log is one growing file for the whole test, so a new warning shows as added length.
        EXPECT_GT(Logged().size(), before.size()) << c.name << ": no warning logged";
        // The copy set aside must match byte for byte, so that its content could still be
        // recovered.
        EXPECT_EQ(ReadFile(File().string() + ".damaged"), c.text) << c.name;

        // The store stays usable after a damaged start, and its save puts a good file back in
        // place.
        store.SetInt("GuestID", 9);
        ASSERT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(PreferenceStore(File()).GetInt("GuestID"), 9) << c.name;
    }
}

TEST_F(PreferenceStoreTest, UnreadableEntriesAreSkippedAndTheRestKept) {
    // The document itself is well formed, so entries are judged one by one. For instance,
    // 4294967296 is 2 to the power 32 and does not fit an int, 1e300 is far above the largest
    // float of about 3.4e38, and an entry with two types is ambiguous.
    WriteFile(File(), R"({"version":1,"values":{
        "good int": {"int": 3},
        "good float": {"float": 0.25},
        "good string": {"string": "x"},
        "int too large": {"int": 4294967296},
        "int given as float": {"int": 1.5},
        "float as text": {"float": "0.5"},
        "float out of range": {"float": 1e300},
        "string as number": {"string": 3},
        "unknown type": {"bool": true},
        "two types": {"int": 1, "float": 1.0},
        "not an object": 5,
        "null": null
    }})");
    const std::string before = Logged();
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("good int"), 3);
    EXPECT_EQ(store.GetFloat("good float"), 0.25f);
    EXPECT_EQ(store.GetString("good string"), "x");
    for (const char* key :
         {"int too large", "int given as float", "float as text", "float out of range",
          "string as number", "unknown type", "two types", "not an object", "null"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_GT(Logged().size(), before.size());
    // Skipping single entries logs a warning but does not set the whole file aside.
    EXPECT_FALSE(fs::exists(File().string() + ".damaged"));
}

TEST_F(PreferenceStoreTest, AMissingFileOrAFolderInItsPlaceStartsEmpty) {
    // The folder "sub" does not exist yet, which is no error when opening.
    PreferenceStore missing(folder_ / "sub" / "prefs.json");
    EXPECT_FALSE(missing.HasKey("GuestID"));
    missing.SetInt("GuestID", 1);
    EXPECT_TRUE(missing.Save()) << "the data folder is created on the first save";

    // A folder with the file's own name makes the save fail. The store must report that, stay
    // dirty and leave the folder alone.
    fs::create_directory(File());
    PreferenceStore blocked(File());
    blocked.SetInt("GuestID", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_TRUE(blocked.IsDirty());
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(PreferenceStoreTest, SaveLeavesNoTemporaryFileAndReplacesTheOldFile) {
    PreferenceStore store(File());
    for (int i = 0; i < 5; ++i) {
        store.SetInt("count", i);
        ASSERT_TRUE(store.Save());
        // Checked after each save: neither a temporary file nor a backup may remain beside the
        // real one.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{PreferenceStore::kFileName});
        EXPECT_EQ(PreferenceStore(File()).GetInt("count"), i);
    }
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheOldFileAndStaysDirty) {
    PreferenceStore store(File());
    store.SetInt("count", 1);
    ASSERT_TRUE(store.Save());
    // Kept to prove later that the failed save did not alter a single byte.
    const std::string saved = ReadFile(File());

    // A file-size limit makes the write fail part-way, for any user (root included).
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the store can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // Only the soft limit is lowered, to 64 KiB, so the original can be restored without extra
    // rights. The payload of 1 MiB is sure to exceed it.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    store.SetInt("count", 2);
    store.SetString("payload", std::string(1 << 20, 'x'));
    // Results are stored and checked only after the limit and the handler are back, so the checks
    // and their output do not run under the limit.
    const bool saved1 = store.Save();
    const bool flushed = store.FlushIfDirty();
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved1);
    EXPECT_FALSE(flushed);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadFile(File()), saved);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{PreferenceStore::kFileName});
    // The store is still dirty, so with the limit gone a plain flush writes the pending values
    // without setting them again.
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(PreferenceStore(File()).GetInt("count"), 2);
}

TEST_F(PreferenceStoreTest, AReaderNeverSeesATornFile) {
    PreferenceStore store(File());
    store.SetString("payload", std::string(1 << 18, 'a'));
    ASSERT_TRUE(store.Save());

    // Shared by both threads, hence atomic: the flag ends the reader, and the counters are read
    // after the join.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        while (!done) {
            const std::string text = ReadFile(File());
            const auto parsed = nlohmann::json::parse(text, nullptr, false);
            // With exceptions turned off, a failed parse gives a discarded value. An empty read
            // counts as torn as well, so a moment without a file between two saves would also be
            // caught.
            if (parsed.is_discarded()) ++torn;
            ++reads;
        }
    });
    // Odd rounds grow and even rounds shrink the payload around 262144 characters. The smallest,
    // at i = 58, is 262144 - 4099 * 58 = 24402, so the length never goes below zero.
    for (int i = 0; i < 60; ++i) {
        // Sizes change with every save, so a torn or truncated file cannot pass as whole.
        store.SetString("payload", std::string((1 << 18) + (i % 2 ? 7919 * i : -4099 * i),
                                               static_cast<char>('a' + i % 26)));
        store.SetInt("round", i);
        ASSERT_TRUE(store.Save());
    }
    done = true;
    reader.join();
    // Without at least one read, the zero torn count would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(PreferenceStore(File()).GetInt("round"), 59);
}

TEST_F(PreferenceStoreTest, OnlyChangesMakeTheStoreDirty) {
    PreferenceStore store(File());
    EXPECT_FALSE(store.IsDirty());
    // Having nothing to write counts as success, and no file is created for it.
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(fs::exists(File())) << "nothing to write yet";

    store.SetFloat("LastMatchDuration", 10.0f);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(store.IsDirty());

    struct Case {
        const char* name;
        // Plain function pointers suffice, as the lambdas capture nothing.
        void (*change)(PreferenceStore&);
        bool dirty;
    };
    const Case cases[] = {
        {"same float", [](PreferenceStore& s) { s.SetFloat("LastMatchDuration", 10.0f); }, false},
        {"new float", [](PreferenceStore& s) { s.SetFloat("LastMatchDuration", 9.98f); }, true},
        {"same value, other type", [](PreferenceStore& s) { s.SetInt("LastMatchDuration", 10); },
         true},
        {"delete of an absent key", [](PreferenceStore& s) { s.DeleteKey("absent"); }, false},
        {"refused float",
         [](PreferenceStore& s) {
             // NaN has no JSON form, so the set is refused: the key does not appear and the store
             // stays clean.
             s.SetFloat("x", std::numeric_limits<float>::quiet_NaN());
             EXPECT_FALSE(s.HasKey("x"));
         },
         false},
        {"sign of zero", [](PreferenceStore& s) { s.SetFloat("zero", -0.0f); }, true},
        {"delete", [](PreferenceStore& s) { s.DeleteKey("zero"); }, true},
    };
    // Each case starts from the same saved values, 10.0 and positive zero, so changes made by the
    // case before do not count. Setting -0.0 over 0.0 must make the store dirty although the two
    // compare equal, so a plain == would not be enough to detect changes.
    for (const Case& c : cases) {
        store.SetFloat("LastMatchDuration", 10.0f);
        store.SetFloat("zero", 0.0f);
        ASSERT_TRUE(store.FlushIfDirty());
        c.change(store);
        EXPECT_EQ(store.IsDirty(), c.dirty) << c.name;
    }
}

TEST_F(PreferenceStoreTest, AutoFlushWritesAtMostOncePerInterval) {
    using namespace std::chrono_literals;
    PreferenceStore store(File());
    store.SetAutoFlushInterval(3s);
    // Time is passed in, so the test needs no waiting. Starting 100 hours after the clock's zero
    // point keeps it clear of a default time value.
    const auto start = std::chrono::steady_clock::time_point{} + 100h;

    store.SetInt("LastScoreSaved", 1);
    // The first flush is not held back by the interval and writes at once.
    EXPECT_TRUE(store.AutoFlush(start));
    EXPECT_EQ(PreferenceStore(File()).GetInt("LastScoreSaved"), 1);

    store.SetInt("LastScoreSaved", 2);
    EXPECT_FALSE(store.AutoFlush(start + 1s));
    // One millisecond short is still too early, while exactly 3 seconds is enough. False means
    // that changes are waiting, and the file keeps the old value.
    EXPECT_FALSE(store.AutoFlush(start + 2999ms));
    EXPECT_EQ(PreferenceStore(File()).GetInt("LastScoreSaved"), 1);
    EXPECT_TRUE(store.AutoFlush(start + 3s));
    EXPECT_EQ(PreferenceStore(File()).GetInt("LastScoreSaved"), 2);
    // Only 1 ms after the last write, yet true: the interval matters only while something is
    // unsaved.
    EXPECT_TRUE(store.AutoFlush(start + 3001ms)) << "nothing left to write";
}

TEST_F(PreferenceStoreTest, AStoreWithoutAFileKeepsValuesInMemory) {
    PreferenceStore store;
    store.SetInt("GuestID", 3);
    // With no path there is nowhere to write, so saving fails, but the values stay readable and
    // the store stays dirty.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.FlushIfDirty());
    EXPECT_EQ(store.GetInt("GuestID"), 3);
    EXPECT_TRUE(store.IsDirty());

    PreferenceStore& main = PreferenceStore::Main();
    // Main gives the same store on each call, so what is opened or set here is seen by other users
    // in the process.
    EXPECT_EQ(&main, &PreferenceStore::Main());
    main.Open(File());
    main.SetString("LocaleSelected", "x");
    EXPECT_TRUE(main.FlushIfDirty());
    EXPECT_EQ(PreferenceStore(File()).GetString("LocaleSelected"), "x");
    // The new path has no file, so the store becomes empty. The locale was flushed first and
    // remains in the earlier file.
    main.Open(folder_ / "other.json");
    EXPECT_FALSE(main.HasKey("LocaleSelected")) << "Open replaces what the store held";
}

}  // namespace
}  // namespace Velmora::Engine
