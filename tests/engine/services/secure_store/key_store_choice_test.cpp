/*
 * Checks which key store MakeKeyStore hands back for a folder, depending on its first argument, on
 * what the session bus offers and on a record kept in the folder. Tests that need a certain bus
 * situation set environment variables first, then pass the chosen store to ExpectWorkingFileStore,
 * which saves a token and reads it back through a second store object. The fixture gives each test
 * a folder of its own, because a record left in a shared one would steer the next choice.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log/log.hpp"
#include "engine/services/secure_store/file_key_store.hpp"
#include "engine/services/secure_store/make_key_store.hpp"
#include "engine/services/secure_store/secret_service_key_store.hpp"

namespace Velmora::Engine {
namespace {

// The chooser under the session-bus settings a user or a build machine may have (no test in
// this process opens a working bus first: the library would keep it). The fixture
// puts the environment back afterwards.
class KeyStoreChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-choice-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind by an earlier process with the same id could still hold a record,
        // so it goes first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (auto* name : {kBusVariable, kRuntimeVariable}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        StopBus();
        const char* names[] = {kBusVariable, kRuntimeVariable};
        // Matches names and saved values by index, so both lists must keep the order bus address,
        // then runtime folder.
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]) {
                ::setenv(names[i], saved[i]->c_str(), 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        std::filesystem::remove_all(folder);
        Log::SetStderrEnabled(true);
    }

    // A private session bus on which nobody offers secrets; false where there is no bus daemon.
    bool StartEmptyBus() {
        if (!std::filesystem::exists("/usr/bin/dbus-daemon")) return false;
        // With --fork the launched process exits once the daemon runs in the background, so pclose
        // below does not wait for the daemon to end. Both print options name descriptor 1, which
        // is the pipe read here.
        FILE* out = ::popen(
            "/usr/bin/dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1",
            "r");
        if (!out) return false;
        char address[512] = {};
        long pid = 0;
        // The address is expected on the first line and the process id after it.
        bool read = std::fgets(address, sizeof address, out) && std::fscanf(out, "%ld", &pid) == 1;
        ::pclose(out);
        if (!read || pid <= 0) return false;
        busPid = static_cast<pid_t>(pid);
        // fgets keeps the line end, which would otherwise become part of the address.
        std::string text(address);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        ::setenv(kBusVariable, text.c_str(), 1);
        return true;
    }
    void StopBus() {
        // kill with a pid of 0 would signal the whole process group of the test, hence the check;
        // the reset makes a second call do nothing.
        if (busPid > 0) ::kill(busPid, SIGTERM);
        busPid = 0;
    }

    static constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";
    static constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";
    std::filesystem::path folder;
    std::vector<std::optional<std::string>> saved;
    pid_t busPid = 0;
};

// A record that cannot be opened gives an empty string.
std::string ReadRecordText(const std::filesystem::path& record) {
    std::ifstream in(record);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file store in the folder, working: what a fallback has to hand back.
void ExpectWorkingFileStore(KeyStore* store, const std::filesystem::path& folder) {
    // The cast gives null for a missing store as well as for another kind of store, so one
    // assertion covers both.
    auto* file = dynamic_cast<FileKeyStore*>(store);
    ASSERT_NE(file, nullptr) << "the file store is chosen";
    EXPECT_EQ(file->File(), folder / FileKeyStore::kFileName);
    ASSERT_TRUE(store->Save("Access_token", "Access_token_key", "a-1"));
    EXPECT_TRUE(std::filesystem::exists(folder / FileKeyStore::kFileName));
    // A fresh store object has to find the value, so it must have reached the file and not just
    // the first object's memory.
    EXPECT_EQ(FileKeyStore(folder).Get("Access_token", "Access_token_key"), "a-1");
}

TEST_F(KeyStoreChoiceTest, DataFolderOrHeadlessRunsUseTheFileStoreWhateverTheDesktopHas) {
    // The temporary store lives until the end of this full expression, so the raw pointer is valid
    // throughout the check.
    ExpectWorkingFileStore(MakeKeyStore(false, folder).get(), folder);
}

TEST_F(KeyStoreChoiceTest, FallsBackToTheFileStoreWhenNoSecretServiceAnswers) {
    const struct {
        const char* name;
        std::optional<std::string> busAddress;
        bool runtimeFolderWithoutBus;
    } cases[] = {
        {"bus address of a socket that is not there", "unix:path=/nonexistent/velmora-bus", false},
        {"unreadable bus address", "not an address", false},
        {"no bus address and no bus socket (no bus is launched)", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.busAddress) {
            ::setenv(kBusVariable, c.busAddress->c_str(), 1);
        } else {
            ::unsetenv(kBusVariable);
        }
        // With the address unset, a bus client can still find a socket through the runtime folder,
        // so that is pointed at the test folder, which has none.
        if (c.runtimeFolderWithoutBus) ::setenv(kRuntimeVariable, folder.c_str(), 1);
        EXPECT_FALSE(SecretServiceKeyStore::ServiceAnswers());
        // The pointer difference is the index of the case, 0 to 2. Each case gets its own
        // subfolder, or the record of the first would decide the others.
        auto sub = folder / std::to_string(&c - cases);
        std::filesystem::create_directories(sub);
        ExpectWorkingFileStore(MakeKeyStore(true, sub).get(), sub);
    }
}

TEST_F(KeyStoreChoiceTest, ABusWithoutASecretServiceGivesTheFileStore) {
    if (!StartEmptyBus()) GTEST_SKIP() << "no dbus-daemon to start";
    // Unlike in the cases above, the bus itself can be reached here; just the service is missing
    // from it.
    EXPECT_FALSE(SecretServiceKeyStore::ServiceAnswers());
    ExpectWorkingFileStore(MakeKeyStore(true, folder).get(), folder);
}

// Windowed and headless runs on one folder use the store the folder recorded.
TEST_F(KeyStoreChoiceTest, TheFolderRecordsItsStoreAndLaterRunsKeepToIt) {
    const auto record = folder / kKeyStoreRecordFileName;
    ExpectWorkingFileStore(MakeKeyStore(false, folder).get(), folder);
    ASSERT_TRUE(std::filesystem::exists(record));
    // The folder is already recorded as using the file store, so asking with true must not switch
    // it, even on a desktop that has a Secret Service.
    ExpectWorkingFileStore(MakeKeyStore(true, folder).get(), folder);

    // A folder whose tokens are in the Secret Service never quietly reads another store.
    std::ofstream(record) << R"({"key_store":"secret-service"})";
    ::setenv(kBusVariable, "unix:path=/nonexistent/velmora-bus", 1);
    std::string error;
    // On a folder without a record, false picks the file store. Here the record wins, and as its
    // store cannot be reached the result is null with an explanation.
    EXPECT_EQ(MakeKeyStore(false, folder, &error), nullptr);
    EXPECT_NE(error.find("Secret Service"), std::string::npos) << error;
    EXPECT_NE(error.find(record.string()), std::string::npos) << error;

    // An unreadable record is chosen again.
    std::ofstream(record) << "{damaged";
    // A damaged record counts as no record rather than as an error, and the new choice is written
    // over it.
    ExpectWorkingFileStore(MakeKeyStore(false, folder).get(), folder);
    EXPECT_NE(ReadRecordText(record).find("\"file\""), std::string::npos);
}

}  // namespace
}  // namespace Velmora::Engine
