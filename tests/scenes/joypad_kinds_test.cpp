// A third kind of joypad from its row of the kinds table and its own screen pieces: the offer,
// the half of the search screen, the link element and the menu's status cards come from the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "joypad/joypad_kind.hpp"
#include "joypad/joypad_routes.hpp"
#include "scene_game.hpp"
#include "scenes/find_device_screen.hpp"
#include "scenes/joypad_status_screen.hpp"
#include "scenes/screens.hpp"

namespace {

using joypad::JoypadKind;

// The made-up kind's controller: it counts what it is asked and says it is connected.
struct FakePad final : joypad::JoypadScreen {
    int searches = 0;
    int leaves = 0;
    void SearchingDevice() override { ++searches; }
    void LeaveSearch() override { ++leaves; }
    joypad::DeviceStatus LinkStatus() const override { return joypad::DeviceStatus::CONNECT; }
};

FakePad* gPad = nullptr;

// What the kind's own pieces were handed while the scene was built.
struct Seen {
    engine::Element* link = nullptr;
    engine::Element* half = nullptr;
    engine::Vec2 placedCard{};
    size_t statusCards = 0;
};

const joypad::JoypadKindInfo kPadRow{JoypadKind::ESP32,  // the table gives it the next kind
                                     "Pad",
                                     "pad",
                                     "group_pad",
                                     "joypad_pad",
                                     "X",
                                     "Y",
                                     false,
                                     false,
                                     [] { return static_cast<joypad::JoypadScreen*>(gPad); }};

TEST(JoypadKindScreens, AThirdKindGetsItsOfferSearchHalfAndStatusCardsFromItsRow) {
    FakePad pad;
    gPad = &pad;
    joypad::ScopedJoypadKind row(kPadRow);
    const JoypadKind kind = row.kind();
    Seen seen;
    scenes::ScopedJoypadKindScreens pieces(
        scenes::JoypadKindScreens{kind, [&](engine::Element& link, scenes::MainScreens&) { seen.link = &link; },
                                  [&](const scenes::SearchHalf& h) {
                                      seen.half = h.group;
                                      scenes::SearchHalfParts parts;
                                      parts.place = [&](bool, engine::Vec2 card) { seen.placedCard = card; };
                                      return parts;
                                  },
                                  [&](scenes::MainScreens& s) { seen.statusCards = s.joypad->statusButtons.size(); }});

    Game g(Options(1080, 1920));
    ASSERT_NO_FATAL_FAILURE(g.CreateFirstProfile());

    // Its link element, named by the row, beside the shipped kinds' links.
    ASSERT_NE(seen.link, nullptr);
    EXPECT_EQ(seen.link, g.Find("joypad_pad"));
    EXPECT_NE(g.Find("joypad_esp32"), nullptr);
    EXPECT_NE(g.Find("joypad_nordic"), nullptr);

    // Its offer comes after the shipped kinds' in the table's order, laid out between them and
    // the remembered joypad without overlapping either.
    const std::string card = std::string(scenes::select_device::kScreen) + "/" + scenes::select_device::kCard + "/";
    std::vector<engine::Element*> offers;
    for (JoypadKind k : {JoypadKind::ESP32, JoypadKind::Nordic, kind}) {
        engine::Element* offer = g.Find(scenes::select_device::OfferPath(k));
        ASSERT_NE(offer, nullptr) << scenes::select_device::OfferPath(k);
        EXPECT_TRUE(offer->IsShown());
        offers.push_back(offer);
    }
    EXPECT_EQ(scenes::select_device::OfferPath(kind), card + "btn_SearchingDevice_pad");
    ASSERT_NE(g.Find(card + "label_pad"), nullptr);
    EXPECT_LT(offers[0]->SiblingIndex(), offers[1]->SiblingIndex());
    EXPECT_LT(offers[1]->SiblingIndex(), offers[2]->SiblingIndex());
    const engine::Rect nordic = g.Find(card + "label_nordic")->WorldRect();
    const engine::Rect padOffer = offers[2]->WorldRect();
    const engine::Rect padAbout = g.Find(card + "label_pad")->WorldRect();
    EXPECT_GE(padOffer.y, nordic.y + nordic.h);
    EXPECT_GE(padAbout.y, padOffer.y + padOffer.h);
    const engine::Rect remembered = g.Find(card + "group_rememberedDevice")->WorldRect();
    EXPECT_GE(remembered.y, padAbout.y + padAbout.h);
    const engine::Rect skip = g.Find(scenes::select_device::kSkipPath)->WorldRect();
    EXPECT_GE(skip.y, remembered.y + remembered.h);

    // Its offer opens its own half of the search screen and starts its search.
    g.Press(scenes::select_device::OfferPath(kind));
    EXPECT_EQ(pad.searches, 1);
    EXPECT_EQ(scenes::find_device::HalfPath(kind), "canvas_findDevice/card/group_pad");
    ASSERT_TRUE(g.Shown(scenes::find_device::HalfPath(kind)));
    EXPECT_EQ(seen.half, g.Find(scenes::find_device::HalfPath(kind)));
    EXPECT_FALSE(g.Shown(scenes::find_device::HalfPath(JoypadKind::ESP32)));
    EXPECT_FALSE(g.Shown(scenes::find_device::HalfPath(JoypadKind::Nordic)));
    EXPECT_GT(seen.placedCard.x, 0.0f);
    EXPECT_GT(seen.placedCard.y, 0.0f);

    // Leaving the search tells its controller; the menu's status cards follow it.
    g.Press(std::string(scenes::find_device::kScreen) + "/" + scenes::find_device::kBack);
    EXPECT_EQ(pad.leaves, 1);
    EXPECT_EQ(seen.statusCards, 2u);
    g.Press(scenes::select_device::kSkipPath);
    ASSERT_TRUE(g.Shown(scenes::kMainMenuScreen));
    g.f.Frame();
    const std::string status(scenes::joypad_status::kPortraitPath);
    ASSERT_TRUE(g.Shown(status));
    EXPECT_EQ(g.Find(status)->GetComponentInChildren<engine::Text>()->text.Get(), "Connected");
    gPad = nullptr;
}

}  // namespace
