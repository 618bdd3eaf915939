/*
 * Checks how an installation gets its device id: a random-looking id is stored in its data folder,
 * and a value derived from it is what callers receive. The tests give each installation its own
 * folder and compare the stored text, the derived value and a second call. They also cover a
 * damaged file and a folder that cannot hold one.
 */
#include "client/backend/pipeline/device_identity.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace Velmora {
namespace {

namespace fs = std::filesystem;

class DeviceIdentityTest : public ::testing::Test {
  protected:
    // The process id keeps test runs at the same time apart. Process ids are reused, so leftovers
    // are removed before the folders are made.
    DeviceIdentityTest()
        : root_(fs::temp_directory_path() / ("velmora-device-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
    }
    ~DeviceIdentityTest() override { fs::remove_all(root_); }

    static std::string Stored(const fs::path& folder) {
        std::ifstream in(folder / DeviceIdentity::kFileName);
        std::string id;
        std::getline(in, id);
        return id;
    }

    fs::path root_;
};

TEST_F(DeviceIdentityTest, EachInstallationIsItsOwnDeviceAndKeepsItsId) {
    const std::string a = DeviceIdentity::ForInstallation(root_ / "a");
    const std::string b = DeviceIdentity::ForInstallation(root_ / "b");
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b) << "two data folders on one machine";
    EXPECT_EQ(DeviceIdentity::ForInstallation(root_ / "a"), a) << "the next run";

    const std::string stored = Stored(root_ / "a");
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_NE(stored, a) << "what is sent is a hash of the stored id";
    // Deriving again from the stored text must give the same value, which is how the id survives a
    // restart.
    EXPECT_EQ(DeviceIdentity::Derive(stored), a);

    std::ifstream machine("/etc/machine-id");
    std::string machineId;
    // Where the machine id cannot be read, this check is skipped.
    if (machine >> machineId) {
        EXPECT_NE(DeviceIdentity::Derive(machineId), a) << "nothing comes from the machine id";
    }
}

TEST_F(DeviceIdentityTest, ADamagedFileIsKeptAsideAndANewIdMade) {
    const fs::path folder = root_ / "a";
    {
        // The inner block closes the stream, so the text is on disk before the id is read.
        std::ofstream out(folder / DeviceIdentity::kFileName);
        out << "not an id\n";
    }
    const std::string uid = DeviceIdentity::ForInstallation(folder);
    EXPECT_EQ(uid.size(), 32u);
    EXPECT_EQ(DeviceIdentity::Derive(Stored(folder)), uid);
    std::ifstream kept(folder / (std::string(DeviceIdentity::kFileName) + ".damaged"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "not an id");
}

TEST_F(DeviceIdentityTest, AFolderThatCannotKeepAnIdGivesAOneOffId) {
    // A regular file stands where the folder should be, so nothing can be created below it. The
    // call then gives the same value as Uid().
    const fs::path missing = root_ / "a" / "file-not-folder";
    std::ofstream(missing) << "x";
    EXPECT_EQ(DeviceIdentity::ForInstallation(missing), DeviceIdentity::Uid());
    EXPECT_EQ(DeviceIdentity::Uid().size(), 32u);
}

}  // namespace
}  // namespace Velmora
