// The base of every behaviour attached to an element: lifecycle steps, routines, messages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/element.hpp"
#include "engine/geometry.hpp"
#include "engine/message.hpp"
#include "engine/routine.hpp"

namespace engine {

// A pointer event in canvas units.
struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Steps called by the engine (see the engine contract in DESIGN.md).
    virtual void OnCreate() {}           // first time the element is shown, once
    virtual void OnShow() {}             // every time the element becomes shown
    virtual void OnHide() {}             // every time it stops being shown
    virtual void OnFirstFrame() {}       // once, before the first frame step
    virtual void OnFrame() {}            // every frame while shown
    virtual void OnResize() {}           // the rectangle changed size
    virtual void OnLanguageChanged() {}  // texts changed language; see Engine::LanguageChanged
    // Layout groups place their children here, before sizes are compared for OnResize.
    virtual void ApplyLayout() {}
    // Whether a press on this element can land here (pictures and controls); see HitTest.
    virtual bool IsPointerTarget() const { return HandlesPointer() || HandlesDrag(); }

    // Pointer handling: a component that answers true receives the events of presses on its
    // element or on elements below it that do not handle them themselves.
    virtual bool HandlesPointer() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    // Buttons, input fields and dropdowns: pressing one makes it the selected control.
    virtual bool IsSelectable() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

    Element* element() const { return element_; }
    // True between this component's OnShow and OnHide.
    bool IsShown() const { return shownNotified_; }
    template <class T>
    T* GetComponent() const {
        return element_ ? element_->GetComponent<T>() : nullptr;
    }

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine (harmless when it ended); the handle is cleared.
    void StopRoutine(RoutineHandle& handle);
    // Stops every routine this component started.
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Registers an operation that named messages sent to this element can call.
    template <class C>
    void OnMessage(MessageName name, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        handlers_.push_back({std::string(name.View()), "none", [self, method](const MessageArg& arg) {
                                 if (!std::holds_alternative<std::monostate>(arg)) return false;
                                 (self->*method)();
                                 return true;
                             }});
    }
    template <class C, class A>
    void OnMessage(MessageName name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, int32_t> || std::is_same_v<Arg, float> || std::is_same_v<Arg, bool> ||
                      std::is_same_v<Arg, std::string>);
        C* self = static_cast<C*>(this);
        handlers_.push_back(
            {std::string(name.View()), MessageArgTypeName(MessageArg(Arg{})), [self, method](const MessageArg& arg) {
                 if (!std::holds_alternative<Arg>(arg)) return false;
                 (self->*method)(std::get<Arg>(arg));
                 return true;
             }});
    }
    // Calls the handlers registered under `name`; false when none is registered here.
    bool ReceiveMessage(std::string_view name, const MessageArg& arg);

    void Log(std::string_view line) const;

private:
    friend class Element;
    friend class Engine;
    friend class ComponentLife;
    mutable std::shared_ptr<Component*> life_;  // shared with this component's ComponentRefs
    // Which steps this component has seen; the engine alone keeps them.
    bool created_ = false;
    bool shownNotified_ = false;
    bool firstFrameDone_ = false;
    bool firstFrameQueued_ = false;

    struct Handler {
        std::string name;
        const char* argType;
        std::function<bool(const MessageArg&)> call;
    };
    Element* element_ = nullptr;
    std::vector<Handler> handlers_;
};

// The life a ComponentRef follows: cleared when the component goes.
class ComponentLife {
public:
    static std::shared_ptr<Component* const> Of(const Component& c);
    static Component* Live(const std::shared_ptr<Component* const>& life);
};

// Sends a named message to the components of one element; one log line when nothing receives it.
// Attach-time steps still held are run first, so a subtree just built can receive it.
bool SendMessage(Element* target, MessageName name, MessageArg arg = {});

// Runs the attach-time steps held for components added to shown elements (see AddComponent).
// The engine does this itself when a step returns and at the start of a frame; code outside any
// step (a test that builds and checks at once) calls it.
void FlushAttachSteps();

}  // namespace engine
