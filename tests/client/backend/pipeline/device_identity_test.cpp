/*
 * Checks that the device uid is a repeatable 32-character value that changes with the machine id
 * and does not contain it.
 */
#include "client/backend/pipeline/device_identity.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace Velmora {
namespace {

TEST(DeviceIdentity, DerivedNeverTheRawMachineId) {
    const std::string machine = "4c4c4544003957108052b4c04f384b32";
    auto uid = DeviceIdentity::Derive(machine);
    EXPECT_EQ(uid.size(), 32u);
    EXPECT_EQ(uid, DeviceIdentity::Derive(machine)) << "stable";
    EXPECT_NE(uid, machine);
    EXPECT_NE(uid, DeviceIdentity::Derive("4c4c4544003957108052b4c04f384b33"));

    // The comparison is skipped when the file is absent or empty, since searching for an empty
    // string would match at position 0.
    std::ifstream in("/etc/machine-id");
    std::string actual;
    if (in >> actual) {
        EXPECT_EQ(DeviceIdentity::Uid().find(actual), std::string::npos);
    }
    EXPECT_EQ(DeviceIdentity::Uid(), DeviceIdentity::Uid());
}

}  // namespace
}  // namespace Velmora
