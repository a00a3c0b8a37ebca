// The screen tree: activity, lifecycle notification, layout and rectangle arithmetic.
#include "engine/element.hpp"

#include <algorithm>

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"

namespace engine {

// Keeps a tree in which each parent owns its children and components, and brings two things up to
// date after a change. RefreshShown walks down from a changed element and runs the create, show
// and hide steps of components whose state differs from what they were last told. Layout setters
// only leave dirty marks on the element and its ancestors, which UpdateLayout later follows from
// the top down. Rectangles and world transforms are computed when asked for and cached until a
// change drops them. Counters of destroyed children and of components with frame steps must follow
// every attach, move and removal.
struct ElementHandle::Life {
    Element* element;
};

ElementHandle::ElementHandle(Element* e) {
    if (!e) return;
    // Made with the first handle and shared by all later ones. The element keeps a reference too,
    // so its destructor can clear the pointer for every handle at once.
    if (!e->life_) e->life_ = std::make_shared<Life>(Life{e});
    life_ = e->life_;
}

Element* ElementHandle::Get() const {
    Element* e = life_ ? life_->element : nullptr;
    // A destroyed element stays in memory until it is removed, so a live pointer alone is not
    // enough.
    return e && !e->IsDestroyed() ? e : nullptr;
}

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() {
    // Cleared before anything below is freed, so a handle used in a child's or component's
    // destructor already gives null.
    if (life_) life_->element = nullptr;
    // Children first, then this element's components, so no component outlives its element.
    children_.clear();
    components_.clear();
    if (Engine* e = Engine::Current()) e->ForgetElement(this);
}

std::string Element::Path() const {
    if (!parent_) return {};
    std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

Element* Element::AddChild(std::string name, bool active) {
    auto child = std::make_unique<Element>(std::move(name));
    child->active_ = active;
    child->parent_ = this;
    Element* raw = child.get();
    if (children_.empty()) children_.reserve(4);
    children_.push_back(std::move(child));
    MarkChildrenChanged();
    // Comes after parent_ is set, since the marks travel up through it. No show walk is needed:
    // the child has no components yet, and AttachComponent handles those added later.
    raw->MarkLayoutDirty();
    return raw;
}

namespace {
void ReportMissing(const Element& from, std::string_view what) {
    Engine* e = Engine::Current();
    if (!e || !e->BuildingScene()) return;
    std::string where = from.Path().empty() ? from.Name() : from.Path();
    Log("Not found while building: " + std::string(what) + " under " + where);
}
}  // namespace

// Takes one name per round: "a/b" looks for "a" here, then for "b" below it. Only the first child
// of a name is followed, so with two children "a" of which just the second holds "b", the lookup
// gives null.
Element* Element::FindChild(std::string_view path) const {
    const std::string_view asked = path;
    const Element* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Element* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this element and counts as not found.
    if (!at || at == this) {
        ReportMissing(*this, asked);
        return nullptr;
    }
    return const_cast<Element*>(at);
}

// Checks a child, then everything below it, before the next sibling. Kept apart from
// FindDescendant so that a miss is reported once and not at every level of the recursion.
const Element* Element::Descendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (const Element* found = c->Descendant(name)) return found;
    }
    return nullptr;
}

Element* Element::FindDescendant(std::string_view name) const {
    const Element* found = Descendant(name);
    if (!found) ReportMissing(*this, name);
    return const_cast<Element*>(found);
}

int Element::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Element::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = SiblingIndex();
    int last = static_cast<int>(s.size()) - 1;
    // An index outside the list means the last place. `to` is the final position, because the
    // insert follows the erase: moving A to 2 in [A, B, C] leaves [B, C], then gives [B, C, A].
    int to = index < 0 || index > last ? last : index;
    if (from == to || from < 0) return;
    auto owned = std::move(s[static_cast<size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(owned));
    parent_->MarkChildrenChanged();
}

void Element::SetParent(Element* parent) {
    // Moving below one of its own descendants would make the tree a loop that owns itself.
    if (!parent || parent == parent_ || IsAncestorOf(parent)) return;
    std::unique_ptr<Element> self = parent_ ? parent_->DetachChild(this) : nullptr;
    // An element without a parent has no owner here to take it from, so it stays as it is.
    if (!self) return;
    self->parent_ = parent;
    NoteShownMayChange();
    // DetachChild took this subtree out of the old parent's counts; the new parent must gain the
    // same amounts.
    if (self->destroyed_) ++parent->destroyedChildren_;
    parent->AddFramedBelow(self->framedBelow_);
    parent->children_.push_back(std::move(self));
    parent->MarkChildrenChanged();
    MarkLayoutDirty();
    // Last, when the links are in place: components get a step only if the move changed whether
    // they are shown.
    RefreshShown();
}

// Passes ownership to the caller, who must attach the element again or let it be freed with all it
// holds. The element's own framedBelow_ stays, as its subtree did not change.
std::unique_ptr<Element> Element::DetachChild(Element* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Element> owned = std::move(*it);
    children_.erase(it);
    if (owned->destroyed_) --destroyedChildren_;
    AddFramedBelow(-owned->framedBelow_);
    owned->parent_ = nullptr;
    NoteShownMayChange();
    MarkChildrenChanged();
    return owned;
}

Element* Element::Screen() {
    Element* at = this;
    while (at->parent_ && at->parent_->parent_) at = at->parent_;
    return at;
}

Scene* Element::GetScene() const {
    const Element* at = this;
    while (at->parent_) at = at->parent_;
    return at->scene_;
}

bool Element::IsAncestorOf(const Element* other) const {
    for (const Element* at = other ? other->parent_ : nullptr; at; at = at->parent_)
        if (at == this) return true;
    return false;
}

void Element::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Raised before RefreshShown, so that a walk already running further up the call stack can
    // tell that its idea of what is shown may be stale.
    NoteShownMayChange();
    if (parent_) parent_->MarkChildrenChanged();
    MarkLayoutDirty();
    Engine::RequestRedraw();
    RefreshShown();
}

bool Element::IsShown() const {
    for (const Element* at = this; at; at = at->parent_) {
        if (!at->active_ || at->destroyed_) return false;
        // The top of the tree decides: without a running scene there, nothing below is shown.
        if (!at->parent_) return at->scene_ && at->scene_->running;
    }
    return false;
}

// Marks and hides now, and leaves the freeing to the engine's queue, so pointers held by the
// current step stay usable. The early return keeps a second call from counting the element twice
// in its parent.
void Element::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    NoteShownMayChange();
    if (parent_) {
        ++parent_->destroyedChildren_;
        parent_->MarkChildrenChanged();
    }
    Engine::RequestRedraw();
    RefreshShown();
    if (Engine* e = Engine::Current()) e->QueueDestroy(this);
}

void Element::KeepAcrossScenes() {
    if (Engine* e = Engine::Current()) {
        Element& keep = e->Scenes().Persistent();
        // An element already somewhere below the persistent root keeps its place there.
        if (!keep.IsAncestorOf(this) && &keep != this) SetParent(&keep);
    }
}

// Takes a difference: a subtree with three such components that leaves its parent passes -3, which
// lowers the parent and all its ancestors by three.
void Element::AddFramedBelow(int n) {
    if (n == 0) return;
    for (Element* e = this; e; e = e->parent_) e->framedBelow_ += n;
}

void Element::AttachComponent(std::unique_ptr<Component> component, bool framed, bool firstFramed) {
    component->element_ = this;
    // With neither step there is nothing to wait for, and marking it done keeps RefreshShown from
    // queueing it.
    if (!framed && !firstFramed) component->firstFrameDone_ = true;
    if (components_.empty()) components_.reserve(4);  // most elements have one to four
    components_.push_back(std::move(component));
    if (framed) AddFramedBelow(1);
    MarkLayoutDirty();
    // On a hidden element the steps simply wait for the walk that shows it.
    if (!IsShown()) return;
    // Held until the builder is done setting fields: see AddComponent.
    Engine* engine = Engine::Current();
    if (!engine) {
        RefreshShown();
        return;
    }
    if (attachPending_) return;
    // Also makes the next RefreshShown enter this element even if it has been hidden meanwhile.
    attachPending_ = true;
    // An ancestor that waits already is walked with everything below it, this element too.
    for (const Element* a = parent_; a; a = a->parent_)
        if (a->attachPending_) return;
    engine->HoldAttachSteps(this);
}

void Element::SetSceneRoot(Scene* scene, Vec2 canvasSize) {
    scene_ = scene;
    canvasSize_ = canvasSize;
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Anchors 0 to 1 with no offsets make the root fill the canvas, and pivot 0 puts its local
    // origin at the top left corner.
    offsetMin_ = offsetMax_ = {0, 0};
    pivot_ = {0, 0};
    MarkLayoutDirty();
}

void Element::SetCanvasSize(Vec2 canvasSize) {
    if (canvasSize_ == canvasSize) return;
    canvasSize_ = canvasSize;
    MarkLayoutDirty();
}

void Element::RefreshShown() {
    Engine::StepScope scope;
    bool parentShown = parent_ ? parent_->IsShown() : (scene_ && scene_->running);
    // Whatever is shown below an element keeps it marked as holding shown components, so a
    // later hiding walk does not pass it by.
    if (parentShown)
        for (Element* a = parent_; a && !a->shownHere_; a = a->parent_) a->shownHere_ = true;
    RefreshShown(parentShown);
}

// Brings components and then children in line with the given state. Each component's
// shownNotified_ holds what it was last told, so repeated or nested walks do not run a step twice
// for the same state.
void Element::RefreshShown(bool parentShown) {
    Engine* engine = Engine::Current();
    bool shown = parentShown && active_ && !destroyed_;
    // Hidden by the last walk and hidden still: nothing below has a step to run. This keeps a
    // removed strip of thousands of bars from being walked again and again.
    if (!shown && !shownHere_ && !attachPending_) return;
    attachPending_ = false;
    shownHere_ = shown;
    // By index with the size read each round, because a step may add components to this element
    // and make the vector move.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (shown && !c->shownNotified_) {
            const uint64_t before = shownEpoch_;
            // Set before OnCreate: if that step hides the element, the nested walk clears the flag
            // again and OnShow below is skipped.
            c->shownNotified_ = true;
            if (!c->created_) {
                c->created_ = true;
                c->OnCreate();
            }
            if (c->shownNotified_) c->OnShow();
            if (!c->firstFrameDone_ && !c->firstFrameQueued_ && engine) engine->QueueFirstFrame(c);
            if (shownEpoch_ != before) shown = IsShown();  // a step may have hidden its own element
        } else if (!shown && c->shownNotified_) {
            c->shownNotified_ = false;
            // Routines stop before OnHide runs, so none of the old ones is left when that step
            // does its work.
            if (engine) engine->StopRoutinesOf(c);
            c->OnHide();
        }
    }
    if (!children_.empty()) {
        // A step may move children elsewhere (kept across scenes) or add new ones: walk a
        // copy, kept on the stack for the usual handful of children.
        constexpr size_t kInline = 32;
        Element* inlineKids[kInline];
        std::vector<Element*> manyKids;
        Element** kids = inlineKids;
        const size_t n = children_.size();
        if (n > kInline) {
            manyKids.resize(n);
            kids = manyKids.data();
        }
        for (size_t i = 0; i < n; ++i) kids[i] = children_[i].get();
        // A child that moved elsewhere during the walk is passed over, as SetParent has refreshed
        // it already. Reading parent_ relies on children not being freed during the walk; Destroy
        // only marks them.
        for (size_t i = 0; i < n; ++i)
            if (kids[i]->parent_ == this) kids[i]->RefreshShown(shown);
    }
    // Written again because a step above may have changed `shown` since the first time.
    shownHere_ = shown;
}

void Element::RemoveDestroyedChildren() {
    if (destroyedChildren_ == 0) return;
    // One pass that keeps the survivors in order: erasing one by one is quadratic when a
    // screen clears thousands of children (a graph's bars) at once.
    std::vector<std::unique_ptr<Element>> doomed;
    auto keep = children_.begin();
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if ((*it)->destroyed_) {
            AddFramedBelow(-(*it)->framedBelow_);
            // Held until the function returns, so the destructors run when the list and its count
            // are already consistent.
            doomed.push_back(std::move(*it));
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    // For [A, x, B, y] with x and y destroyed, B has moved to place 1 and `keep` is at 2, so the
    // two emptied places at the end go.
    children_.erase(keep, children_.end());
    destroyedChildren_ = 0;
}

// --- layout ---

void Element::SetLayout(Vec2& field, Vec2 value) {
    // Setting the same value again costs no layout pass.
    if (field == value) return;
    field = value;
    MarkLayoutDirty();
    // Layout groups place their children by the children's sizes.
    if (parent_) parent_->MarkChildrenChanged();
}

void Element::DropCachedTransforms() {
    worldValid_ = false;
    // A child without a valid cache can be skipped whole: CachedWorldTransform fills the parent's
    // cache before the child's, so nothing below it can be valid.
    for (const auto& c : children_)
        if (c->worldValid_) c->DropCachedTransforms();
}

void Element::MarkLayoutDirty() {
    Engine::RequestRedraw();
    if (!parent_ && !scene_ && !layoutDirty_) {
        layoutDirty_ = true;
        return;
    }
    // Everything below is placed relative to this element: its cached rectangles go too. An
    // element whose cache is already gone has none below it either.
    if (worldValid_) DropCachedTransforms();
    layoutDirty_ = true;
    MarkAncestorsForLayout();
}

// Leaves the cached rectangles alone, since this element's own rectangle did not change; only its
// layout components have to run again.
void Element::MarkChildrenChanged() {
    Engine::RequestRedraw();
    layoutDirty_ = true;
    MarkAncestorsForLayout();
}

void Element::MarkAncestorsForLayout() {
    // Even when this element was dirty already: a hidden element keeps its marks while the
    // layout pass skips it, so its ancestors must be told again when it is shown or changed.
    for (Element* a = parent_; a && !a->childLayoutDirty_; a = a->parent_) a->childLayoutDirty_ = true;
}

void Element::InvalidateLayout() { MarkLayoutDirty(); }

void Element::Stretch(float left, float top, float right, float bottom) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, top});
    // Insets point inwards while offsets point right and down, hence the signs: a right inset of
    // 24 in a 300 wide parent puts the edge at 276.
    SetOffsetMax({-right, -bottom});
}

void Element::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    SetAnchors(anchor, anchor);
    SetPivot(anchor);
    // `position` is where the pivot lands, measured from the anchor point. Anchor (0.5, 0.5),
    // position (0, 0) and size (200, 100) give offsets (-100, -50) and (100, 50).
    SetOffsetMin(position - anchor * size);
    SetOffsetMax(position - anchor * size + size);
}

void Element::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

Rect Element::ParentLocalRect() const {
    if (parent_) return parent_->LocalRect();
    return {0, 0, canvasSize_.x, canvasSize_.y};
}

Rect Element::RectInParent() const { return RectInParentRect(ParentLocalRect()); }

Rect Element::RectInParentRect(const Rect& pr) const {
    // For a 300 wide parent with its pivot in the middle, pr runs from -150 to 150. Anchors 0 and
    // 1 with offsets 24 and -24 then give -126 to 126, a width of 252.
    Vec2 bmin = pr.Min() + anchorMin_ * pr.Size();
    Vec2 bmax = pr.Min() + anchorMax_ * pr.Size();
    Vec2 mn = bmin + offsetMin_;
    Vec2 mx = bmax + offsetMax_;
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

Vec2 Element::Size() const { return LocalRect().Size(); }

void Element::SetSize(Vec2 size) {
    Rect pr = ParentLocalRect();
    Rect r = RectInParent();
    Vec2 p = r.Min() + pivot_ * r.Size();
    // The pivot point p stays put: a span from 50 to 150 with pivot 0.5 has p = 100, and width 60
    // makes it 70 to 130. Both edges are worked out before the first setter runs, since that
    // changes RectInParent.
    Vec2 mn = p - pivot_ * size;
    Vec2 mx = mn + size;
    SetOffsetMin(mn - (pr.Min() + anchorMin_ * pr.Size()));
    SetOffsetMax(mx - (pr.Min() + anchorMax_ * pr.Size()));
}

Vec2 Element::LocalPosition() const {
    Rect r = RectInParent();
    return r.Min() + pivot_ * r.Size();
}

void Element::SetLocalPosition(Vec2 p) { Move(p - LocalPosition()); }

Vec2 Element::AnchoredPosition() const {
    Rect pr = ParentLocalRect();
    Vec2 bmin = pr.Min() + anchorMin_ * pr.Size();
    Vec2 bmax = pr.Min() + anchorMax_ * pr.Size();
    // The reference is the anchor box's point at the pivot fraction. In a 300 wide parent, a
    // stretched element with a left inset of 24 and pivot 0.5 has its pivot at 162 against 150,
    // which gives 12.
    return LocalPosition() - (bmin + (bmax - bmin) * pivot_);
}

void Element::SetAnchoredPosition(Vec2 p) { Move(p - AnchoredPosition()); }

void Element::Move(Vec2 delta) {
    if (delta == Vec2{}) return;
    // Both offsets shift by the same amount, so the size stays.
    SetOffsetMin(offsetMin_ + delta);
    SetOffsetMax(offsetMax_ + delta);
}

const Transform2D& Element::CachedWorldTransform() const {
    if (!worldValid_) {
        Rect pr = parent_ ? parent_->LocalRect() : Rect{0, 0, canvasSize_.x, canvasSize_.y};
        Rect r = RectInParentRect(pr);
        Vec2 p = r.Min() + pivot_ * r.Size();
        // Relative to the pivot: width 200 with pivot 0.25 starts at -50.
        localRect_ = {r.x - p.x, r.y - p.y, r.w, r.h};
        Transform2D parentT = parent_ ? parent_->CachedWorldTransform() : Transform2D{};
        // The parent's transform places the pivot in the canvas, and scales multiply on the way
        // down.
        world_ = {parentT.Apply(p), parentT.scale * localScale_};
        worldValid_ = true;
    }
    return world_;
}

Rect Element::LocalRect() const {
    // Called for its side effect of filling localRect_.
    CachedWorldTransform();
    return localRect_;
}

Transform2D Element::WorldTransform() const { return CachedWorldTransform(); }

Rect Element::WorldRect() const {
    const Transform2D& t = CachedWorldTransform();
    Rect l = localRect_;
    Vec2 a = t.Apply(l.Min());
    Vec2 b = t.Apply(l.Max());
    // A negative scale swaps the corners: width 200, pivot 0.5 and scale -1 around 300 give a =
    // 400 and b = 200, which becomes x = 200 with width 200.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Element::ForceLayoutUpdate() {
    // Forced: layout groups whose settings were changed directly place again too.
    std::vector<Element*> stack{this};
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        // Both marks are needed, as UpdateLayout goes down only where they are set.
        e->layoutDirty_ = e->childLayoutDirty_ = true;
        for (const auto& c : e->children_) stack.push_back(c.get());
    }
    UpdateLayout();
}

void Element::UpdateLayout() {
    // Only where something changed: a layout value, a child, or the size of an ancestor.
    if (!active_ || destroyed_) return;
    Engine::StepScope scope;
    if (layoutDirty_) {
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]->shownNotified_) components_[i]->ApplyLayout();
        // Cleared after ApplyLayout, because placing children marks this element dirty again
        // through SetLayout; clearing earlier would leave it dirty after every pass.
        layoutDirty_ = false;
        Vec2 size = Size();
        if (size != lastSize_) {
            // lastSize_ starts at -1, so the first measurement is not reported as a resize.
            bool first = lastSize_.x < 0.0f;
            lastSize_ = size;
            // Children anchored to this rectangle may change size with it.
            for (const auto& c : children_) c->MarkLayoutDirty();
            if (!first)
                for (size_t i = 0; i < components_.size(); ++i)
                    if (components_[i]->shownNotified_) components_[i]->OnResize();
        }
    }
    if (!childLayoutDirty_) return;
    // Cleared before the loop, so marks that children set while they are updated survive for the
    // next pass.
    childLayoutDirty_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        Element* c = children_[i].get();
        if (c->layoutDirty_ || c->childLayoutDirty_) c->UpdateLayout();
    }
}

bool Element::LayoutPending() const { return layoutDirty_ || childLayoutDirty_; }

}  // namespace engine
