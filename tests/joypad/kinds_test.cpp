// The table of joypad kinds: each kind answers with its own letters only, and the routes follow
// the chosen kind on the search screen, in its search and on the status buttons.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "joypad/device_controller.hpp"
#include "joypad/device_controller_esp32.hpp"
#include "joypad/joypad_kind.hpp"
#include "joypad/joypad_routes.hpp"
#include "joypad_rig.hpp"

namespace joypad {
namespace {

constexpr JoypadKind kEveryKind[] = {JoypadKind::Nordic, JoypadKind::ESP32};

TEST(JoypadKinds, EachKindDecodesOnlyItsOwnLetters) {
    struct Case {
        JoypadKind kind;
        const char* message;
        JoypadButton button;
    } cases[] = {
        {JoypadKind::ESP32, "T", JoypadButton::Same},       {JoypadKind::ESP32, "F", JoypadButton::Different},
        {JoypadKind::ESP32, "A", JoypadButton::Other},  // the other kind's letters mean nothing here
        {JoypadKind::ESP32, "S", JoypadButton::Other},      {JoypadKind::ESP32, "t", JoypadButton::Other},
        {JoypadKind::ESP32, "TT", JoypadButton::Other},     {JoypadKind::ESP32, "T\n", JoypadButton::Other},
        {JoypadKind::ESP32, "", JoypadButton::Other},       {JoypadKind::Nordic, "A", JoypadButton::Same},
        {JoypadKind::Nordic, "S", JoypadButton::Different}, {JoypadKind::Nordic, "T", JoypadButton::Other},
        {JoypadKind::Nordic, "F", JoypadButton::Other},     {JoypadKind::Nordic, "a", JoypadButton::Other},
        {JoypadKind::Nordic, "AS", JoypadButton::Other},    {JoypadKind::Nordic, "A\n", JoypadButton::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Describe(c.kind).name) + " \"" + c.message + "\"");
        EXPECT_EQ(DecodeAnswer(c.kind, c.message), c.button);
    }
}

TEST(JoypadKinds, EveryKindHasARowOfItsOwn) {
    std::set<std::string_view> tags, screens, links, letters;
    for (JoypadKind kind : kEveryKind) {
        const JoypadKindInfo& k = Describe(kind);
        SCOPED_TRACE(std::string(k.name));
        EXPECT_EQ(k.kind, kind) << "a kind must find its own row";
        EXPECT_TRUE(tags.insert(k.tag).second);
        EXPECT_TRUE(screens.insert(k.screen).second);
        EXPECT_TRUE(links.insert(k.link).second);
        // One letter answering for two kinds would let either joypad's press count for the other.
        EXPECT_TRUE(letters.insert(k.sameLetter).second);
        EXPECT_TRUE(letters.insert(k.differentLetter).second);
        EXPECT_NE(k.registered, nullptr);
    }
}

TEST(JoypadKinds, AnswersReachTheFaceGameOnlyWhileItIsActive) {
    struct Case {
        JoypadKind kind;
        const char* message;
        bool gameActive;
        std::vector<std::string> got;
    } cases[] = {
        {JoypadKind::ESP32, "T", true, {"same"}},
        {JoypadKind::ESP32, "F", true, {"different"}},
        {JoypadKind::ESP32, "A", true, {}},
        {JoypadKind::ESP32, "C", true, {}},
        {JoypadKind::ESP32, "T", false, {}},
        {JoypadKind::Nordic, "A", true, {"same"}},
        {JoypadKind::Nordic, "S", true, {"different"}},
        {JoypadKind::Nordic, "T", true, {"restart"}},
        {JoypadKind::Nordic, "S", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Describe(c.kind).name) + " \"" + c.message + "\"" + (c.gameActive ? "" : " hidden"));
        testing::BaseRig rig;
        rig.game->SetActive(c.gameActive);
        SendAnswer(c.kind, c.message, rig.logit);
        EXPECT_EQ(rig.answers->got, c.got);
    }
    SendAnswer(JoypadKind::Nordic, "A", nullptr);  // no face game yet: nothing to answer
}

// A kind's own connection controller that records what the routes ask of it instead of
// searching, and says it is connected; it registers itself for its kind as the real one does.
template <class Controller>
class Recording : public Controller {
public:
    std::vector<std::string> calls;
    void SearchingDevice() override { calls.emplace_back("search"); }
    void LeaveSearch() override { calls.emplace_back("leave"); }
    DeviceStatus LinkStatus() const override { return DeviceStatus::CONNECT; }
};

// Puts the kind's recording controller on a shown element of its own.
JoypadScreen* AddRecording(engine::testing::Fixture& f, JoypadKind kind) {
    engine::Element* holder = f.AddScreen(std::string(Describe(kind).link));
    if (kind == JoypadKind::ESP32) return holder->AddComponent<Recording<DeviceController_ESP32>>();
    return holder->AddComponent<Recording<DeviceController>>();
}

std::vector<std::string>& Calls(JoypadScreen* s) {
    if (auto* esp = dynamic_cast<Recording<DeviceController_ESP32>*>(s)) return esp->calls;
    return dynamic_cast<Recording<DeviceController>&>(*s).calls;
}

TEST(JoypadRoutes, TheChosenKindIsSearchedShownLeftAndFollowed) {
    testing::BaseRig rig;
    JoypadRoutes r;
    engine::Element* card = rig.f.AddScreen("card");
    JoypadScreen* fakes[kJoypadKindCount] = {};
    for (JoypadKind kind : kEveryKind) {
        r.groups[Index(kind)] = card->AddChild(std::string(Describe(kind).screen));
        fakes[Index(kind)] = AddRecording(rig.f, kind);
    }
    int shown = 0;
    r.showSearchScreen = [&shown] { ++shown; };
    engine::Element* status = rig.AddStatusButton(rig.f.AddScreen("menu"), "btn", JoypadKind::ESP32);
    r.statusButtons.push_back(status->GetComponent<SetMainMenu>());
    engine::FlushAttachSteps();

    for (JoypadKind kind : kEveryKind) {
        SCOPED_TRACE(std::string(Describe(kind).name));
        for (JoypadScreen* f : fakes) Calls(f).clear();
        r.OpenSearch(kind);
        r.SearchAgain();
        r.LeaveSearch();
        for (JoypadKind other : kEveryKind) {
            EXPECT_EQ(r.Group(other)->ActiveSelf(), other == kind) << "only the chosen kind's half shows";
            std::vector<std::string> want;
            if (other == kind) want = {"search", "search", "leave"};
            EXPECT_EQ(Calls(fakes[Index(other)]), want);
        }
        EXPECT_EQ(r.chosen, kind);
        EXPECT_EQ(r.statusButtons[0]->kind, kind) << "the status buttons follow the chosen kind";
        EXPECT_EQ(r.statusButtons[0]->ESP32_Exist(), kind == JoypadKind::ESP32);
    }
    EXPECT_EQ(shown, 2);
}

// Every way the game reaches a kind's controller finds it from when it is made until it is
// destroyed, and nothing before or after: no path keeps a controller of its own.
TEST(JoypadRoutes, AKindsControllerIsReachedOnlyWhileItLives) {
    for (JoypadKind kind : kEveryKind) {
        SCOPED_TRACE(std::string(Describe(kind).name));
        testing::BaseRig rig;
        JoypadRoutes r;
        r.groups[Index(kind)] = rig.f.AddScreen(std::string(Describe(kind).screen));
        engine::Element* status = rig.AddStatusButton(rig.f.AddScreen("menu"), "btn", kind);
        r.statusButtons.push_back(status->GetComponent<SetMainMenu>());
        engine::FlushAttachSteps();
        JoypadScreen* controller = nullptr;

        // What each path sees of the controller: itself (or its answer), or nothing.
        struct Path {
            const char* name;
            std::function<bool()> reaches;
        } paths[] = {
            {"the kinds table", [&] { return RegisteredScreen(kind) == controller; }},
            {"the routes", [&] { return r.Screen(kind) == controller; }},
            {"the status buttons",
             [&] {
                 r.Choose(kind);
                 return testing::BaseRig::Label(status) == (controller ? "Connected" : "Not connected");
             }},
            {"the search",
             [&] {
                 const size_t before = controller ? Calls(controller).size() : 0;
                 r.OpenSearch(kind);
                 r.SearchAgain();
                 r.LeaveSearch();
                 return !controller || Calls(controller).size() == before + 3;
             }},
        };
        const auto everyPath = [&](const char* when) {
            for (const Path& p : paths) EXPECT_TRUE(p.reaches()) << p.name << ", " << when;
        };

        everyPath("before the controller is made");
        controller = AddRecording(rig.f, kind);
        engine::FlushAttachSteps();
        everyPath("while it lives");
        engine::Element* holder = rig.f.Root().FindChild(std::string(Describe(kind).link));
        ASSERT_NE(holder, nullptr);
        holder->Destroy();
        rig.f.Frame();
        controller = nullptr;
        everyPath("after it is destroyed");
    }
}

}  // namespace
}  // namespace joypad
