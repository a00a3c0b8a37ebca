// The frame loop, the routine scheduler, input delivery and deferred removal.
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input_field.hpp"
#include "engine/watched_visual.hpp"

namespace engine {

// Runs an interactive canvas one frame at a time and decides how long the host may sleep in
// between. Frame advances the clocks, then passes control through input, component steps,
// routines, removal, language change and layout, in an order later stages depend on. Application
// callbacks may add, destroy or stop things at almost any point, so the shared lists are walked by
// index, struck entries are nulled in place, and deletion waits for its own stage. Redraw flags
// and pending work left by a frame feed SecondsUntilNextFrame.
Engine* Engine::current_ = nullptr;
uint64_t Engine::lastId_ = 0;

namespace {
// Movement (canvas units) after which a press becomes a drag.
constexpr float kDragThreshold = 12.0f;
// Scaled-time waits end when the clock is within this of their end, so that sums of
// frame times such as 20 × 0.05 s reach 1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

double ScaledTimeNow() { return Engine::Current() ? Engine::Current()->ScaledTime() : 0.0; }
double UnscaledTimeNow() { return Engine::Current() ? Engine::Current()->UnscaledTime() : 0.0; }
uint64_t FrameNow() { return Engine::Current() ? Engine::Current()->FrameCount() : 0; }

Engine::Engine(ServiceSet services) : id_(++lastId_), services_(std::move(services)) {
    if (current_) std::fprintf(stderr, "engine: a second engine replaces the first\n");
    // Must precede UpdateCanvas, whose RequestRedraw reaches the engine through current_.
    current_ = this;
    UpdateCanvas();
}

Engine::~Engine() {
    // Scenes go first, while current_ and routines_ are still valid: deleting a component calls
    // ForgetComponent, which searches those lists. Routines still left are destroyed afterwards,
    // and current_ is cleared last.
    scenes_.Shutdown();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    current_ = nullptr;
}

// A 1600 × 1200 window is landscape: the ratios are 1600/1920 = 0.833 and 1200/1080 = 1.111, the
// smaller becomes the scale, and the canvas is 1920 × 1440. A square window also counts as
// landscape.
void Engine::UpdateCanvas() {
    DisplayService* screen = services_.display.get();
    // At least one pixel, so that a window reporting zero size does not give a zero scale, by
    // which the canvas size and WindowToCanvas divide.
    float w = screen ? static_cast<float>(std::max(1, screen->Width())) : kReferenceLandscape.x;
    float h = screen ? static_cast<float>(std::max(1, screen->Height())) : kReferenceLandscape.y;
    portrait_ = h > w;
    Vec2 ref = portrait_ ? kReferencePortrait : kReferenceLandscape;
    // The reference area always fits: the canvas grows along the longer side of the window.
    canvasScale_ = std::min(w / ref.x, h / ref.y);
    Vec2 size{w / canvasScale_, h / canvasScale_};
    if (size != canvasSize_) RequestRedraw();
    canvasSize_ = size;
    ForEachRoot([&](Element& root) { root.SetCanvasSize(canvasSize_); });
}

void Engine::Frame(float dtUnscaled) {
    ++frame_;
    unscaledDelta_ = dtUnscaled;
    // With a time hold taken this is 0: the scaled clock stands still while frames and the
    // unscaled clock go on.
    deltaTime_ = dtUnscaled * EffectiveTimeScale();
    unscaledTime_ += dtUnscaled;
    scaledTime_ += deltaTime_;
    // Cleared before the steps run, so that a step can ask for its next frame with RequestFrameIn.
    // A due time left in the past would keep SecondsUntilNextFrame at 0.
    if (unscaledTime_ + kTimeEpsilon >= frameDueAt_) frameDueAt_ = kNoFrameDue;

    // Elements built outside any StepScope have no scope end to flush them, so their held steps
    // run here at the latest.
    FlushAttachSteps();
    UpdateCanvas();
    scenes_.Update();
    if (services_.audio) services_.audio->Update(dtUnscaled);
    DeliverInput();
    GiveWakeHook();
    if (services_.ble) services_.ble->DeliverCallbacks();
    // Placed before the frame steps, so a component queued by input or a callback gets
    // OnFirstFrame and then OnFrame in the same frame.
    RunFirstFrames();
    {
        StepScope scope;
        ForEachRoot([&](Element& root) { RunFrameSteps(root); });
    }
    ResumeRoutines();
    // Runs after the steps and routines, so elements they destroy stay allocated while those loops
    // still hold raw pointers to them.
    RemoveDestroyed();
    DeliverLanguageChange();
    // A resize step may change other rectangles: a few passes settle them.
    for (int pass = 0; pass < 4; ++pass) {
        // Both roots are laid out in each pass, whichever is pending. The limit of four keeps
        // resize steps that go on changing each other from holding up the frame.
        bool pending = false;
        ForEachRoot([&](Element& root) {
            root.UpdateLayout();
            pending = pending || root.LayoutPending();
        });
        if (!pending) break;
    }
    input_.EndFrame();
    NoteVisualChanges();
}

// --- frame steps ---

void Engine::QueueFirstFrame(Component* c) {
    c->firstFrameQueued_ = true;
    firstFrames_.push_back(c);
}

void Engine::HoldAttachSteps(Element* e) { heldAttach_.emplace_back(e); }

void Engine::FlushAttachSteps() {
    if (flushing_) return;  // the running flush picks up what its steps hold
    flushing_ = true;
    while (!heldAttach_.empty()) {
        // Taken out of the member first, because RefreshShown may hold further elements. Those
        // land in the emptied list and the outer loop picks them up.
        std::vector<ElementHandle> held = std::move(heldAttach_);
        heldAttach_.clear();
        for (const ElementHandle& h : held) {
            Element* e = h.Get();
            if (!e || !e->attachPending_) continue;
            // Parents before children: start from the highest element still waiting.
            Element* top = e;
            // Climbs to the root without stopping at an ancestor that is not waiting, since a
            // higher one may still be.
            for (Element* a = e->Parent(); a; a = a->Parent())
                if (a->attachPending_) top = a;
            top->RefreshShown();
        }
    }
    flushing_ = false;
}

void Engine::RunFirstFrames() {
    StepScope scope;
    // The size is read again on each turn, so components queued by an OnFirstFrame are handled in
    // this same pass.
    for (size_t i = 0; i < firstFrames_.size(); ++i) {
        Component* c = firstFrames_[i];
        if (!c) continue;
        // Slot and flag are cleared before the call, so the component can be queued again from
        // within its own step.
        firstFrames_[i] = nullptr;
        c->firstFrameQueued_ = false;
        // A component hidden before its first frame is queued again when it is shown.
        if (c->shownNotified_ && !c->firstFrameDone_) {
            c->firstFrameDone_ = true;
            c->OnFirstFrame();
        }
    }
    firstFrames_.clear();
}

void Engine::RunFrameSteps(Element& e) {
    // Branches without a frame-step component (most of a screen: labels, pictures, bars) are
    // not walked. The caller holds the step scope.
    if (e.framedBelow_ == 0 || !e.ActiveSelf() || e.IsDestroyed()) return;
    const auto& comps = e.Components();
    // Indexed because OnFrame may add components to this element, which could invalidate
    // iterators. The child loop below is indexed for the same reason.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->shownNotified_ && c->firstFrameDone_) c->OnFrame();
    }
    for (size_t i = 0; i < e.ChildCount(); ++i) RunFrameSteps(*e.Child(i));
}

// --- routines ---

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->element() || !owner->element()->IsShown()) {
        Log("Routine not started: " + (owner && owner->element() ? owner->element()->Name() : std::string("?")) +
            " is not shown");
        // Release handed over ownership of the coroutine, so a refused routine has to be destroyed
        // here.
        h.destroy();
        return {};
    }
    uint64_t id = nextRoutineId_++;
    routines_.push_back({id, owner, h});
    // The routine runs to its first suspension before StartRoutine returns. A short one may
    // already be finished, and IsRunning is then false for the returned id.
    Resume(routines_.back());
    return {id};
}

void Engine::Resume(RoutineRecord& rec) {
    StepScope scope;
    // The id and the handle are copied before resuming: a routine that starts another can make
    // routines_ reallocate, which leaves rec dangling.
    uint64_t id = rec.id;
    rec.running = true;
    // What a routine does next is usually seen: a label, a face, a screen.
    RequestRedraw();
    rec.handle.promise().wait = WaitKind::None;
    Routine::Handle h = rec.handle;
    h.resume();
    // The vector may have grown while the routine ran: find the record again.
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineRecord& r) { return r.id == id; });
    if (it == routines_.end()) return;
    it->running = false;
    if (h.promise().failed)
        Log("Routine of " + (it->owner->element() ? it->owner->element()->Name() : std::string()) + " failed");
    // A stop requested while the routine ran takes effect here. Only the handle is emptied and the
    // record stays, since ResumeRoutines may be walking the vector by index.
    if (h.done() || it->stopRequested || h.promise().failed) {
        h.destroy();
        it->handle = {};
    }
}

void Engine::ResumeRoutines() {
    // Routines started during this pass have already run their first stretch, so they are left for
    // a later frame. With three records at the start, one added at index 3 is not visited. The
    // second bound covers records removed meanwhile by ForgetComponent.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineRecord& r = routines_[i];
        if (!r.handle || r.stopRequested) continue;
        auto& p = r.handle.promise();
        if (frame_ <= p.resumeAfterFrame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::ScaledTime: ready = scaledTime_ + kTimeEpsilon >= p.wakeAt; break;
            case WaitKind::UnscaledTime: ready = unscaledTime_ + kTimeEpsilon >= p.wakeAt; break;
            // Conditions are polled once per frame, and an empty one counts as met.
            case WaitKind::Condition: ready = !p.condition || p.condition(); break;
        }
        if (ready) Resume(routines_[i]);
    }
    std::erase_if(routines_, [](const RoutineRecord& r) { return !r.handle; });
}

// Stopped records keep their place with an empty handle, so this may be called from inside a
// routine or a step without shifting the indices of a running ResumeRoutines.
template <class Pred>
void Engine::StopRoutinesWhere(Pred pred) {
    for (auto& r : routines_) {
        if (!r.handle || !pred(r)) continue;
        // A routine cannot be destroyed while it runs: it ends when it next suspends.
        if (r.running) {
            r.stopRequested = true;
        } else {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Engine::StopRoutine(uint64_t id) {
    StopRoutinesWhere([id](const RoutineRecord& r) { return r.id == id; });
}

void Engine::StopRoutinesOf(Component* owner) {
    StopRoutinesWhere([owner](const RoutineRecord& r) { return r.owner == owner; });
}

// False as soon as a stop is requested, even while the coroutine itself has yet to suspend.
bool Engine::IsRunning(uint64_t id) const {
    for (const auto& r : routines_)
        if (r.id == id) return r.handle && !r.stopRequested;
    return false;
}

size_t Engine::RunningRoutines() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const RoutineRecord& r) { return r.handle && !r.stopRequested; }));
}

// --- removal ---

void Engine::QueueDestroy(Element* e) { destroyQueue_.push_back(e); }

void Engine::RemoveDestroyed() {
    if (destroyQueue_.empty()) return;
    std::vector<Element*> parents;
    for (Element* e : destroyQueue_)
        if (e->Parent()) parents.push_back(e->Parent());
    destroyQueue_.clear();
    // Removing a parent removes its destroyed children with it, so go from the deepest up.
    std::sort(parents.begin(), parents.end());
    // Sorting by address only brings equal pointers together, so that a parent of several
    // destroyed children is handled once.
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    std::vector<std::pair<int, Element*>> byDepth;
    for (Element* p : parents) {
        int depth = 0;
        for (Element* a = p; a; a = a->Parent()) ++depth;
        byDepth.push_back({depth, p});
    }
    // Say the root has a destroyed child A, and A a destroyed child B. The parents are A at depth
    // 2 and the root at depth 1. A drops B first, then the root drops A. In the reverse order A
    // would be a dangling pointer when its turn came.
    std::sort(byDepth.begin(), byDepth.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, p] : byDepth) {
        (void)depth;
        // Deepest first: a parent removed later takes only elements already handled here.
        p->RemoveDestroyedChildren();
    }
}

// --- a change of language ---

void Engine::LanguageChanged() {
    if (current_) current_->languageChanged_ = true;
}

void Engine::DeliverLanguageChange() {
    if (!languageChanged_) return;
    // A step below that changes the language again is told in the next frame.
    languageChanged_ = false;
    // Listed first, so that elements the steps add are not walked (they read the language when
    // shown).
    auto list = [this](auto& self, Element& e) -> void {
        if (e.IsDestroyed()) return;
        for (const auto& c : e.Components())
            if (c->created_) languageWalk_.push_back(c.get());
        for (const auto& child : e.Children()) self(self, *child);
    };
    ForEachRoot([&](Element& root) { list(list, root); });
    {
        StepScope scope;
        for (size_t i = 0; i < languageWalk_.size(); ++i)
            // Struck off when deleted, passed over when destroyed by an earlier step.
            if (Component* c = languageWalk_[i]; c && !c->element()->IsDestroyed()) c->OnLanguageChanged();
    }
    languageWalk_.clear();
    RequestRedraw();
}

void Engine::ForgetElement(Element* e) { std::erase(destroyQueue_, e); }

// Clears the engine's raw pointers to a component being deleted. Entries in firstFrames_ and
// languageWalk_ are nulled, not erased, because the deletion may happen inside a step called from
// a loop over them. A routine that is running keeps its record until Resume ends it.
void Engine::ForgetComponent(Component* c) {
    StopRoutinesOf(c);
    std::erase_if(routines_, [&](const RoutineRecord& r) { return !r.handle && r.owner == c; });
    for (auto& f : firstFrames_)
        if (f == c) f = nullptr;
    std::replace(languageWalk_.begin(), languageWalk_.end(), c, static_cast<Component*>(nullptr));
    if (focused_ && static_cast<Component*>(focused_) == c) focused_ = nullptr;
}

// --- input ---

void Engine::SetFocusedField(InputField* f) {
    if (focused_ == f) return;
    InputField* old = focused_;
    // Set before the callbacks, so both fields see the new focus when they query the engine. The
    // old field is told first.
    focused_ = f;
    if (old) old->OnFocusChanged(false);
    if (f) f->OnFocusChanged(true);
}

namespace {
template <class Pred>
Element* FirstUp(Element* e, Pred pred) {
    for (; e; e = e->Parent())
        for (const auto& c : e->Components())
            if (c->IsShown() && pred(*c)) return e;
    return nullptr;
}

// Children are tried last to first, because later ones are drawn on top. They may extend beyond
// their parent's rectangle unless it clips them. A root is never hit itself, as it has no parent.
Element* HitElement(Element& e, Vec2 p) {
    if (!e.ActiveSelf() || e.IsDestroyed()) return nullptr;
    Rect r = e.WorldRect();
    if (!e.clipChildren || r.Contains(p))
        for (size_t i = e.ChildCount(); i-- > 0;)
            if (Element* hit = HitElement(*e.Child(i), p)) return hit;
    if (e.Parent() && r.Contains(p))
        for (const auto& c : e.Components())
            if (c->IsShown() && c->IsPointerTarget()) return &e;
    return nullptr;
}
}  // namespace

Element* Engine::HitTest(Vec2 canvasPoint) {
    // Kept elements are drawn after the scene, so they are asked first.
    if (Element* hit = HitElement(scenes_.Persistent(), canvasPoint)) return hit;
    if (Scene* s = scenes_.Current(); s && s->running) return HitElement(s->Root(), canvasPoint);
    return nullptr;
}

void Engine::DeliverInput() {
    StepScope scope;
    if (!input_.PendingPointer().empty() || !input_.PendingText().empty() || !input_.PendingKeys().empty()) RequestRedraw();
    // Pointer input goes before text, so a press that moves the focus decides which field receives
    // text from the same frame. Text, pastes and keys arriving without a focused field are
    // dropped.
    while (!input_.PendingPointer().empty()) {
        PointerInput p = input_.PendingPointer().front();
        input_.PendingPointer().pop_front();
        Dispatch(p);
    }
    while (!input_.PendingText().empty()) {
        std::string t = std::move(input_.PendingText().front());
        input_.PendingText().pop_front();
        if (focused_) focused_->InsertText(t);
    }
    while (!input_.PendingPaste().empty()) {
        std::string t = std::move(input_.PendingPaste().front());
        input_.PendingPaste().pop_front();
        if (focused_) focused_->Paste(t);
    }
    while (!input_.PendingKeys().empty()) {
        Key k = input_.PendingKeys().front();
        input_.PendingKeys().pop_front();
        if (focused_) focused_->HandleKey(k);
    }
}

void Engine::Dispatch(const PointerInput& in) {
    StepScope scope;
    Vec2 pos = WindowToCanvas(in.position);
    PointerEvent ev{pos, pressPos_, pos - lastPos_};
    auto each = [](Element* target, auto&& call, bool drag) {
        if (!target) return;
        const auto& comps = target->Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsShown() && (drag ? c->HandlesDrag() : c->HandlesPointer())) call(*c);
        }
    };
    switch (in.action) {
        case PointerAction::Down: {
            pointerDown_ = true;
            dragging_ = false;
            clickEligible_ = true;
            pressPos_ = lastPos_ = pos;
            // Rebuilt because ev was filled with the previous press position and a movement since
            // the last event. A new press has neither.
            ev = {pos, pos, {}};
            Element* hit = HitTest(pos);
            // The three targets are found separately from one hit: pressing a button inside a
            // draggable list can give the button as press target and the list as drag target.
            pressTarget_ = FirstUp(hit, [](const Component& c) { return c.HandlesPointer(); });
            dragTarget_ = FirstUp(hit, [](const Component& c) { return c.HandlesDrag(); });
            selected_ = FirstUp(hit, [](const Component& c) { return c.IsSelectable(); });
            // Done before OnPointerDown, so a handler that sets the focus has the last word.
            if (focused_ && (!selected_ || selected_.Get() != focused_->element())) SetFocusedField(nullptr);
            each(
                pressTarget_.Get(), [&](Component& c) { c.OnPointerDown(ev); }, false);
            break;
        }
        case PointerAction::Move: {
            if (pointerDown_ && dragTarget_ && !dragging_) {
                Vec2 d = pos - pressPos_;
                // A movement of (12, 0) is exactly the threshold and does not start a drag; (10,
                // 8) measures about 12.8 and does. The same move event then delivers OnBeginDrag
                // followed by OnDrag.
                if (std::hypot(d.x, d.y) > kDragThreshold) {
                    dragging_ = true;
                    // Dragging another element, such as a surrounding list, cancels the click. If
                    // one element takes both press and drag, a click can still follow.
                    if (dragTarget_.Get() != pressTarget_.Get()) clickEligible_ = false;
                    each(
                        dragTarget_.Get(), [&](Component& c) { c.OnBeginDrag(ev); }, true);
                }
            }
            if (dragging_)
                each(
                    dragTarget_.Get(), [&](Component& c) { c.OnDrag(ev); }, true);
            lastPos_ = pos;
            break;
        }
        case PointerAction::Up: {
            if (!pointerDown_) break;
            pointerDown_ = false;
            Element* press = pressTarget_.Get();
            each(
                press, [&](Component& c) { c.OnPointerUp(ev); }, false);
            if (press && clickEligible_) {
                Element* hit = HitTest(pos);
                // The release must be over the pressed element or something inside it, so letting
                // go on a button's own child still clicks.
                if (hit == press || press->IsAncestorOf(hit))
                    each(
                        press, [&](Component& c) { c.OnPointerClick(ev); }, false);
            }
            if (dragging_)
                each(
                    dragTarget_.Get(), [&](Component& c) { c.OnEndDrag(ev); }, true);
            dragging_ = false;
            pressTarget_.Reset();
            dragTarget_.Reset();
            lastPos_ = pos;
            break;
        }
    }
    input_.SetPointerState(pointerDown_, pos);
}

// --- sleeping between frames ---

void Engine::NoteVisualChanges() {
    animating_ = WatchedVisual::AnyAnimating();
    const auto& changed = WatchedVisual::Changed();
    // Only widgets that reported a change are looked at: a quiet frame reads an empty list.
    if (!redraw_ && !widgetsChanged_)
        widgetsChanged_ = std::any_of(changed.begin(), changed.end(), [](WatchedVisual* v) { return v && v->VisualShown(); });
    // The count includes struck and hidden entries on the list, and changes from earlier undrawn
    // frames. From 65 entries on, the whole screen is redrawn.
    if (widgetsChanged_ && changed.size() > kMostChangedWidgets) redraw_ = true;
    // A whole redraw draws every widget as it is; without one, changes of hidden widgets are
    // not seen and need not be remembered.
    if (redraw_ || !widgetsChanged_) {
        widgetsChanged_ = false;
        WatchedVisual::ClearChanged();
    }
}

void Engine::ClearRedraw() {
    redraw_ = false;
    widgetsChanged_ = false;
    WatchedVisual::ClearChanged();
}

void Engine::RequestFrameIn(double seconds) {
    if (!current_) return;
    // The earliest request wins: at 10.0 s, asking for 0.5 s and then 0.3 s gives 10.3 s. Negative
    // times mean at once.
    current_->frameDueAt_ = std::min(current_->frameDueAt_, current_->unscaledTime_ + std::max(0.0, seconds));
}

void Engine::SetWakeHook(std::function<void()> wake) {
    wake_ = wake ? std::make_shared<const std::function<void()>>(std::move(wake)) : nullptr;
    GiveWakeHook();
}

void Engine::GiveWakeHook() {
    if (services_.ble) services_.ble->Queue().SetWake(wake_);
}

double Engine::SecondsUntilNextFrame() const {
    if (NeedsRedraw() || animating_ || !firstFrames_.empty() || !destroyQueue_.empty() || languageChanged_ ||
        scenes_.IsLoading())
        return 0.0;
    if (services_.ble && services_.ble->Queue().Pending() > 0) return 0.0;  // callbacks to deliver
    double soonest = frameDueAt_ - unscaledTime_;
    for (const auto& r : routines_) {
        if (!r.handle || r.stopRequested) continue;
        const auto& p = r.handle.promise();
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::Condition: return 0.0;
            case WaitKind::ScaledTime:
                // Converts scaled time to real time: 1 s left at half speed is 2 s of waiting. At
                // scale 0 the wait cannot end by itself, so it sets no wake time.
                if (float scale = EffectiveTimeScale(); scale > 0.0f)
                    soonest = std::min(soonest, (p.wakeAt - scaledTime_) / scale);
                break;
            case WaitKind::UnscaledTime: soonest = std::min(soonest, p.wakeAt - unscaledTime_); break;
        }
    }
    // Overdue waits give 0, and infinity passes through when nothing is due.
    return std::max(0.0, soonest);
}

}  // namespace engine
