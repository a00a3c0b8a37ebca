// The joypad search screen: one half for the ESP32 joypad, one for the Nordic joypad with its
// scan list; each state has a panel that says what is happening and what to do next.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scroll_rect.hpp"
#include "engine/linear_layout.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/central_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/device_controller_esp32.hpp"
#include "joypad/disconnect_warning.hpp"
#include "joypad/remembered_joypad_label.hpp"
#include "joypad/set_enable_by_regis_status.hpp"
#include "joypad/set_main_menu.hpp"
#include "joypad/starting_example.hpp"
#include "localization/localization_manager.hpp"
#include "scenes/screens.hpp"
#include "scenes/style.hpp"
#include "scenes/ui.hpp"
#include "shell/effects/animate_dot_text.hpp"
#include "shell/game_controller.hpp"

namespace scenes {

namespace {

using engine::Vec2;

// One state of the search: a message at the top, a middle part, and its buttons in a row.
struct StatePanel {
    // The element a controller is given for this state. Message, middle and buttons all hang below
    // it, so switching this one element shows or hides the whole state.
    engine::Element* root = nullptr;
    engine::Element* message = nullptr;
    engine::Element* middle = nullptr;
    // In the order they were added, which is also their order from left to right. A button that is
    // not in here gets no place from PlaceStatePanel.
    std::vector<engine::Element*> buttons;
};

// The struct holds only pointers and the button list, so a copy refers to the same elements but
// misses buttons added after it was made. Each half passes true for just one of its panels, the
// one that is up before a controller switches to another.
StatePanel MakeStatePanel(engine::Element* parent, const std::string& name, const std::string& messageKey, bool active) {
    StatePanel p;
    p.root = Node(parent, name, active);
    // The panel fills its half and the half fills the card, which is why PlaceStatePanel can work
    // from the card's size alone.
    p.root->Stretch();
    p.message = Node(p.root, "label_message");
    KeyLabel(p.message, messageKey, style::kBody, style::kInk)->wrap = true;
    p.middle = Node(p.root, "group_middle");
    return p;
}

// Takes the panel by reference because the button has to land in its list to be placed. It returns
// the Button component, so the caller can attach the listener in the same statement.
engine::Button* AddButton(StatePanel& p, const std::string& name, ButtonLook look, const std::string& key,
                          const std::string& icon = {}) {
    engine::Element* b = Node(p.root, name);
    p.buttons.push_back(b);
    return MakeButton(b, look, key, icon);
}

// The message takes the top, the buttons share the bottom row, the middle gets the rest.
void PlaceStatePanel(const StatePanel& p, Vec2 card, bool portrait) {
    // 60 units stay free at the left and right. On the landscape card of 1500 by 820, inner is
    // 1380, the message is 170 high, and the middle starts at 40 + 170 + 20 = 230.
    float inner = card.x - 120;
    float messageH = portrait ? 260.0f : 170.0f;
    p.message->Place({0.5f, 0}, {0, 40}, {inner, messageH});
    float top = 40 + messageH + 20;
    // The button row sits 50 above the card's lower edge, and 20 more keep the middle part off the
    // buttons.
    float bottom = style::kButtonHeight + 70;
    // On a card too low for message and buttons the middle shrinks to zero height instead of a
    // negative one.
    p.middle->Place({0.5f, 0}, {0, top}, {inner, std::max(0.0f, card.y - top - bottom)});
    // Without this return the width below would be divided by zero buttons.
    if (p.buttons.empty()) return;
    float n = static_cast<float>(p.buttons.size());
    // With two buttons on a 1500 wide card each gets (1380 - kGap) / 2. The second starts at 60 +
    // w + kGap and so ends at 1440, 60 short of the edge like the first.
    float w = (inner - (n - 1) * style::kGap) / n;
    for (size_t i = 0; i < p.buttons.size(); ++i)
        p.buttons[i]->Place({0, 1}, {60 + static_cast<float>(i) * (w + style::kGap), -50}, {w, style::kButtonHeight});
}

// Lines of text stacked in the middle part, each a share of its height.
void StackLines(engine::Element* middle, const std::vector<engine::Element*>& lines) {
    // Reads the size the middle part has now, so PlaceStatePanel must have run for this panel
    // first; otherwise the lines are spread over an old height.
    Vec2 m = middle->Size();
    // The check for an empty list avoids a division by zero. A middle part 400 high with five
    // lines gives each 80, at offsets 0, 80, 160, 240 and 320.
    float h = lines.empty() ? 0 : m.y / static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->Place({0.5f, 0}, {0, static_cast<float>(i) * h}, {m.x, h});
}

// Bluetooth cannot be used: the cause in plain words (set by the controller), try again or play on.
StatePanel BluetoothProblemPanel(engine::Element* parent, JoypadRoutes& r, joypad::JoypadKind kind,
                                 const std::function<void()>& toMenu) {
    // The message key is only the first text: both halves hand this label to their controller as
    // lb_bluetoothProblem. The panel starts hidden.
    StatePanel p = MakeStatePanel(parent, "group_bluetoothProblem", "joypad_problem_missing", false);
    engine::Element* icon = Node(p.middle, "img_bluetooth");
    icon->Place({0.5f, 0.5f}, {0, 0}, {220, 220});
    Icon(icon, "bluetooth", style::kVermillion);
    // The listener keeps a reference to the routes, which the search screen keeps alive through
    // its show action, and a copy of the kind, so trying again opens the search for the same
    // joypad.
    AddButton(p, "btn_SearchingDevice", ButtonLook::Primary, "joypad_btn_tryAgain", "search")->AddListener([&r, kind] {
        r.OpenSearch(kind);
    });
    AddButton(p, "btn_MoveToNextStage_canvas_mainMenu", ButtonLook::Secondary, "joypad_btn_playWithout", "play")
        ->AddListener([&r, toMenu] {
            // The search is left before the menu opens. The listener holds its own copy of toMenu,
            // since the parameter is a reference that need not outlive the build.
            r.LeaveSearch();
            toMenu();
        });
    LetCaptionWrap(p.buttons.back());  // half a portrait card is too narrow for it on one line
    return p;
}

// Makes an animated line and records it in the shared list. It gets no text here: showSearchScreen
// walks that list and sets the text, and relies on each entry having an AnimateDotText.
engine::Element* Dots(engine::Element* parent, const std::string& name, std::vector<engine::Element*>& all) {
    engine::Element* e = Node(parent, name);
    Label(e, style::kHeading, style::kInkSoft);
    e->AddComponent<shell::AnimateDotText>();
    all.push_back(e);
    return e;
}

// For lines that get one row of a stack. Long text is shrunk instead of wrapped, so it does not
// spill into the row below, and with rich text off, markup in a received name is shown as plain
// characters.
engine::Text* Line(engine::Element* parent, const std::string& name, float size, engine::Color color) {
    engine::Text* t = Label(Node(parent, name), size, color);
    t->shrinkToFit = true;
    t->wrap = false;
    t->richText = false;  // names, addresses and messages come from the joypad
    return t;
}

// One entry of the Nordic scan list: the name, the address and the signal; a tap connects.
engine::Element* ScanEntry(engine::Element* parent) {
    engine::Element* e = Node(parent, "btn_OnPeripheralSelected");
    // The height must stay the one that onCountChanged multiplies by the number of entries, or the
    // scrolled content no longer fits its list.
    e->SetSize({parent->Size().x, style::kListEntryHeight});
    Panel(e, style::kEntryPanel);
    auto* entry = e->AddComponent<joypad::CentralPeripheralButtonScript>();
    e->AddComponent<engine::Button>()->AddListener([entry] { entry->OnPeripheralSelected(); });
    engine::Element* name = Node(e, "TextName");
    // The entry is split by anchors: the left 62 percent holds the name in the upper 60 percent
    // and the address below it, and the right 38 percent holds the signal.
    name->SetAnchors({0, 0}, {0.62f, 0.6f});
    name->SetOffsetMin({32, 8});
    entry->TextName = Label(name, style::kBody, style::kInk, engine::TextAlign::Left);
    entry->TextName->wrap = false;
    entry->TextName->shrinkToFit = true;
    engine::Element* address = Node(e, "TextAddress");
    address->SetAnchors({0, 0.6f}, {0.62f, 1});
    address->SetOffsetMin({32, 0});
    address->SetOffsetMax({0, -8});
    entry->TextAddress = Label(address, style::kSmall, style::kInkSoft, engine::TextAlign::Left);
    entry->TextAddress->wrap = false;
    entry->TextAddress->shrinkToFit = true;
    // The signal as a word and three bars: stronger is nearer.
    engine::Element* rssi = Node(e, "TextRSSI");
    rssi->SetAnchors({0.62f, 0}, {1, 1});
    // Keeps the word clear of the bars: 32 for the margin and 96 for the bars, which are 78 wide
    // and so leave 18 between the two.
    rssi->SetOffsetMax({-32 - 96, 0});
    entry->TextRSSI = Label(rssi, style::kSmall, style::kInkSoft, engine::TextAlign::Right);
    entry->TextRSSI->wrap = false;
    entry->TextRSSI->shrinkToFit = true;
    engine::Element* bars = Node(e, "img_signal");
    bars->SetAnchors({1, 0.5f}, {1, 0.5f});
    bars->SetPivot({1, 0.5f});
    // A box 78 wide and 60 high, centred on the entry's height. The three bars fill it: they start
    // at 0, 28 and 56, are 20 wide, and the tallest is 60.
    bars->SetOffsetMin({-32 - 78, -30});
    bars->SetOffsetMax({-32, 30});
    for (int i = 0; i < 3; ++i) {
        engine::Element* bar = Node(bars, "bar_" + std::to_string(i + 1));
        float h = 20.0f * static_cast<float>(i + 1);
        // Anchored at the box's lower edge, so the bars of 20, 40 and 60 share one base line and
        // grow upwards.
        bar->Place({0, 1}, {static_cast<float>(i) * 28.0f, 0}, {20, h});
        engine::Image* picture = Panel(bar, style::kSignalBarPanel);
        picture->color = style::kSignalBarOff;
        // Keeps the bar out of hit testing, so that a tap on it still counts for the entry's
        // button.
        picture->raycastTarget = false;
        // Index 0 is the shortest bar and index 2 the tallest.
        entry->img_signalBars[static_cast<size_t>(i)] = picture;
    }
    entry->color_barOn = style::kBlue;
    entry->color_barOff = style::kSignalBarOff;
    return e;
}

// --- the ESP32 joypad: it is found and connected by itself ---

void Esp32Links(engine::Element& link, MainScreens& s) {
    JoypadRoutes& r = *s.joypad;
    r.esp32Link = link.AddComponent<joypad::StartingExample>();
    r.esp32 = link.AddComponent<joypad::DeviceController_ESP32>();
    // The controller works through the link component on the same element. Both must exist before
    // Esp32Half runs, because it copies these pointers out of the routes.
    r.esp32->link = r.esp32Link;
    // Fifteen seconds to find the joypad: long enough to switch it on, short enough to wait for.
    r.esp32->time_scanning = 15.0f;
}

// Builds the four states of this half, then gives their roots and labels to the controller made by
// Esp32Links. What comes back are callbacks that run long after this function has returned, so
// they hold copies of the element pointers and nothing that refers to h.
SearchHalfParts Esp32Half(const SearchHalf& h) {
    using joypad::JoypadKind;
    JoypadRoutes& r = *h.s->joypad;
    engine::Element* group_esp32 = h.group;
    joypad::DeviceController_ESP32* esp = r.esp32;
    StatePanel eFinding = MakeStatePanel(group_esp32, "group_findingDevice", "joypad_esp32_hint", true);
    engine::Element* eDots = Dots(eFinding.middle, "label_searching", *h.dots);
    AddButton(eFinding, "btn_StopScanningDevice", ButtonLook::Secondary, "joypad_btn_stop")->AddListener([esp] {
        esp->StopScanningDevice();
    });
    StatePanel eConnected = MakeStatePanel(group_esp32, "group_connectedDevice", "joypad_esp32_connected_hint", false);
    engine::Element* eTitle = Node(eConnected.middle, "label_connected");
    KeyLabel(eTitle, "joypad_connected", style::kHeading, style::kGreen)->bold = true;
    esp->lb_deviceName = Line(eConnected.middle, "lb_deviceName", style::kBody, style::kInk);
    esp->lb_deviceAddress = Line(eConnected.middle, "lb_deviceAddress", style::kSmall, style::kInkSoft);
    esp->lb_firmware = Line(eConnected.middle, "lb_firmware", style::kSmall, style::kInkSoft);
    // The raw input line stays for the log's sake; the player sees which button was pressed.
    esp->lb_testInputDevice = Line(eConnected.middle, "lb_testInputDevice", style::kSmall, style::kInkSoft);
    // The line stays hidden and is left out of the stack in the place callback, so it takes no
    // share of the height.
    esp->lb_testInputDevice->element()->SetActive(false);
    esp->lb_lastButton = Line(eConnected.middle, "lb_lastButton", style::kBody, style::kInk);
    joypad::StartingExample* espLink = r.esp32Link;
    // Disconnecting goes to the link itself, while stopping a scan above goes to the controller.
    AddButton(eConnected, "btn_TryToDisconnectDevice", ButtonLook::Secondary, "joypad_btn_disconnect")->AddListener([espLink] {
        espLink->TryToDisconnectDevice();
    });
    AddButton(eConnected, "btn_MoveToNextStage_canvas_mainMenu", ButtonLook::Primary, "joypad_btn_done", "check")
        ->AddListener(h.toMenu);
    StatePanel eCannot = MakeStatePanel(group_esp32, "group_cannotConnectDevice", "joypad_cannotConnect", false);
    AddButton(eCannot, "btn_SearchingDevice", ButtonLook::Primary, "joypad_btn_search", "search")->AddListener([&r] {
        r.OpenSearch(JoypadKind::ESP32);
    });
    StatePanel eProblem = BluetoothProblemPanel(group_esp32, r, JoypadKind::ESP32, h.toMenu);
    esp->group_bluetoothProblem = eProblem.root;
    // The controller gets the message's text component rather than the panel, so it can name the
    // actual cause in place of the default message.
    esp->lb_bluetoothProblem = eProblem.message->GetComponent<engine::Text>();
    esp->group_findingDevice = eFinding.root;
    esp->group_connectedDevice = eConnected.root;
    esp->group_cannotConnectDevice = eCannot.root;

    SearchHalfParts parts;
    // Copies the panels by value, which is right only here at the end: their button lists are
    // complete now, and a button added later would not be placed.
    parts.place = [=](bool portrait, Vec2 c) {
        for (const StatePanel* p : {&eFinding, &eConnected, &eCannot, &eProblem}) PlaceStatePanel(*p, c, portrait);
        Vec2 m = eFinding.middle->Size();
        // The dots are centred and at most 120 high. A middle part of 300 gives them 120, one of
        // 90 gives them all 90.
        eDots->Place({0.5f, 0.5f}, {0, 0}, {m.x, std::min(m.y, 120.0f)});
        StackLines(eConnected.middle, {eTitle, esp->lb_deviceName->element(), esp->lb_deviceAddress->element(),
                                       esp->lb_firmware->element(), esp->lb_lastButton->element()});
    };
    // Coming back to the screen: a connection's watchdog or disconnect time-out goes on.
    parts.onShow = [esp] { esp->ResumeTimers(); };
    return parts;
}

// Runs after the other screens are built, since the game, the warning and the status buttons come
// from them.
void Esp32Wire(MainScreens& s) {
    JoypadRoutes& r = *s.joypad;
    r.esp32->gameLogit = s.game;
    r.esp32->Canvas_disconnectBluetoothWarning = s.canvas_disconnectWarning;
    // The first button belongs to portrait and the second to landscape. With any other number of
    // them, both pointers are left as they are.
    if (r.statusButtons.size() == 2) {
        r.esp32->btn_bluetoothStatus_portrait = r.statusButtons[0]->element();
        r.esp32->btn_bluetoothStatus_landscape = r.statusButtons[1]->element();
    }
}

// --- the Nordic joypad: picked from the scan list once, then remembered ---

void NordicLinks(engine::Element& link, MainScreens& s) {
    JoypadRoutes& r = *s.joypad;
    r.nordicLink = link.AddComponent<joypad::CentralNordicScript>();
    r.nordic = link.AddComponent<joypad::DeviceController>();
    // As with the ESP32 joypad, link and controller have to exist before the half is built, as
    // NordicHalf reads both from the routes.
    r.nordic->link = r.nordicLink;
    r.nordic->time_findingDuration = 10.0f;    // for anything at all to be listed
    r.nordic->time_connectedDuration = 15.0f;  // for the remembered joypad to be found
}

// The same contract as Esp32Half with seven states, plus a time-out popup that lies over the whole
// screen. The parts are shared out: the controller gets the state panels, the link gets the name,
// address and last-button lines, and the scan list gets its content and the function that makes an
// entry.
SearchHalfParts NordicHalf(const SearchHalf& h) {
    using joypad::JoypadKind;
    JoypadRoutes& r = *h.s->joypad;
    engine::Element* screen = h.screen;
    engine::Element* group_nordic = h.group;
    const std::function<void()>& toMenu = h.toMenu;
    joypad::DeviceController* nordic = r.nordic;
    joypad::CentralNordicScript* nordicLink = r.nordicLink;
    StatePanel nSearching = MakeStatePanel(group_nordic, "group_searchingDevice", "joypad_nordic_hint", true);
    engine::Element* nDots = Dots(nSearching.middle, "lb_animFindingDevice", *h.dots);
    // Starts hidden. The controller gets it as group_panelDeviceList, next to the dots, which the
    // place callback puts at the same top edge.
    engine::Element* list = Node(nSearching.middle, "group_panelDeviceList", false);
    Panel(list, style::kFieldPanel);
    list->clipChildren = true;
    engine::Element* content = Node(list, "content");
    // Tied to the list's upper edge over its full width with the pivot at the top, so a greater
    // height extends it downwards and the first entry stays where it is.
    content->SetAnchors({0, 0}, {1, 0});
    content->SetPivot({0.5f, 0});
    content->SetOffsetMin({16, 16});
    // Both vertical offsets are 16, so the content starts with no height at all; onCountChanged
    // gives it one as entries come in.
    content->SetOffsetMax({-16, 16});
    auto* column = content->AddComponent<engine::VerticalLayout>();
    column->spacing = style::kListEntryGap;
    column->childControlCross = true;
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    engine::Element* notSupported = Node(nSearching.middle, "label_notSupported", false);
    KeyLabel(notSupported, "joypad_notSupported", style::kSmall, style::kInk)->wrap = true;
    auto* scanList = list->AddComponent<joypad::CentralScript>();
    r.scanList = scanList;
    scanList->PanelTypeSelection = nullptr;
    scanList->PanelScrollContents = content;
    // One note serves as the panel for both of these device types. It starts hidden, and the place
    // callback keeps the lowest 110 units of the middle part for it.
    scanList->PanelCentralRFduino = notSupported;
    scanList->PanelCentralTISensorTag = notSupported;
    scanList->PanelCentralNordic = nordicLink;
    // A function in place of a ready-made element: each call builds a new entry below the parent
    // it is given.
    scanList->CentralPeripheralButtonPrefab = ScanEntry;
    // The list's content grows and shrinks with its entries, so the scroll view reaches the last one.
    scanList->onCountChanged = [content](size_t count) {
        // Each entry counts with one gap, so three entries give three heights and three gaps,
        // which leaves some room after the last one. A count of zero folds the content up again.
        content->SetHeight(static_cast<float>(count) * (style::kListEntryHeight + style::kListEntryGap));
    };
    AddButton(nSearching, "btn_SearchAgain", ButtonLook::Secondary, "joypad_btn_search", "search")->AddListener([&r] {
        // OnScan is called only while a scan is running, and before the search is opened again.
        // The list is read from the routes at the time of the tap.
        if (r.scanList->IsScanning()) r.scanList->OnScan();
        r.OpenSearch(JoypadKind::Nordic);
    });

    StatePanel nFinding = MakeStatePanel(group_nordic, "group_findingDevice", "joypad_connecting_hint", false);
    // These two lines belong to the link, not to the controller, so the element is fetched back
    // from the link for the layout.
    nordicLink->Name = Line(nFinding.middle, "Name", style::kHeading, style::kInk);
    engine::Element* nameLine = nordicLink->Name->element();
    nordicLink->Address = Line(nFinding.middle, "Address", style::kSmall, style::kInkSoft);
    engine::Element* nConnectDots = Dots(nFinding.middle, "label_connecting", *h.dots);
    AddButton(nFinding, "btn_ClickToCancelConnecting", ButtonLook::Secondary, "common_btn_cancel")
        ->AddListener([&r, gc = h.s->controller] {
            // Leaves the search before the stage changes, in the same order as the screen's back
            // control.
            r.LeaveSearch();
            gc->MoveToPreviousStage();
        });

    StatePanel nConnected = MakeStatePanel(group_nordic, "group_connectedDevice", "joypad_nordic_connected_hint", false);
    engine::Element* nTitle = Node(nConnected.middle, "label_connected");
    KeyLabel(nTitle, "joypad_connected", style::kHeading, style::kGreen)->bold = true;
    engine::Element* nConnectedName = Line(nConnected.middle, "lb_deviceName", style::kBody, style::kInk)->element();
    nConnectedName->AddComponent<joypad::RememberedJoypadLabel>();
    nordicLink->lb_lastButton = Line(nConnected.middle, "lb_lastButton", style::kBody, style::kInk);
    engine::Element* nLastButton = nordicLink->lb_lastButton->element();
    AddButton(nConnected, "btn_ClickToCancelConnectedDevice", ButtonLook::Secondary, "joypad_btn_forget", "trash")
        ->AddListener([nordic] { nordic->ClickToCancelConnectedDevice(); });
    LetCaptionWrap(nConnected.buttons.back());
    AddButton(nConnected, "btn_MoveToNextStage_canvas_mainMenu", ButtonLook::Primary, "joypad_btn_done", "check")
        ->AddListener(toMenu);

    StatePanel nCannot = MakeStatePanel(group_nordic, "group_cannotConnectDevice", "joypad_cannotConnect", false);
    engine::Element* nCannotName = Node(nCannot.middle, "lb_deviceName");
    Label(nCannotName, style::kBody, style::kInk)->wrap = false;
    nCannotName->AddComponent<joypad::RememberedJoypadLabel>();
    AddButton(nCannot, "btn_SearchingDevice", ButtonLook::Primary, "joypad_btn_search", "search")->AddListener([&r] {
        r.OpenSearch(JoypadKind::Nordic);
    });
    // Made directly on the panel instead of through AddButton, so it is missing from
    // nCannot.buttons. PlaceStatePanel therefore gives the search button the whole row, and the
    // place callback has to set both buttons to half width afterwards.
    engine::Element* forget = Node(nCannot.root, "btn_ClickToCancelConnectedDevice");
    MakeButton(forget, ButtonLook::Secondary, "joypad_btn_forget", "trash")->AddListener([&r, forget] {
        // Forgets the joypad first, then hides this button, as nothing is left to forget, and only
        // then opens the search.
        r.nordic->ClickToCancelConnectedDevice();
        forget->SetActive(false);
        r.OpenSearch(JoypadKind::Nordic);
    });
    forget->AddComponent<joypad::SetEnableByRegisStatus>();
    // Undoes the hiding done by a tap. The action sits on the panel, which is shown anew each time
    // the state comes up, and not on the button that was switched off.
    nCannot.root->AddComponent<OnShowAction>()->action = [forget] { forget->SetActive(true); };

    // The chosen device answered, but it is no joypad of this game.
    StatePanel nNotJoypad = MakeStatePanel(group_nordic, "group_notJoypad", "joypad_notJoypad", false);
    AddButton(nNotJoypad, "btn_ClickToSearchOthers", ButtonLook::Primary, "joypad_btn_search", "search")
        ->AddListener([nordic] { nordic->ClickToSearchOthers(); });
    // The remembered joypad was not found: look for another, or forget it.
    StatePanel nNotFound = MakeStatePanel(group_nordic, "group_notFound", "joypad_notFound", false);
    engine::Element* nNotFoundName = Node(nNotFound.middle, "lb_deviceName");
    Label(nNotFoundName, style::kBody, style::kInk)->wrap = false;
    nNotFoundName->GetComponent<engine::Text>()->shrinkToFit = true;
    nNotFoundName->AddComponent<joypad::RememberedJoypadLabel>();
    AddButton(nNotFound, "btn_ClickToSearchOthers", ButtonLook::Primary, "joypad_btn_searchOthers", "search")
        ->AddListener([nordic] { nordic->ClickToSearchOthers(); });
    LetCaptionWrap(nNotFound.buttons.back());
    AddButton(nNotFound, "btn_ClickToCancelConnectedDevice", ButtonLook::Secondary, "joypad_btn_forgetIt", "trash")
        ->AddListener([nordic] {
            // The order matters: the joypad is forgotten before the search for others begins.
            nordic->ClickToCancelConnectedDevice();
            nordic->ClickToSearchOthers();
        });
    StatePanel nProblem = BluetoothProblemPanel(group_nordic, r, JoypadKind::Nordic, toMenu);

    // Hangs on the screen, not on this half, so it is no state panel and PlaceStatePanel never
    // touches it.
    engine::Element* timeOutCard = Popup(screen, "popup_timeOut", {1000, 720});
    // Popup returns the inner card. Its parent is the popup as a whole, and that is the element to
    // show and hide; hiding the card alone would leave the rest of the popup up.
    engine::Element* timeOut = timeOutCard->Parent();
    engine::Element* timeOutText = Node(timeOutCard, "label_message");
    timeOutText->Place({0.5f, 0}, {0, 50}, {880, 400});
    KeyLabel(timeOutText, "joypad_timeOut", style::kBody, style::kInk)->wrap = true;
    engine::Element* again = Node(timeOutCard, "btn_SearchingDevice");
    // On the 1000 wide card this button covers 50 to 480 and the close button 520 to 950, so 40
    // units lie between them.
    again->Place({0, 1}, {50, -50}, {430, style::kButtonHeight});
    MakeButton(again, ButtonLook::Primary, "joypad_btn_search", "search")->AddListener([&r, timeOut] {
        // Closed first, so the popup does not stay over the search that the next line opens.
        timeOut->SetActive(false);
        r.OpenSearch(JoypadKind::Nordic);
    });
    engine::Element* close = Node(timeOutCard, "btn_DisableElement_popup_timeOut");
    close->Place({1, 1}, {-50, -50}, {430, style::kButtonHeight});
    MakeButton(close, ButtonLook::Secondary, "common_btn_close")->AddListener([timeOut] { timeOut->SetActive(false); });

    // From here on the controller can reach the states. A new state needs its root handed over
    // here and its panel added to the list in the place callback, or it is never laid out.
    nordic->group_searchingDevice = nSearching.root;
    nordic->group_connectedDevice = nConnected.root;
    nordic->group_findingDevice = nFinding.root;
    nordic->group_cannotConnectDevice = nCannot.root;
    nordic->group_panelDeviceList = list;
    nordic->lb_animFindingDevice = nDots;
    nordic->popup_timeOut = timeOut;
    nordic->PanelCentral = scanList;
    nordic->group_notJoypad = nNotJoypad.root;
    nordic->group_notFound = nNotFound.root;
    nordic->group_bluetoothProblem = nProblem.root;
    nordic->lb_bluetoothProblem = nProblem.message->GetComponent<engine::Text>();

    SearchHalfParts parts;
    parts.place = [=](bool portrait, Vec2 c) {
        // This loop comes first: the lines after it read the sizes of the middle parts that it
        // sets, and replace two of the button places.
        for (const StatePanel* p : {&nSearching, &nFinding, &nConnected, &nCannot, &nNotJoypad, &nNotFound, &nProblem})
            PlaceStatePanel(*p, c, portrait);
        float inner = c.x - 120;
        float bw = (inner - style::kGap) / 2;
        // The right half of the button row, starting one gap after the search button, which the
        // next line cuts down to the left half. On a 1500 wide card both are (1380 - kGap) / 2
        // wide.
        forget->Place({0, 1}, {60 + bw + style::kGap, -50}, {bw, style::kButtonHeight});
        nCannot.buttons.front()->Place({0, 1}, {60, -50}, {bw, style::kButtonHeight});
        Vec2 nm = nSearching.middle->Size();
        float noteH = 110;
        // Leaves the note's 110 units free. With a middle part of 400, the list gets 290, the dots
        // the upper 120 of the same area, and the note the last 110.
        nDots->Place({0.5f, 0}, {0, 0}, {nm.x, std::min(nm.y - noteH, 120.0f)});
        list->Place({0.5f, 0}, {0, 0}, {nm.x, nm.y - noteH});
        notSupported->Place({0.5f, 1}, {0, 0}, {nm.x, noteH});
        StackLines(nFinding.middle, {nameLine, nordicLink->Address->element(), nConnectDots});
        StackLines(nConnected.middle, {nTitle, nConnectedName, nLastButton});
        nNotFoundName->Place({0.5f, 0.5f}, {0, 0}, {nNotFound.middle->Size().x, std::min(nNotFound.middle->Size().y, 100.0f)});
        nCannotName->Place({0.5f, 0.5f}, {0, 0}, {nCannot.middle->Size().x, std::min(nCannot.middle->Size().y, 100.0f)});
    };
    return parts;
}

// Differs from Esp32Wire in one point: the game goes to the link here, and to the controller
// there. It too needs the other screens to be built.
void NordicWire(MainScreens& s) {
    JoypadRoutes& r = *s.joypad;
    r.nordicLink->gameLogit = s.game;
    r.nordic->Canvas_disconnectBluetoothWarning = s.canvas_disconnectWarning;
    if (r.statusButtons.size() == 2) {
        r.nordic->btn_bluetoothStatus_portrait = r.statusButtons[0]->element();
        r.nordic->btn_bluetoothStatus_landscape = r.statusButtons[1]->element();
    }
}

// The kinds the game ships with; a test adds its own with ScopedJoypadKindScreens.
std::vector<JoypadKindScreens>& PiecesTable() {
    // Created on the first call, so the table is ready even for an object that registers its kind
    // during static initialization. Adding a row may move the others, so a pointer into the table
    // should not be kept across a change.
    static std::vector<JoypadKindScreens> rows{
        {joypad::JoypadKind::ESP32, &Esp32Links, &Esp32Half, &Esp32Wire},
        {joypad::JoypadKind::Nordic, &NordicLinks, &NordicHalf, &NordicWire},
    };
    return rows;
}

}  // namespace

// The first row of a kind wins, so a row added for a kind that is already listed is not found
// while the earlier one stands. A kind without a row gives null, which the callers check for.
const JoypadKindScreens* KindScreens(joypad::JoypadKind kind) {
    for (const JoypadKindScreens& p : PiecesTable())
        if (p.kind == kind) return &p;
    return nullptr;
}

// The kind is copied in the initializer list, before the body moves the pieces away; the
// destructor needs it to find its row again.
ScopedJoypadKindScreens::ScopedJoypadKindScreens(JoypadKindScreens pieces) : kind_(pieces.kind) {
    PiecesTable().push_back(std::move(pieces));
}

ScopedJoypadKindScreens::~ScopedJoypadKindScreens() {
    std::vector<JoypadKindScreens>& rows = PiecesTable();
    // Searches from the end, so the row added last for this kind goes first. With two rows of one
    // kind, the earlier one, such as a kind the game ships with, stays.
    for (auto it = rows.end(); it != rows.begin();)
        if ((--it)->kind == kind_) {
            // Erasing makes the iterator invalid, so the function returns at once and removes one
            // row only.
            rows.erase(it);
            return;
        }
}

// Uses the same screen name from the kind's description that BuildFindDeviceScreen gives the
// half's element, so path and tree stay in step.
std::string find_device::HalfPath(joypad::JoypadKind kind) {
    return std::string(kCardPath) + "/" + std::string(joypad::Describe(kind).screen);
}

// Has to run before BuildFindDeviceScreen: the halves take their controllers from the routes, and
// the chosen kind set at the end decides which half starts visible.
void BuildJoypadLinks(engine::Element& root, MainScreens& s) {
    for (const joypad::JoypadKindInfo& k : joypad::JoypadKinds()) {
        engine::Element* link = root.AddChild(std::string(k.link));
        // The link element is made for each kind, even one without a row in the table. A row may
        // also leave out any of its functions, so each is checked before it is called.
        if (const JoypadKindScreens* pieces = KindScreens(k.kind); pieces && pieces->links) pieces->links(*link, s);
    }
    // Chosen by what was used last: a remembered Nordic joypad, otherwise the ESP32 one.
    s.joypad->chosen = engine::Settings().HasKey(joypad::DeviceController::kDeviceNameKey) ? joypad::JoypadKind::Nordic
                                                                                           : joypad::JoypadKind::ESP32;
}

// Puts the screen together from one half per kind and keeps the callbacks the halves return, for
// layout and for showing. The controller in s must already be set, because the listeners copy that
// pointer now.
engine::Element* BuildFindDeviceScreen(engine::Element& root, MainScreens& s) {
    JoypadRoutes& r = *s.joypad;
    r.canvas_findDevice = NewScreen(root, find_device::kScreen);
    engine::Element* screen = r.canvas_findDevice;
    engine::Element* back = BackButton(screen, find_device::kBack);
    back->GetComponent<engine::Button>()->AddListener([&r, gc = s.controller] {
        r.LeaveSearch();
        gc->MoveToPreviousStage();
    });
    Title(screen, "joypad_findDevice_title");
    engine::Element* card = Node(screen, find_device::kCard);
    Panel(card, style::kCardPanel);
    // The menu is looked up when the button is tapped, not now: WireJoypad fills in
    // canvas_mainMenu only later.
    std::function<void()> toMenu = [&r, gc = s.controller] { gc->MoveToNextStage(r.canvas_mainMenu); };
    // Opening the search relabels every animated line and brings the screen up once.
    auto dots = std::make_shared<std::vector<engine::Element*>>();
    // Shares ownership of the list of dots. The halves add their lines to it further down, and
    // this function still sees them because it holds the same vector and not a copy.
    r.showSearchScreen = [&r, gc = s.controller, dots] {
        // The text is fetched on each opening, so it follows the language in use at that moment.
        for (engine::Element* e : *dots)
            e->GetComponent<shell::AnimateDotText>()->describeText = localization::LocalizationManager::LocalizedValue(
                "joypad_searching");
        // When the screen is already up, only the labels are refreshed. Moving again would record
        // the search screen itself as the one to go back to.
        if (!r.canvas_findDevice->IsShown()) {
            gc->SetPreviousCanvas();
            gc->MoveToNextStage(r.canvas_findDevice);
        }
    };

    // One half per kind, in the table's order; only the chosen kind's half shows.
    std::vector<SearchHalfParts> halves;
    for (const joypad::JoypadKindInfo& k : joypad::JoypadKinds()) {
        engine::Element* g = Node(card, std::string(k.screen), r.chosen == k.kind);
        g->Stretch();
        // Registered for each kind, so the routes know the group even when its kind has no half to
        // fill it.
        r.SetGroup(k.kind, g);
        if (const JoypadKindScreens* pieces = KindScreens(k.kind); pieces && pieces->half)
            halves.push_back(pieces->half(SearchHalf{screen, g, &s, toMenu, dots.get()}));
    }

    // The routes live as long as this screen: the controls of every screen of the scene use them.
    screen->AddComponent<OnShowAction>()->action = [halves, keep = s.joypad] {
        // Runs for each half that has such a callback, whether or not its kind is the chosen one.
        // The Nordic half leaves it empty.
        for (const SearchHalfParts& h : halves)
            if (h.onShow) h.onShow();
    };

    OnOrientation(screen, [=](bool portrait, Vec2 size) {
        // In portrait the card starts at 240 and is 500 shorter than the screen, which leaves 260
        // below it. In landscape its size is fixed.
        Vec2 c = portrait ? Vec2{size.x - 2 * style::kMargin, size.y - 500} : Vec2{1500, 820};
        card->Place({0.5f, 0}, {0, 240}, c);
        for (const SearchHalfParts& h : halves)
            if (h.place) h.place(portrait, c);
    });
    return screen;
}

// The last step, after all the screens exist: it connects the joypad parts with the menu, the game
// screen and the warning. The warning's canvas and its DisconnectWarning component are used
// without a check, so both must be there.
void WireJoypad(MainScreens& s) {
    JoypadRoutes& r = *s.joypad;
    r.canvas_mainMenu = s.canvas_mainMenu;
    auto* warning = s.canvas_disconnectWarning->GetComponent<joypad::DisconnectWarning>();
    warning->canvas_gamePlay = s.canvas_gamePlay;
    // The lost joypad is looked for again where it is, without leaving the game.
    warning->reconnect = [&r] { r.SearchAgain(); };
    for (const joypad::JoypadKindInfo& k : joypad::JoypadKinds())
        if (const JoypadKindScreens* pieces = KindScreens(k.kind); pieces && pieces->wire) pieces->wire(s);
}

}  // namespace scenes
