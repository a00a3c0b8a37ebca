// The automation view: a file that cannot be written is reported once, not at every change.
#include <gtest/gtest.h>

#include "app/ui_tree.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"

namespace {

// Twenty failed writes must leave one log line and the first successful write after them one more,
// so the same writer object is used through both phases and the log is not cleared between them.
TEST(UiTreeWriter, AnUnwritablePathIsReportedOnceAndItsRecoveryOnce) {
    engine::testing::Fixture f;
    auto* label = f.AddScreen("screen")->AddComponent<engine::Text>();
    f.Frame();
    const auto folder = f.DataFolder() / "not-yet";
    app::UiTreeWriter writer(folder / "tree.json");
    const auto identity = [](const engine::Rect& r) { return r; };
    auto changeAndWrite = [&](int times) {
        for (int i = 0; i < times; ++i) {
            // Adding i keeps the text changing from frame to frame: from a seven-character text
            // such as "frame 0", i = 1 gives "frame 8" and i = 2 gives "frame 9".
            label->text = "frame " + std::to_string(label->text.size() + i);
            f.Frame();
            writer.Write(f.GetEngine(), identity);
        }
    };
    f.ClearLog();
    changeAndWrite(20);
    ASSERT_EQ(f.LogLines().size(), 1u);
    EXPECT_TRUE(f.LogLines()[0].starts_with("UI tree not written: ")) << f.LogLines()[0];

    std::filesystem::create_directories(folder);
    changeAndWrite(5);
    ASSERT_EQ(f.LogLines().size(), 2u);
    EXPECT_EQ(f.LogLines()[1], "UI tree written again to " + (folder / "tree.json").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "tree.json"));
}

}  // namespace
