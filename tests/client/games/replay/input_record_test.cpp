#include "client/match/replay/input_record.hpp"

#include <gtest/gtest.h>

namespace Velmora::Replay {
namespace {
TEST(InputRecordFormat, Placeholder) {}
}  // namespace
}  // namespace Velmora::Replay
