// The element paths the screens declare (for the UI tree, --press and the tests) name elements
// the builders really make, each ending in the element's own name.
#include <gtest/gtest.h>

#include <string>

#include "scene_game.hpp"
#include "scenes/joypad_status_screen.hpp"
#include "scenes/screens.hpp"

namespace {

// Starts the real scenes headless, chooses a language to reach the main scene, then looks up each
// table row's path in the one element tree. A row passes when the lookup finds an element whose
// own path and name match the row.
TEST(ElementPaths, EachDeclaredPathFindsItsElementInTheMainScene) {
    using namespace scenes;
    struct Case {
        // Owned string, since some rows join or compute their path while the table is built.
        std::string path;
        const char* name;  // the element's own name, the path's last part
    };
    // A name may repeat, as kBack and kResume do; the path tells such rows apart. The offer and
    // half names are spelled out, so OfferPath and HalfPath are checked against fixed text.
    const Case cases[] = {
        {create_account::kCancelPath, create_account::kBack},
        {create_account::kEditBackPath, create_account::kBack},
        {select_device::kSkipPath, select_device::kSkip},
        {select_device::OfferPath(joypad::JoypadKind::ESP32), "btn_SearchingDevice_esp32"},
        {select_device::OfferPath(joypad::JoypadKind::Nordic), "btn_SearchingDevice_nordic"},
        {find_device::HalfPath(joypad::JoypadKind::ESP32), "group_esp32"},
        {find_device::HalfPath(joypad::JoypadKind::Nordic), "group_nordic"},
        {std::string(find_device::kScreen) + "/" + find_device::kBack, find_device::kBack},
        {joypad_status::kPortraitPath, joypad_status::kPortraitButton},
        {joypad_status::kLandscapePath, joypad_status::kLandscapeButton},
        {main_menu::kOpenResultsPath, main_menu::kOpenResults},
        {main_menu::kOpenEditProfilePath, main_menu::kOpenEditProfile},
        {main_menu::kOpenChangeProfilePath, main_menu::kOpenChangeProfile},
        {main_menu::kOpenSelectDevicePath, main_menu::kOpenSelectDevice},
        {main_menu::kNewProfilePath, main_menu::kNewProfile},
        {graph::kBackPath, graph::kBack},
        {graph::kShowClassicPath, graph::kShowClassic},
        {graph::kTimeRangePath, graph::kTimeRange},
        {change_profile::kNewProfilePath, change_profile::kNewProfile},
        {change_profile::kBackPath, change_profile::kBack},
        {game_play::kBackPath, game_play::kBack},
        {game_play::kResultPath, game_play::kResult},
        {game_play::kResultToMenuPath, game_play::kResultToMenu},
        {game_play::kMissingStageOkPath, game_play::kMissingStageOk},
        {game_play::kLeaveGamePath, game_play::kLeaveGame},
        {tutorial::kPage1Path, tutorial::kPage1},
        {tutorial::kPage2Path, tutorial::kPage2},
        {tutorial::kResume1Path, tutorial::kResume},
        {tutorial::kResume2Path, tutorial::kResume},
    };
    // On destruction, Game also fails the test for each "Not found while building:" line in the
    // log.
    Game g(Options(1280, 720, 96));
    g.Press("canvas_chooseLanguage/btn_LoadLocalizedText_english");
    // Find searches the current scene's tree, so looking up earlier would search the start-up
    // scene.
    ASSERT_TRUE(g.WaitForMainScene());
    for (const Case& c : cases) {
        // Find also returns hidden elements, so no screen has to be opened first.
        engine::Element* e = g.Find(c.path);
        // Fatal, because the next checks dereference e; rows after a missing one go unchecked.
        ASSERT_NE(e, nullptr) << c.path;
        EXPECT_EQ(e->Path(), c.path);
        EXPECT_EQ(e->Name(), c.name) << c.path;
    }
}

}  // namespace
