// The host's options, and clear errors for wrong ones.
#include <gtest/gtest.h>

#include "app/host_options.hpp"

using app::ParseHostOptions;

TEST(HostOptions, ReadsEveryOption) {
    auto o = ParseHostOptions({"--screen", "1080x1920", "--dpi", "420", "--headless", "--screenshot", "x.png",
                               "--frames", "12", "--data-dir", "/tmp/d", "--assets", "a", "--ui-tree", "t.json",
                               "--show-results", "week"});
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    EXPECT_FLOAT_EQ(o.dpi, 420);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.uiTree, "t.json");
    EXPECT_EQ(o.showResults, "week");
}

TEST(HostOptions, WrongValuesAreReported) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--screen", "1080"}, {"--screen", "0x0"}, {"--dpi", "abc"}, {"--frames"}, {"--bogus"}, {"--show-results", "year"}}) {
        EXPECT_FALSE(ParseHostOptions(args).error.empty()) << args[0];
    }
}
