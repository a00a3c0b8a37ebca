// Component bookkeeping: routines owned by the component and named-message dispatch.
#include "engine/component.hpp"

#include "engine/engine.hpp"

namespace engine {

// Ties components to their references, their routines and their messages. The first reference asks
// for a shared slot holding the component's address, and the destructor nulls it. Routine calls go
// through the current engine and do nothing, or return an empty result, without one. SendMessage
// offers a message to the element's components, and ReceiveMessage picks handlers by name.
const char* MessageArgTypeName(const MessageArg& arg) {
    switch (arg.index()) {
        // Case numbers are positions in the MessageArg variant, so reordering its types means
        // renumbering here.
        case 1: return "int";
        case 2: return "float";
        case 3: return "bool";
        case 4: return "string";
        default: return "none";
    }
}

Component::~Component() {
    if (life_) *life_ = nullptr;
    if (Engine* e = Engine::Current()) e->ForgetComponent(this);
}

std::shared_ptr<Component* const> ComponentLife::Of(const Component& c) {
    // Made once and then reused, so the destructor's single write reaches every holder.
    if (!c.life_) c.life_ = std::make_shared<Component*>(const_cast<Component*>(&c));
    return c.life_;
}

Component* ComponentLife::Live(const std::shared_ptr<Component* const>& life) {
    Component* c = life ? *life : nullptr;
    if (!c) return nullptr;
    // A destroyed element or ancestor makes the component count as gone while its object still
    // exists.
    for (const Element* e = c->element(); e; e = e->Parent())
        if (e->IsDestroyed()) return nullptr;
    return c;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (Engine* e = Engine::Current(); e && handle) e->StopRoutine(handle.id);
    handle = {};
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    Engine* e = Engine::Current();
    return e && handle && e->IsRunning(handle.id);
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
    bool found = false;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].name != name) continue;
        // A name match counts as received even when the type is wrong: int 3 sent to a float
        // handler is logged, not converted, and still returns true.
        found = true;
        if (!handlers_[i].call(arg))
            Log(std::string("Message ") + std::string(name) + " expects " + handlers_[i].argType + ", got " +
                MessageArgTypeName(arg));
    }
    return found;
}

void Component::Log(std::string_view line) const { engine::Log(line); }

void FlushAttachSteps() {
    if (Engine* e = Engine::Current()) e->FlushAttachSteps();
}

bool SendMessage(Element* target, MessageName message, MessageArg arg) {
    std::string_view name = message.View();
    FlushAttachSteps();
    Engine::StepScope scope;
    bool received = false;
    if (target) {
        const auto& comps = target->Components();
        // ReceiveMessage stands left of || so that every component is called; swapped, the first
        // receiver would end the dispatch.
        for (size_t i = 0; i < comps.size(); ++i) received = comps[i]->ReceiveMessage(name, arg) || received;
    }
    if (!received)
        Log(std::string("SendMessage ") + std::string(name) + " has no receiver" +
            (target ? " on " + (target->Path().empty() ? target->Name() : target->Path()) : std::string()));
    return received;
}

}  // namespace engine
