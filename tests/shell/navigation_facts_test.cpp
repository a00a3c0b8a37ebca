// NavigationFacts: one provider at a time, and never one that has gone.
#include <gtest/gtest.h>

#include <optional>

#include "shell/effects/navigation_facts.hpp"

namespace {

struct Facts : shell::NavigationFacts {
    explicit Facts(bool isTablet) : tablet(isTablet) {}
    bool IsTablet() const override { return tablet; }
    bool FirstTimeExist() const override { return false; }
    bool tablet;
};

TEST(NavigationFacts, TheLastProviderAnswersAndOneThatGoesAwayTakesItselfOut) {
    ASSERT_EQ(shell::NavigationFacts::Current(), nullptr);
    std::optional<Facts> phone(std::in_place, false);
    Facts tablet(true);
    shell::NavigationFacts::Provide(&*phone);
    shell::NavigationFacts::Provide(&tablet);
    EXPECT_TRUE(shell::NavigationFacts::Current()->IsTablet());
    // The one replaced going away leaves the current provider in place.
    phone.reset();
    EXPECT_EQ(shell::NavigationFacts::Current(), &tablet);
    shell::NavigationFacts::Withdraw(&tablet);
    EXPECT_EQ(shell::NavigationFacts::Current(), nullptr);
    // A provider destroyed while current leaves none behind.
    {
        Facts passing(false);
        shell::NavigationFacts::Provide(&passing);
    }
    EXPECT_EQ(shell::NavigationFacts::Current(), nullptr);
}

}  // namespace
