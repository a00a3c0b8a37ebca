// The Nordic joypad's screen on a headless engine: the list, the link, the controller and panels.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/headless_ble_central.hpp"
#include "joypad/central_nordic_script.hpp"
#include "joypad/central_peripheral_button_script.hpp"
#include "joypad/central_script.hpp"
#include "joypad/device_controller.hpp"
#include "joypad/disconnect_warning.hpp"
#include "joypad_rig.hpp"
#include "localization/localized_text.hpp"

namespace joypad::testing {

using engine::HeadlessBleCentral;
using engine::HeadlessPeripheral;

// The one joypad address that Remember defaults to and that PickJoypad, Subscribed and Say are
// tied to. A test's scripted peripheral has to use it for those helpers to find it.
inline constexpr const char* kAddress = "C8:1F:00:00:00:01";

// Wires the list, the link and the controller to each other and to plain panels, so a test can
// start a search, let frames pass and read the outcome back as panel names.
struct NordicRig : testing::BaseRig {
    engine::Element* screen = nullptr;
    // Keyed by element name. Indexing with an unknown name inserts a null pointer, so a misspelt
    // key fails only when the result is used.
    std::map<std::string, engine::Element*> panel;
    engine::Element* contents = nullptr;
    engine::Element* notSupported = nullptr;
    engine::Text* name = nullptr;
    engine::Text* address = nullptr;
    engine::Element* holder = nullptr;
    CentralScript* list = nullptr;
    CentralNordicScript* link = nullptr;
    DeviceController* ctl = nullptr;

    // Passing false leaves out the navigation controller, for tests of what the screen does when
    // radio work may not start.
    explicit NordicRig(bool navigation = true) {
        if (navigation) WithNavigation();
        engine::Element* menu = f.AddScreen("canvas_mainMenu");
        statusPortrait = AddStatusButton(menu, "btn_bluetoothStatus_portrait", JoypadKind::Nordic);
        statusLandscape = AddStatusButton(menu, "btn_bluetoothStatus_landscape", JoypadKind::Nordic);
        screen = f.AddScreen("canvas_findDevice");
        for (const char* p : {"searching", "connected", "finding", "cannot", "list", "label", "timeOut"})
            panel[p] = screen->AddChild(p);
        contents = panel["list"]->AddChild("content");
        notSupported = screen->AddChild("label_notSupported", false);
        name = panel["finding"]->AddChild("Name")->AddComponent<engine::Text>();
        address = panel["finding"]->AddChild("Address")->AddComponent<engine::Text>();
        list = panel["list"]->AddComponent<CentralScript>();
        list->PanelScrollContents = contents;
        list->PanelCentralRFduino = notSupported;
        list->PanelCentralTISensorTag = notSupported;
        // Stands in for a prefab: each call builds a fresh entry under the given parent. The
        // script sits on the returned element itself, where Entry() looks for it.
        list->CentralPeripheralButtonPrefab = [](engine::Element* parent) {
            engine::Element* e = parent->AddChild("entry");
            auto* entry = e->AddComponent<CentralPeripheralButtonScript>();
            entry->TextName = e->AddChild("TextName")->AddComponent<engine::Text>();
            entry->TextAddress = e->AddChild("TextAddress")->AddComponent<engine::Text>();
            entry->TextRSSI = e->AddChild("TextRSSI")->AddComponent<engine::Text>();
            return e;
        };
        holder = f.AddScreen("joypad_nordic");
        link = holder->AddComponent<CentralNordicScript>();
        link->gameLogit = logit;
        link->Name = name;
        link->Address = address;
        // The list is built before the link, so this pointer can be set only now.
        list->PanelCentralNordic = link;
        ctl = holder->AddComponent<DeviceController>();
        ctl->group_searchingDevice = panel["searching"];
        ctl->group_connectedDevice = panel["connected"];
        ctl->group_findingDevice = panel["finding"];
        ctl->group_cannotConnectDevice = panel["cannot"];
        ctl->group_panelDeviceList = panel["list"];
        ctl->lb_animFindingDevice = panel["label"];
        ctl->popup_timeOut = panel["timeOut"];
        ctl->PanelCentral = list;
        // Both durations equal RunUntil's default limit of 10 seconds, so a test that waits past
        // either should pass a larger limit.
        ctl->time_connectedDuration = 10.0f;
        ctl->time_findingDuration = 10.0f;
        ctl->btn_bluetoothStatus_portrait = statusPortrait;
        ctl->btn_bluetoothStatus_landscape = statusLandscape;
        // Kept last so that pending attach steps run with all the fields above already set.
        engine::FlushAttachSteps();
    }

    HeadlessBleCentral& Ble() { return f.Ble(); }
    // Names of the active panels in the fixed order below, joined by single spaces: with "finding"
    // and "label" active it gives "finding label", with none an empty string. ActiveSelf reads
    // each panel's own flag.
    std::string Shown() {
        std::string out;
        for (const char* p : {"searching", "connected", "finding", "cannot", "list", "label", "timeOut"})
            if (panel[p]->ActiveSelf()) out += std::string(out.empty() ? "" : " ") + p;
        return out;
    }
    // Null while the address is not listed, which is what PickJoypad polls for.
    CentralPeripheralButtonScript* Entry(const std::string& addr) {
        engine::Element* e = list->Entry(addr);
        return e ? e->GetComponent<CentralPeripheralButtonScript>() : nullptr;
    }
    // Writes only the settings, so call it before the search that should find a remembered joypad.
    void Remember(const std::string& n = "Vesper-01", const std::string& a = kAddress) {
        f.Settings().SetString("deviceName", n);
        f.Settings().SetString("address", a);
    }
    // Searches with nothing remembered and taps the joypad's entry once it is listed.
    void PickJoypad() {
        ctl->SearchingDevice();
        // A failed ASSERT returns from this helper before the null entry is used, but the calling
        // test carries on unless it checks for the failure itself.
        ASSERT_TRUE(RunUntil([&] { return Entry(kAddress) != nullptr; }, 3));
        Entry(kAddress)->OnPeripheralSelected();
    }
    bool Subscribed() { return Ble().IsSubscribed(kAddress, HeadlessBleCentral::kUartTransmit); }
    // The text is sent as given, with nothing appended. DecodeAnswer compares whole messages, so
    // for this kind "A" means Same while "A\n" is Other.
    void Say(std::string_view text) { Ble().Notify(kAddress, HeadlessBleCentral::kUartTransmit, text); }

    // The panels and the warning that tell what went wrong; without them the screen falls back
    // to its cannot-connect panel.
    engine::Element* warning = nullptr;
    // Null, like its two neighbours, until AddTellingPanels runs.
    DisconnectWarning* warningScript = nullptr;
    engine::Text* problemText = nullptr;
    // Call at most once per rig, since each call adds new elements and components.
    void AddTellingPanels() {
        for (const char* p : {"problem", "notJoypad", "notFound"}) panel[p] = screen->AddChild(p, false);
        problemText = panel["problem"]->AddChild("label_message")->AddComponent<engine::Text>();
        problemText->element()->AddComponent<localization::LocalizedText>();
        warning = f.AddScreen("Canvas_disconnectBluetoothWarning", false);
        warningScript = warning->AddComponent<DisconnectWarning>();
        warningScript->canvas_gamePlay = game;
        // Captures the rig by address, so the rig must stay in place while the warning can still
        // call this.
        warningScript->reconnect = [this] { ctl->SearchingDevice(); };
        ctl->group_bluetoothProblem = panel["problem"];
        ctl->lb_bluetoothProblem = problemText;
        ctl->group_notJoypad = panel["notJoypad"];
        ctl->group_notFound = panel["notFound"];
        ctl->Canvas_disconnectBluetoothWarning = warning;
        // The constructor's flush ran before these components existed, so they need their own.
        engine::FlushAttachSteps();
    }
    // Same format as Shown(), for the three telling panels. Call AddTellingPanels first: without
    // it the lookups yield null pointers.
    std::string Telling() {
        std::string out;
        for (const char* p : {"problem", "notJoypad", "notFound"})
            if (panel[p]->ActiveSelf()) out += std::string(out.empty() ? "" : " ") + p;
        return out;
    }
};

}  // namespace joypad::testing
