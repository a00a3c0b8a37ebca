// A node of the screen tree: name, activity, rectangle, children and components.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/geometry.hpp"

namespace engine {

class Component;
class Element;
class Engine;
class Scene;
class SceneManager;

// A weak reference to an element: it gives the element while it lives and is not destroyed,
// and null after that. Use it for references that outlive a frame.
class ElementHandle {
public:
    ElementHandle() = default;
    ElementHandle(Element* e);  // NOLINT: a handle stands in for a pointer
    Element* Get() const;
    Element* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Element* e) const { return Get() == e; }
    void Reset() { life_.reset(); }

private:
    struct Life;
    friend class Element;
    std::shared_ptr<Life> life_;
};

// Maps a point of an element's local space (origin at its pivot) to canvas space.
struct Transform2D {
    Vec2 origin;
    Vec2 scale{1.0f, 1.0f};
    Vec2 Apply(Vec2 p) const { return origin + p * scale; }
    Vec2 Invert(Vec2 p) const {
        return {scale.x != 0.0f ? (p.x - origin.x) / scale.x : 0.0f, scale.y != 0.0f ? (p.y - origin.y) / scale.y : 0.0f};
    }
};

class Element {
public:
    explicit Element(std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the root down, joined by '/', without the scene root.
    std::string Path() const;

    // --- tree ---
    Element* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Element* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }
    // Creates a child at the end of the children; it is shown at once if this element is shown.
    Element* AddChild(std::string name, bool active = true);
    // A direct child by name, or a path of names separated by '/'. While a scene is built,
    // a lookup that finds nothing writes one log line naming the path.
    Element* FindChild(std::string_view path) const;
    // The first element of that name anywhere below, depth first.
    Element* FindDescendant(std::string_view name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // Moves this element under another parent; the layout values stay as they are.
    void SetParent(Element* parent);
    // The top-level element of the scene that holds this one (a screen), or this one if it is one.
    Element* Screen();
    Scene* GetScene() const;
    bool IsAncestorOf(const Element* other) const;

    // --- activity ---
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }
    // True when this element and all its ancestors are active inside a running scene.
    bool IsShown() const;

    // Hides the element at once and removes it at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    // Carries the element over when another scene is loaded.
    void KeepAcrossScenes();

    // --- components ---
    // Adds a component. When the element is already shown, the new component's OnCreate and
    // OnShow are held until control returns to the engine (the step, handler or routine that
    // added it returns, the next frame starts, a message is sent, or FlushAttachSteps() is
    // called), so the builder sets its fields first.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // Only components that override OnFrame take part in the per-frame walk; the engine
        // skips branches without any.
        constexpr bool framed = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        // A component with neither a first-frame step nor a frame step is not queued for one.
        constexpr bool firstFramed = !std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>;
        AttachComponent(std::move(owned), framed, firstFramed);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // --- rectangle ---
    // The anchor box is the part of the parent's rectangle between the anchors (fractions,
    // (0,0) top-left); the edges are the box's edges moved by the minimum offsets (left, top)
    // and the maximum offsets (right, bottom). The pivot is a fraction of the own rectangle;
    // local space has its origin there, and the local scale scales the element and everything
    // below it about it. World rectangles are cached until one of these changes.
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 OffsetMin() const { return offsetMin_; }
    Vec2 OffsetMax() const { return offsetMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 LocalScale() const { return localScale_; }
    void SetAnchorMin(Vec2 v) { SetLayout(anchorMin_, v); }
    void SetAnchorMax(Vec2 v) { SetLayout(anchorMax_, v); }
    void SetOffsetMin(Vec2 v) { SetLayout(offsetMin_, v); }
    void SetOffsetMax(Vec2 v) { SetLayout(offsetMax_, v); }
    void SetPivot(Vec2 v) { SetLayout(pivot_, v); }
    void SetLocalScale(Vec2 v) { SetLayout(localScale_, v); }
    // Children are drawn and hit only inside this element's rectangle.
    bool clipChildren = false;

    // Fills the parent completely, with optional insets (left, top, right, bottom).
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Anchors at one point of the parent, with the pivot at the same fraction of the own rectangle.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    void SetAnchors(Vec2 min, Vec2 max);

    Vec2 Size() const;
    void SetSize(Vec2 size);  // keeps the pivot where it is
    void SetWidth(float w) { SetSize({w, Size().y}); }
    void SetHeight(float h) { SetSize({Size().x, h}); }
    // The pivot relative to the anchor box's point at the pivot fraction.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The pivot in the parent's local space.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);
    // Moves the rectangle by a distance in the parent's units, keeping its size.
    void Move(Vec2 delta);

    // The rectangle in local space (relative to the pivot).
    Rect LocalRect() const;
    // The rectangle in the parent's local space.
    Rect RectInParent() const;
    // The same, given the parent's local rectangle (for top-down walks such as drawing).
    Rect RectInParentRect(const Rect& parentLocal) const;
    Transform2D WorldTransform() const;
    // The rectangle in canvas units.
    Rect WorldRect() const;
    Vec2 LocalToWorld(Vec2 p) const { return WorldTransform().Apply(p); }
    Vec2 WorldToLocal(Vec2 p) const { return WorldTransform().Invert(p); }
    // A point of `from`'s local space in this element's local space.
    Vec2 ConvertFrom(const Element& from, Vec2 p) const { return WorldToLocal(from.LocalToWorld(p)); }
    // Recomputes the layout of this subtree now (layout groups, resize steps).
    void ForceLayoutUpdate();
    // Asks the layout pass to place this element and its layout groups again (a layout
    // component whose settings changed calls it).
    void InvalidateLayout();
    bool LayoutPending() const;

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class ElementHandle;

    void AttachComponent(std::unique_ptr<Component> component, bool framed, bool firstFramed);
    // Counts changes that can make an element shown or hidden (activity, removal, moves,
    // scenes starting and stopping), so a walk can tell whether a step changed any.
    static void NoteShownMayChange() { ++shownEpoch_; }
    static inline uint64_t shownEpoch_ = 0;
    // Adds n to the count of frame-step components of this element and every ancestor.
    void AddFramedBelow(int n);
    void SetSceneRoot(Scene* scene, Vec2 canvasSize);
    void SetCanvasSize(Vec2 canvasSize);
    // Calls the show/hide steps of every component below that has not seen its current state.
    void RefreshShown();
    void RefreshShown(bool parentShown);
    // Runs layout groups and resize steps from here down, where a rectangle changed.
    void UpdateLayout();
    std::unique_ptr<Element> DetachChild(Element* child);
    void RemoveDestroyedChildren();
    Rect ParentLocalRect() const;
    void NotifyDestroyedUp();
    // A layout value changed: this element and everything below it must be measured again.
    void SetLayout(Vec2& field, Vec2 value);
    void MarkLayoutDirty();
    void DropCachedTransforms();
    // A child came, went, moved or changed activity: layout groups here place again.
    void MarkChildrenChanged();
    void MarkAncestorsForLayout();
    const Transform2D& CachedWorldTransform() const;
    const Element* Descendant(std::string_view name) const;

    // What the show/hide, frame and layout walks read of every element comes first, so a walk
    // touches one or two cache lines of each element it passes.
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int framedBelow_ = 0;        // components with a frame step here and below
    int destroyedChildren_ = 0;  // children of this element waiting for removal
    bool active_ = true;
    bool destroyed_ = false;
    bool attachPending_ = false;  // components wait for their attach-time steps
    // The last show/hide walk found this element shown (or something below it was shown
    // since): a hiding walk must visit it.
    bool shownHere_ = false;
    bool layoutDirty_ = false;       // the layout pass must measure this element
    bool childLayoutDirty_ = false;  // ... or something below it
    mutable bool worldValid_ = false;
    Scene* scene_ = nullptr;  // set on scene roots only
    std::string name_;
    Vec2 canvasSize_;  // scene roots: the canvas size in reference units
    Vec2 lastSize_{-1.0f, -1.0f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 offsetMin_;
    Vec2 offsetMax_;
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 localScale_{1.0f, 1.0f};
    // The world transform, valid while layoutDirty_ is false. Dirty marks always reach the
    // whole subtree, so a clean element has clean ancestors.
    mutable Transform2D world_;
    mutable Rect localRect_;
    std::shared_ptr<ElementHandle::Life> life_;
};

// Shows or hides an element that may be unset (a screen field left empty when it was built).
inline void SetShown(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}

}  // namespace engine
