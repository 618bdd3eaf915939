/*
 * Checks ReadJson and WriteJson, which turn backend JSON into records and records back into JSON.
 * The reading tests feed in short literal texts or the startup fixture and look for one of three
 * outcomes: a value, an absent value without an error, or an error whose message names the faulty
 * field. The writing tests compare exact text, or write, read and write again, which works because
 * key order and number form are fixed. The tests share no state, and only the two startup tests
 * touch the disk, through ReadFixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/backend/records/records.hpp"

namespace Velmora {
namespace {

// VELMORA_SOURCE_DIR is a macro that the build must define as a string. A file that cannot be
// opened gives an empty string, which ReadJson takes as absent and not as an error, so a wrong
// name does not show in read.error.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/client/backend/records/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A reply text, and either the error it must give (a piece of the message) or
// a check of the record it must give.
struct AccountCase {
    const char* label;
    const char* text;
    const char* error;  // nullptr: must read
    // id, level and emailPresent are compared only when error is nullptr; rows that expect an
    // error fill them with 0, 0 and false.
    int id;
    int level;
    bool emailPresent;
};

// Null and missing alike leave a field at its default, and keys match by exact case, which is why
// "Level":9 leaves level at 0. Numbers count by value: 7.0 fits an int and 7.5 does not.
// 4294967296 is 2^32, so a silent wrap to 32 bits would read as 0 instead of failing.
TEST(RecordReading, AccountRepliesFromNullsToWrongTypes) {
    const AccountCase cases[] = {
        {"plain", R"({"id":7,"level":3,"email":"a@b.c"})", nullptr, 7, 3, true},
        {"nulls keep defaults", R"({"id":7,"level":null,"email":null})", nullptr, 7, 0, false},
        {"unknown keys", R"({"id":7,"mood":{"x":[1,2]},"Level":9})", nullptr, 7, 0, false},
        {"integral float for int", R"({"id":7.0})", nullptr, 7, 0, false},
        {"text for int", R"({"id":"7"})", "'id': expected an integer", 0, 0, false},
        {"fraction for int", R"({"id":7.5})", "'id': integer out of range", 0, 0, false},
        {"int too large", R"({"id":4294967296})", "'id'", 0, 0, false},
        {"number for text", R"({"id":7,"email":5})", "'email': expected a string", 0, 0, false},
        {"int for bool", R"({"is_stripe_connected":1})", "'is_stripe_connected'", 0, 0, false},
        {"array for record", R"([{"id":7}])", "expected an object", 0, 0, false},
        {"not JSON", R"({"id":7,)", "not valid JSON", 0, 0, false},
        {"HTML page", "<html>502 Bad Gateway</html>", "not valid JSON", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto read = ReadJson<Ref<Account>>(c.text);
        if (c.error) {
            // Only a piece of the message is looked for, so the rest of its wording may change. An
            // empty error contains none of the pieces, so a text that wrongly reads well fails
            // here.
            EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
            EXPECT_EQ(read.value, nullptr) << "nothing half-filled";
            continue;
        }
        // ASSERTs, because the lines below dereference read.value. They end the whole test, so the
        // rows after a failing one do not run.
        ASSERT_TRUE(read.Ok()) << read.error;
        ASSERT_NE(read.value, nullptr);
        EXPECT_EQ(read.value->id, c.id);
        EXPECT_EQ(read.value->level, c.level);
        EXPECT_EQ(read.value->email.has_value(), c.emailPresent);
    }
}

// Whitespace alone counts as empty. Absence is a null pointer for a record and an empty optional
// for an array, so callers must look at the value even when Ok() holds.
TEST(RecordReading, EmptyTextAndNullAreAbsentWithoutError) {
    for (const char* text : {"", "  \n", "null"}) {
        SCOPED_TRACE(text);
        auto one = ReadJson<Ref<JoinMatch>>(text);
        EXPECT_TRUE(one.Ok());
        EXPECT_EQ(one.value, nullptr);
        auto many = ReadJson<Array<Quest>>(text);
        EXPECT_TRUE(many.Ok());
        EXPECT_FALSE(many.value.has_value());
    }
}

// Unlike an empty text, {} gives a record, with its fields at their defaults.
TEST(RecordReading, EmptyObjectIsAnEmptyRecord) {
    auto read = ReadJson<Ref<StandardResponse>>("{}");
    ASSERT_TRUE(read.Ok());
    ASSERT_NE(read.value, nullptr);
    EXPECT_FALSE(read.value->state);
    EXPECT_FALSE(read.value->message.has_value());
    EXPECT_EQ(read.value->tokens, nullptr);
}

// Paths grow from the outside in: a dot before a member, a zero-based [n] after an array. In the
// second row quests[0] reads well and quests[1] has text for its id, which gives
// 'quests[1].quest_id'. The closing quote is part of the expected text, so a path that goes on or
// stops short does not match.
TEST(RecordReading, NestedFaultsNameTheirPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    const Case cases[] = {
        {R"({"info":{"level":"three"}})", "'info.level'"},
        {R"({"quests":[{"quest_id":1},{"quest_id":"x"}]})", "'quests[1].quest_id'"},
        {R"({"games_and_templates":[{"templates":[{"rewards":{}}]}]})",
         "'games_and_templates[0].templates[0].rewards': expected an array"},
        {R"({"levels":[{"cosmetic_ids":[1,"2"]}]})", "'levels[0].cosmetic_ids[1]'"},
        {R"({"velmora_values":[]})", "'velmora_values': expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = ReadJson<Ref<StartupData>>(c.text);
        EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
        // One fault deep inside drops the whole StartupData, not just the bad element.
        EXPECT_EQ(read.value, nullptr);
    }
}

// Skipped nulls leave no gap: three elements with a null in the middle give size 2, and quest 3
// moves to index 1. Positions in the result can therefore differ from those in the JSON.
TEST(RecordReading, ArraysSkipNullElementsAndRefuseObjects) {
    auto quests = ReadJson<Array<Quest>>(R"([{"quest_id":1},null,{"quest_id":3}])");
    ASSERT_TRUE(quests.Ok());
    ASSERT_EQ(quests.value->size(), 2u);
    EXPECT_EQ((*quests.value)[1]->quest_id, 3);

    auto empty = ReadJson<Array<Quest>>("[]");
    ASSERT_TRUE(empty.Ok());
    ASSERT_TRUE(empty.value.has_value()) << "an empty array is present, not absent";
    EXPECT_TRUE(empty.value->empty());

    // A lone object is not taken as a list of one. It is an error, which tells it apart from an
    // empty text, where the value is absent too but Ok() holds.
    auto object = ReadJson<Array<Quest>>(R"({"state":false})");
    EXPECT_FALSE(object.Ok());
    EXPECT_FALSE(object.value.has_value());
}

// IsGuestAccount is kept out in both directions: the key is ignored when read, and a value set in
// the client is not written.
TEST(RecordReading, ClientOnlyFieldsNeverComeFromTheReply) {
    auto read = ReadJson<Ref<Account>>(R"({"id":1,"IsGuestAccount":true})");
    ASSERT_TRUE(read.Ok());
    EXPECT_FALSE(read.value->IsGuestAccount);
    read.value->IsGuestAccount = true;
    EXPECT_EQ(WriteJson(*read.value).find("IsGuestAccount"), std::string::npos);
}

// The numbers below are those of startup_reply.json, so the fixture and this test must change
// together.
TEST(RecordReading, FullStartupReply) {
    auto read = ReadJson<Ref<StartupData>>(ReadFixture("startup_reply.json"));
    ASSERT_TRUE(read.Ok()) << read.error;
    const StartupData& data = *read.value;
    EXPECT_FALSE(data.message.has_value());
    EXPECT_TRUE(data.is_guest);
    ASSERT_NE(data.info, nullptr);
    EXPECT_EQ(data.info->id, 48213377);
    EXPECT_FLOAT_EQ(data.info->hard_currency_amount, 12.5f);
    EXPECT_FLOAT_EQ(data.info->soft_currency_amount, 1450.0f);
    EXPECT_FALSE(data.info->login.has_value());
    EXPECT_EQ(data.info->CollectedLevelRewardIds(), (std::vector<int>{1, 2}));
    ASSERT_EQ(data.match_summary->size(), 2u);
    EXPECT_TRUE((*data.match_summary)[0]->HasRewardsToCollect());
    EXPECT_EQ((*data.match_summary)[0]->GetGameDataID(), 2);
    EXPECT_FALSE((*data.match_summary)[1]->IsMatchOver());
    EXPECT_EQ((*data.match_summary)[0]->rewards->front()->RewardType(), RewardType::Virtual);
    // Points into the reply held by read, so it must not be used after read is gone.
    const auto& tournament = *(*data.games_and_templates)[0]->templates->front();
    EXPECT_EQ(tournament.entry_price_type, "virtual");
    ASSERT_NE(tournament.GetRankSpecificReward(1), nullptr);
    EXPECT_FLOAT_EQ(tournament.GetRankSpecificReward(1)->virtual_rewards->front()->amount, 180);
    EXPECT_FLOAT_EQ(data.velmora_values->SHOP_BONUS_COINS_AMOUNT, 50);
    EXPECT_TRUE(data.products->front()->IsPremium());
    EXPECT_FLOAT_EQ(data.products->front()->price, 4.99f);
    EXPECT_EQ(data.cosmetics->size(), 2u);
    EXPECT_EQ((*data.levels)[1]->cosmetic_ids, (std::vector<int>{14}));
    EXPECT_EQ(data.quests->front()->questType(), Quest::QuestType::Daily);
    EXPECT_EQ(data.owned_cosmetics->front()->GetCosmeticType(), CosmeticType::Avatar);
}

// Comparing the two texts covers the written fields without a comparison operator on the records.
// A value lost in reading shows as a difference in the second text.
TEST(RecordWriting, StartupReplySurvivesARoundTrip) {
    auto first = ReadJson<Ref<StartupData>>(ReadFixture("startup_reply.json"));
    ASSERT_TRUE(first.Ok());
    std::string written = WriteJson(*first.value);
    auto second = ReadJson<Ref<StartupData>>(written);
    ASSERT_TRUE(second.Ok()) << second.error;
    EXPECT_EQ(WriteJson(*second.value), written);
    // 4.99f is really about 4.98999977, which is what a plain widening to double would print. The
    // comma in the pattern makes sure no digits follow 4.99.
    EXPECT_NE(written.find(R"("price":4.99,)"), std::string::npos) << written;
}

// Keys come out in alphabetical order, not field order: match_id is filled first here, yet
// input_record leads the text. An empty optional is written as null and not left out.
TEST(RecordWriting, AbsentFieldsAreNullAndFloatsKeepTheirShortestForm) {
    SaveMatchBody save{7, 1200.0f, 90.5f, std::nullopt};
    EXPECT_EQ(WriteJson(save),
              R"({"input_record":null,"match_duration":90.5,"match_id":7,"score":1200.0})");

    SignUpBody signUp{"neo", "neo@example.org", "Secret-1", std::nullopt};
    EXPECT_EQ(WriteJson(signUp),
              R"({"email":"neo@example.org","password":"Secret-1","referral_code":null,)"
              R"("username":"neo"})");

    // state has a value from the start and is written as false; the other five keys have none and
    // become null.
    StandardLogin login;
    EXPECT_EQ(WriteJson(login),
              R"({"equipped_cosmetics":null,"message":null,"owned_cosmetics":null,)"
              R"("state":false,"tokens":null,"user_account":null})");
}

// The text is the shortest that reads back to the same float. One third gives 0.33333334, where
// the same value as a double would need 0.3333333432674408. 16777216 is 2^24 and must still print
// without an exponent.
TEST(RecordWriting, FloatText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1200.0f, "1200.0"}, {0.1f, "0.1"},
        {2.5f, "2.5"},       {0.0f, "0.0"},
        {-3.75f, "-3.75"},   {1.0f / 3.0f, "0.33333334"},
        {4.99f, "4.99"},     {16777216.0f, "16777216.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MatchReward reward{std::nullopt, c.value};
        EXPECT_EQ(WriteJson(reward), std::string(R"({"amount":)") + c.text + R"(,"type":null})");
    }
}

// T must be readable as well as writable. The ASSERTs return from this helper only, so the caller
// still goes on to its next body.
template <class T>
void ExpectRoundTrip(const T& body) {
    std::string written = WriteJson(body);
    auto read = ReadJson<Ref<T>>(written);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_NE(read.value, nullptr);
    EXPECT_EQ(WriteJson(*read.value), written);
}

TEST(RecordWriting, EveryRequestBodyRoundTrips) {
    ExpectRoundTrip(SignUpBody{"neo", "neo@example.org", "Secret-1", "ABCDEFGHIJ"});
    ExpectRoundTrip(ReferralCodeBody{"ABCDEFGHIJ"});
    ExpectRoundTrip(EmailBody{"neo@example.org"});
    ExpectRoundTrip(VerificationCodeBody{123456});
    ExpectRoundTrip(LoginBody{"neo@example.org", std::nullopt});
    ExpectRoundTrip(RefreshTokenBody{"r", "a"});
    ExpectRoundTrip(PasswordResetBody{654321, "New-Secret-2"});
    ExpectRoundTrip(JoinMatchBody{3, 12, true});
    ExpectRoundTrip(JoinFirstMatchBody{1});
    ExpectRoundTrip(SaveMatchBody{9, 0.1f, 120.0f, "VlJFQwE="});
    // The body holds its quests by pointer, so the record is put in a shared one first.
    auto quest =
        std::make_shared<QuestDetails>(QuestDetails::Make(3, "DESTROY_ITEM_NB", "BUBBLE_RED", 12));
    ExpectRoundTrip(SaveMatchWithQuestsBody{9, 1200.0f, 120.0f, {quest}, "VlJFQwE="});
    ExpectRoundTrip(SaveMatchWithQuestsBody{9, 1200.0f, 120.0f, {}, std::nullopt});
    ExpectRoundTrip(WithdrawAmountBody{2500});
    ExpectRoundTrip(WithdrawPayPalBody{"pay@example.org", "203.0.113.7", 25});
    ExpectRoundTrip(BankingInfo::FromPayPalEmail("pay@example.org"));
}

// An empty list is written as [], where an empty optional would be null. SaveMatchBody must not
// carry the key at all.
TEST(RecordWriting, TrackedQuestsAreSentAsAnArrayEvenWhenEmpty) {
    EXPECT_NE(WriteJson(SaveMatchWithQuestsBody{9, 1.0f, 2.0f, {}, std::nullopt})
                  .find(R"("tracked_quests":[])"),
              std::string::npos);
    EXPECT_EQ(WriteJson(SaveMatchBody{9, 1.0f, 2.0f, std::nullopt}).find("tracked_quests"),
              std::string::npos);
}

// Writing keeps a null entry as null, but reading skips it, so two entries come back as one. Such
// a list would not pass ExpectRoundTrip.
TEST(RecordWriting, ListsOfRecords) {
    RefList<QuestDetails> list = {
        std::make_shared<QuestDetails>(QuestDetails::Make(1, "COMPLETE_CONDITION", "WIN", 1)),
        nullptr,
    };
    std::string written = WriteJson(list);
    EXPECT_EQ(written, R"([{"current_progression":1,"quest_check_data":"WIN",)"
                       R"("quest_check_game_id":1,"quest_check_type":"COMPLETE_CONDITION"},null])");
    auto read = ReadJson<Array<QuestDetails>>(written);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value->size(), 1u);
}

}  // namespace
}  // namespace Velmora
