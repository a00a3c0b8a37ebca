// The screen tree: activity, lifecycle notification, layout and rectangle arithmetic.
#include "engine/element.hpp"

#include <algorithm>

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"

namespace engine {

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() {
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
    children_.push_back(std::move(child));
    return raw;
}

Element* Element::FindChild(std::string_view path) const {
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
    return const_cast<Element*>(at == this ? nullptr : at);
}

Element* Element::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Element* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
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
    int to = index < 0 || index > last ? last : index;
    if (from == to || from < 0) return;
    auto owned = std::move(s[static_cast<size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(owned));
}

void Element::SetParent(Element* parent) {
    if (!parent || parent == parent_ || IsAncestorOf(parent)) return;
    std::unique_ptr<Element> self = parent_ ? parent_->DetachChild(this) : nullptr;
    if (!self) return;
    self->parent_ = parent;
    if (self->destroyed_) ++parent->destroyedChildren_;
    parent->children_.push_back(std::move(self));
    RefreshShown();
}

std::unique_ptr<Element> Element::DetachChild(Element* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Element> owned = std::move(*it);
    children_.erase(it);
    if (owned->destroyed_) --destroyedChildren_;
    owned->parent_ = nullptr;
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
    RefreshShown();
}

bool Element::IsShown() const {
    for (const Element* at = this; at; at = at->parent_) {
        if (!at->active_ || at->destroyed_) return false;
        if (!at->parent_) return at->scene_ && at->scene_->running;
    }
    return false;
}

void Element::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (parent_) ++parent_->destroyedChildren_;
    RefreshShown();
    if (Engine* e = Engine::Current()) e->QueueDestroy(this);
}

void Element::KeepAcrossScenes() {
    if (Engine* e = Engine::Current()) {
        Element& keep = e->Scenes().Persistent();
        if (!keep.IsAncestorOf(this) && &keep != this) SetParent(&keep);
    }
}

void Element::AttachComponent(std::unique_ptr<Component> component) {
    component->SetElement(this);
    components_.push_back(std::move(component));
    if (IsShown()) RefreshShown(true);
}

void Element::SetSceneRoot(Scene* scene, Vec2 canvasSize) {
    scene_ = scene;
    canvasSize_ = canvasSize;
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = offsetMax = {0, 0};
    pivot = {0, 0};
}

void Element::RefreshShown() {
    bool parentShown = parent_ ? parent_->IsShown() : (scene_ && scene_->running);
    RefreshShown(parentShown);
}

void Element::RefreshShown(bool parentShown) {
    Engine* engine = Engine::Current();
    bool shown = parentShown && active_ && !destroyed_;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (shown && !c->shownNotified) {
            c->shownNotified = true;
            if (!c->created) {
                c->created = true;
                c->OnCreate();
            }
            if (c->shownNotified) c->OnShow();
            if (!c->firstFrameDone && !c->firstFrameQueued && engine) engine->QueueFirstFrame(c);
            shown = IsShown();  // a step may have hidden its own element
        } else if (!shown && c->shownNotified) {
            c->shownNotified = false;
            if (engine) engine->StopRoutinesOf(c);
            c->OnHide();
        }
    }
    // A step may move children elsewhere (kept across scenes) or add new ones: walk a copy.
    std::vector<Element*> kids;
    kids.reserve(children_.size());
    for (const auto& c : children_) kids.push_back(c.get());
    for (Element* k : kids)
        if (k->parent_ == this) k->RefreshShown(shown);
}

void Element::RemoveDestroyedChildren() {
    if (destroyedChildren_ == 0) return;
    std::vector<std::unique_ptr<Element>> doomed;
    for (auto it = children_.begin(); it != children_.end();) {
        if ((*it)->destroyed_) {
            doomed.push_back(std::move(*it));
            it = children_.erase(it);
        } else {
            ++it;
        }
    }
    destroyedChildren_ = 0;
}

// --- layout ---

void Element::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    offsetMin = {left, top};
    offsetMax = {-right, -bottom};
}

void Element::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    offsetMin = position - anchor * size;
    offsetMax = offsetMin + size;
}

void Element::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

Rect Element::ParentLocalRect() const {
    if (parent_) return parent_->LocalRect();
    return {0, 0, canvasSize_.x, canvasSize_.y};
}

Rect Element::RectInParent() const { return RectInParentRect(ParentLocalRect()); }

Rect Element::RectInParentRect(const Rect& pr) const {
    Vec2 bmin = pr.Min() + anchorMin * pr.Size();
    Vec2 bmax = pr.Min() + anchorMax * pr.Size();
    Vec2 mn = bmin + offsetMin;
    Vec2 mx = bmax + offsetMax;
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

Vec2 Element::Size() const { return RectInParent().Size(); }

void Element::SetSize(Vec2 size) {
    Rect pr = ParentLocalRect();
    Rect r = RectInParent();
    Vec2 p = r.Min() + pivot * r.Size();
    Vec2 mn = p - pivot * size;
    Vec2 mx = mn + size;
    offsetMin = mn - (pr.Min() + anchorMin * pr.Size());
    offsetMax = mx - (pr.Min() + anchorMax * pr.Size());
}

Vec2 Element::LocalPosition() const {
    Rect r = RectInParent();
    return r.Min() + pivot * r.Size();
}

void Element::SetLocalPosition(Vec2 p) { Move(p - LocalPosition()); }

Vec2 Element::AnchoredPosition() const {
    Rect pr = ParentLocalRect();
    Vec2 bmin = pr.Min() + anchorMin * pr.Size();
    Vec2 bmax = pr.Min() + anchorMax * pr.Size();
    return LocalPosition() - (bmin + (bmax - bmin) * pivot);
}

void Element::SetAnchoredPosition(Vec2 p) { Move(p - AnchoredPosition()); }

void Element::Move(Vec2 delta) {
    offsetMin += delta;
    offsetMax += delta;
}

Rect Element::LocalRect() const {
    Rect r = RectInParent();
    Vec2 p = r.Min() + pivot * r.Size();
    return {r.x - p.x, r.y - p.y, r.w, r.h};
}

Transform2D Element::WorldTransform() const {
    Transform2D parentT = parent_ ? parent_->WorldTransform() : Transform2D{};
    return {parentT.Apply(LocalPosition()), parentT.scale * localScale};
}

Rect Element::WorldRect() const {
    Transform2D t = WorldTransform();
    Rect l = LocalRect();
    Vec2 a = t.Apply(l.Min());
    Vec2 b = t.Apply(l.Max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Element::ForceLayoutUpdate() { UpdateLayout(); }

void Element::UpdateLayout() {
    if (!active_ || destroyed_) return;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->shownNotified) components_[i]->ApplyLayout();
    Vec2 size = Size();
    if (size != lastSize_) {
        bool first = lastSize_.x < 0.0f;
        lastSize_ = size;
        if (!first)
            for (size_t i = 0; i < components_.size(); ++i)
                if (components_[i]->shownNotified) components_[i]->OnResize();
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateLayout();
}

}  // namespace engine
