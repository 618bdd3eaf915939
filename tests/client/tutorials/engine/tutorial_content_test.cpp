#include "client/tutorials/engine/tutorial_content.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Velmora {
namespace {

TEST(TutorialContentTest, ReadsAStepList) {
    std::string error;
    const auto content = TutorialContent::Parse(R"({
        "_gameTutorialKey": "match3TutorialCompleted", "_hideOnTutorialEnd": true,
        "_tutorialSteps": [
          {"showDialogue": true, "localizedDialogueToShow": {"table": "Game_General", "key": "K"}},
          {"showRuleInfo": true, "ruleDuration": 1.5, "isBackgroundActive": false},
          {"waitingForAction": "SwapGem", "gameObjectsToDisplay": ["Hand", null, ""],
           "functionsOnStep": [{"name": "ActivateInputs", "args": [1, "a"]}]}]})",
                                                error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->_gameTutorialKey, "match3TutorialCompleted");
    EXPECT_TRUE(content->_hideOnTutorialEnd);
    ASSERT_EQ(content->_tutorialSteps.size(), 3u);
    EXPECT_EQ(content->_tutorialSteps[0].localizedTable, "Game_General");
    EXPECT_TRUE(content->_tutorialSteps[0].isBackgroundActive);
    EXPECT_FLOAT_EQ(content->_tutorialSteps[1].ruleDuration, 1.5f);
    EXPECT_FALSE(content->_tutorialSteps[1].isBackgroundActive);
    const GameTutorialStep& action = content->_tutorialSteps[2];
    EXPECT_EQ(action.waitingForAction, WaitForAction::SwapGem);
    EXPECT_EQ(action.gameObjectsToDisplay, std::vector<std::string>{"Hand"});
    ASSERT_EQ(action.functionsOnStep.size(), 1u);
    EXPECT_EQ(action.functionsOnStep[0].args, (std::vector<std::string>{"1", "a"}));
}

TEST(TutorialContentTest, RefusesDamagedFiles) {
    const char* damaged[] = {
        "",
        "[1, 2]",
        R"({"_tutorialSteps": []})",
        R"({"_gameTutorialKey": "k"})",
        R"({"_gameTutorialKey": "k", "_tutorialSteps": [{"waitingForAction": "Dance"}]})",
        R"({"_gameTutorialKey": "k", "_tutorialSteps": [{"ruleDuration": "long"}]})",
        R"({"_gameTutorialKey": "k", "_tutorialSteps": [{"functionsOnStep": [{"args": []}]}]})",
        R"({"_gameTutorialKey": "k", "_tutorialSteps": [{"gameObjectsToDisplay": "Hand"}]})",
        R"({"_gameTutorialKey": "k", "_tutorialSteps": [3]})",
        R"({"_gameTutorialKey": "k", "_tutorialSteps": [{}]})",
    };
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i]);
        std::string error;
        const bool valid = TutorialContent::Parse(damaged[i], error).has_value();
        EXPECT_EQ(valid, i + 1 == std::size(damaged)) << error;
    }
}

TEST(TutorialContentTest, EveryActionNameRoundTrips) {
    for (int value = 0; value <= static_cast<int>(WaitForAction::Button); ++value) {
        const auto action = static_cast<WaitForAction>(value);
        EXPECT_EQ(ParseWaitForAction(WaitForActionName(action)), action);
    }
}

}  // namespace
}  // namespace Velmora
