// The engine: owns the services, runs the frame loop, schedules routines and delivers input.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/element.hpp"
#include "engine/input.hpp"
#include "engine/routine.hpp"
#include "engine/scene_manager.hpp"
#include "engine/services.hpp"

namespace engine {

class InputField;

struct ServiceSet {
    std::unique_ptr<LogService> log;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ResourceStore> resources;
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<RandomService> random;
    std::unique_ptr<DisplayService> display;
    std::unique_ptr<ApplicationService> app;
    std::unique_ptr<BleCentral> ble;
};

// Reference canvas sizes: screens are laid out for these and scaled to the window.
inline constexpr Vec2 kReferenceLandscape{1920.0f, 1080.0f};
inline constexpr Vec2 kReferencePortrait{1080.0f, 1920.0f};

class Engine {
public:
    explicit Engine(ServiceSet services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }

    ServiceSet& Services() { return services_; }
    Input& GetInput() { return input_; }
    SceneManager& Scenes() { return scenes_; }

    // One frame: input, first-frame steps, frame steps, routines, removal, layout.
    void Frame(float dtUnscaled);

    // --- time ---
    // The scale set by SetTimeScale (1 is normal speed); time runs at it while no hold is taken.
    float timeScale = 1.0f;
    // The scale time runs at: 0 while any TimeHold is taken, else timeScale.
    float EffectiveTimeScale() const { return timeHolds_ > 0 ? 0.0f : timeScale; }
    int TimeHolds() const { return timeHolds_; }  // holds taken and not yet released
    double ScaledTime() const { return scaledTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    uint64_t FrameCount() const { return frame_; }

    // --- canvas: the reference size chosen by the window's aspect, and its scale to pixels ---
    Vec2 CanvasSize() const { return canvasSize_; }
    float CanvasScale() const { return canvasScale_; }
    bool IsPortrait() const { return portrait_; }
    Vec2 WindowToCanvas(Vec2 px) const { return px * (1.0f / canvasScale_); }
    void UpdateCanvas();

    // --- the selected control and the focused input field ---
    Element* SelectedControl() const { return selected_.Get(); }
    void SetSelectedControl(Element* e) { selected_ = e; }
    InputField* FocusedField() const { return focused_; }
    void SetFocusedField(InputField* f);
    // True while an input field has focus: the host then turns on text input.
    bool WantsTextInput() const { return focused_ != nullptr; }

    // --- drawing only when something changed ---
    // Anything that changes what is seen asks for a redraw; the host draws and presents only then.
    // A redraw asked for this way is of the whole screen (something moved, came or went).
    static void RequestRedraw() {
        if (current_) current_->redraw_ = true;
    }
    // Something is to be drawn: the whole screen, or only widgets whose look changed.
    bool NeedsRedraw() const { return redraw_ || widgetsChanged_; }
    // Only shown widgets changed (a label's text, a picture's tint): they are listed in
    // WatchedVisual::Changed() until ClearRedraw, and a host whose output keeps the last frame
    // may redraw just their rectangles.
    bool NeedsFullRedraw() const { return redraw_; }
    // The host drew: nothing is pending any more (the list of changed widgets is emptied).
    void ClearRedraw();
    // More changed widgets than this in one frame are drawn as a whole screen.
    static constexpr size_t kMostChangedWidgets = 64;

    // --- a change of language ---
    // The texts changed language: at the end of this frame (before layout and drawing) every
    // component whose OnCreate has run, shown or hidden, gets OnLanguageChanged, in the order of
    // OnShow (tree order, attachment order, parents first). Hidden ones are thus already right
    // when shown again; components not created yet read the language when first shown.
    static void LanguageChanged();

    // --- routines ---
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(Component* owner);
    bool IsRunning(uint64_t id) const;
    size_t RunningRoutines() const;

    // --- attach-time steps held while a builder sets fields (see Element::AddComponent) ---
    // Marks engine-driven work (a step, a handler, a routine); when the outermost one ends,
    // the held steps run.
    struct StepScope {
        StepScope() {
            if (current_) ++current_->stepDepth_;
        }
        ~StepScope() {
            if (current_ && --current_->stepDepth_ == 0 && !current_->heldAttach_.empty()) current_->FlushAttachSteps();
        }
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;
    };
    void FlushAttachSteps();

    // True while a scene's screens are being built: a lookup that finds nothing then is a
    // wiring fault, and is logged.
    bool BuildingScene() const { return buildingScene_ > 0; }

    // Elements in drawing order: scene root first, then kept elements, each depth first.
    template <class F>
    void ForEachRoot(F&& f) {
        if (Scene* s = scenes_.Current()) f(s->Root());
        f(scenes_.Persistent());
    }
    // The topmost shown element under a canvas point that takes pointer input.
    Element* HitTest(Vec2 canvasPoint);

private:
    friend class Element;
    friend class Component;
    friend class TimeHold;
    friend class SceneManager;
    void QueueFirstFrame(Component* c);
    void QueueDestroy(Element* e);
    void ForgetElement(Element* e);      // an element is being deleted
    void ForgetComponent(Component* c);  // a component is being deleted
    void HoldAttachSteps(Element* e);
    template <class Pred>
    void StopRoutinesWhere(Pred pred);

    struct RoutineRecord {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
    };
    void DeliverInput();
    void RunFirstFrames();
    void RunFrameSteps(Element& e);
    void ResumeRoutines();
    void RemoveDestroyed();
    void DeliverLanguageChange();
    void Resume(RoutineRecord& r);
    void Dispatch(const PointerInput& p);

    static Engine* current_;
    static uint64_t lastId_;
    const uint64_t id_;  // tells a TimeHold whether the engine it was taken on still runs
    int timeHolds_ = 0;
    ServiceSet services_;
    Input input_;
    SceneManager scenes_;
    double scaledTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    uint64_t frame_ = 0;
    Vec2 canvasSize_ = kReferenceLandscape;
    float canvasScale_ = 1.0f;
    bool portrait_ = false;
    bool redraw_ = true;

    std::vector<RoutineRecord> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<Component*> firstFrames_;
    std::vector<Element*> destroyQueue_;
    bool languageChanged_ = false;
    std::vector<Component*> languageWalk_;  // the components still to be told, in order

    std::vector<ElementHandle> heldAttach_;
    int stepDepth_ = 0;
    int buildingScene_ = 0;
    bool flushing_ = false;

    ElementHandle selected_;
    InputField* focused_ = nullptr;
    // The press in progress.
    ElementHandle pressTarget_;
    ElementHandle dragTarget_;
    bool pointerDown_ = false;
    bool dragging_ = false;
    bool clickEligible_ = false;
    Vec2 pressPos_;
    Vec2 lastPos_;

public:
    // --- sleeping between frames: the host waits for input until the next frame is due ---
    // Seconds of real time until a frame is due: 0 when one is due now (a redraw, a routine
    // that waits for the next frame or a condition, a running fade, a scene load, steps still
    // pending); else until the soonest timed routine wakes (a scaled wait through the effective
    // time scale, none while it is 0) or a frame asked for by RequestFrameIn; infinity when
    // nothing waits.
    double SecondsUntilNextFrame() const;
    // Asks for a frame after `seconds` of real time at the latest (a caret's blink, a movement).
    static void RequestFrameIn(double seconds);
    // The host's way to end that wait early, which may be called from any thread: the engine
    // calls it when work for the frame loop arrives from another thread (a Bluetooth callback
    // while none was waiting). A central installed later is given it at the next frame.
    void SetWakeHook(std::function<void()> wake);

private:
    // Reads the widgets that reported a change during the frame (and those animating).
    void NoteVisualChanges();
    bool widgetsChanged_ = false;  // shown widgets are on WatchedVisual::Changed()
    void GiveWakeHook();
    std::shared_ptr<const std::function<void()>> wake_;
    double frameDueAt_ = kNoFrameDue;  // unscaled time of a frame asked for by RequestFrameIn
    bool animating_ = false;           // a shown widget changes by itself (a fade)
    static constexpr double kNoFrameDue = std::numeric_limits<double>::infinity();
};

}  // namespace engine
