// The navigation controller of the main scene: device class, opening screen, screen moves, stages.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace shell {

// Also the navigation facts the subsystems below the shell read (the device class, the first run).
class GameController : public engine::Component, public NavigationFacts {
public:
    // The named messages this component takes.
    static constexpr engine::MessageName kClickToSelectStage{"ClickToSelectStage"};
    static constexpr engine::MessageName kSetPreviousCanvas{"SetPreviousCanvas"};
    static constexpr engine::MessageName kMoveToPreviousStage{"MoveToPreviousStage"};
    static constexpr engine::MessageName kClickToOpenURL{"ClickToOpenURL"};
    static constexpr engine::MessageName kClickToChangeLanguage{"ClickToChangeLanguage"};

    enum class DeviceType : int32_t { Phone = 0, Tablet = 1 };

    // The single instance, registered when the component is created and cleared with it.
    static GameController* gameController;

    // The screens, set when the screen set is built; any of them may be left unset.
    engine::Element* canvas_createAccount = nullptr;
    engine::Element* canvas_selectDevice = nullptr;
    engine::Element* canvas_findDevice = nullptr;
    engine::Element* canvas_mainMenu = nullptr;
    engine::Element* canvas_gamePlay = nullptr;  // carries the face game
    engine::Element* canvas_graph = nullptr;
    engine::Element* canvas_tutorial = nullptr;  // carries the tutorial overlay
    engine::Element* canvas_editProfile = nullptr;
    engine::Element* canvas_changeProfile = nullptr;
    // True from a start without a usable default player until the first game is started.
    bool firstTimeExist = false;
    // The screen remembered by SetPreviousCanvas.
    engine::ElementHandle canvas_previous;
    // Fixed when the component is created: turning the device does not change its class.
    DeviceType deviceType = DeviceType::Phone;

    ~GameController() override;

    void OnCreate() override;
    void OnFirstFrame() override;
    // Delivers the store's finished background work (log lines, write results) on the main thread.
    void OnFrame() override;

    bool FirstTimeExist() const override { return firstTimeExist; }

    bool IsTablet() const override { return deviceType == DeviceType::Tablet; }
    DeviceType GetDeviceType() const;
    float DeviceDiagonalSizeInInches() const;

    // Control handlers.
    void ClickToSelectStage(int32_t stage);
    void MoveToNextStage(engine::Element* canvas_next);
    void SetPreviousCanvas();
    void MoveToPreviousStage();
    void EnableElement(engine::Element* e);
    void DisableElement(engine::Element* e);
    void ClickToOpenURL(std::string url);
    void ClickToChangeLanguage(std::string lang);

    static const char* DeviceTypeName(DeviceType type);

private:
    // The screen of the control pressed last; null when no control is selected.
    static engine::Element* SelectedScreen();
    // Shows the screen the loaded store leads to.
    void OpenFirstScreen();
    engine::Routine WaitToOpenFirstScreen();
};

}  // namespace shell
