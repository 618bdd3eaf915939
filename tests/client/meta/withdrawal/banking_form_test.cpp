/*
 * Builds the banking form and checks that its date lists follow each other: changing year or month
 * refills the days and pulls the chosen day back when it no longer exists.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "client/meta/withdrawal/banking_information_popup.hpp"
#include "client/meta/withdrawal/withdrawal_popups_builder.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

// The year is taken from the UTC date, not from local time.
int ThisYear() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

class BankingFormTest : public Engine::Testing::UiFixture {};

// Days follow the chosen month and year, the chosen day kept up to the month's last.
TEST_F(BankingFormTest, TheDayListFollowsMonthAndYear) {
    BankingInformationPopup& form =
        *BuildWithdrawalPopups(Engine::UiFactory::CreateCanvas("Popups")).bankingInformation;
    ASSERT_EQ(form._month->Options().size(), 12u);
    EXPECT_EQ(form._year->Options().front(), std::to_string(ThisYear()));
    EXPECT_EQ(form._year->Options().back(), "1900");
    ASSERT_FALSE(form.Countries().empty());
    EXPECT_EQ(form._country->Options().front(), form.Countries().front().first);

    // Years run downwards from the current one, so the index is the distance back: in 2030, index
    // 6 would be 2024.
    form._year->SetValue(ThisYear() - 2024);
    form._month->SetValue(1);  // February
    ASSERT_EQ(form._day->Options().size(), 29u) << "a leap year";
    // Values count from 0, so 28 is the 29th; in 2023 it drops to 27, the 28th.
    form._day->SetValue(28);
    form._year->SetValue(ThisYear() - 2023);
    EXPECT_EQ(form._day->Options().size(), 28u);
    EXPECT_EQ(form._day->Value(), 27) << "the 29th becomes the 28th";
    form._month->SetValue(2);  // March
    EXPECT_EQ(form._day->Options().size(), 31u);
    EXPECT_EQ(form._day->Value(), 27) << "a day that exists stays chosen";
}

}  // namespace
}  // namespace Velmora
