// Widgets whose public fields decide what is seen. Each such field reports its own changes to
// the widget, which puts itself once on a list the engine reads after the frame, so a quiet
// frame costs nothing however many widgets live.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class WatchedVisual {
public:
    WatchedVisual(const WatchedVisual&) = delete;
    WatchedVisual& operator=(const WatchedVisual&) = delete;

    // Whether the widget takes part in drawing now (its element is shown).
    virtual bool VisualShown() const = 0;
    // True while it changes by itself from frame to frame (a running cross-fade).
    virtual bool VisualAnimating() const { return false; }

    // Widgets whose look changed since the engine last took the list, each once, in the order
    // of their first change; a slot is null when its widget was deleted since.
    static const std::vector<WatchedVisual*>& Changed() { return changed_; }
    // Empties the list (the engine, once it has read it).
    static void ClearChanged();
    // True while a shown widget changes by itself. Only widgets that said they started
    // animating are asked; those that stopped are dropped from the list, and each one still
    // moving or just stopped is put on the changed list.
    static bool AnyAnimating();

    // Puts the widget on the changed list (a field's setter calls it).
    void NoteVisualChange();

protected:
    WatchedVisual() = default;
    virtual ~WatchedVisual();
    // A widget calls this when it starts changing by itself (a cross-fade begins).
    void NoteAnimating();

private:
    static std::vector<WatchedVisual*> changed_;
    static std::vector<WatchedVisual*> animating_;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t changedAt_ = kNotListed;
    bool inAnimating_ = false;
};

// A field of a widget that tells the widget when it is given a different value. It reads like
// the value (`label->text == "x"`, `image->color->a`, `if (image->sprite)`) and is written by
// plain assignment (`label->text = "x"`); writing the value it holds already changes nothing.
template <class T>
class VisualField {
public:
    explicit VisualField(WatchedVisual* owner, T value = T{}) : value_(std::move(value)), owner_(owner) {}
    VisualField(const VisualField&) = delete;
    // Copies the value only: the field stays with its own widget.
    VisualField& operator=(const VisualField& other) { return *this = other.value_; }

    VisualField& operator=(T value) {
        if (!(value_ == value)) {
            value_ = std::move(value);
            owner_->NoteVisualChange();
        }
        return *this;
    }
    template <class U>
    VisualField& operator+=(const U& more) {
        T v = value_;
        v += more;
        return *this = std::move(v);
    }

    const T& Get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT: reads as the value
    // The value's members; for a shared pointer, what it points at and its members.
    decltype(auto) operator*() const {
        if constexpr (requires { value_.operator->(); })
            return *value_;
        else
            return (value_);
    }
    auto operator->() const {
        if constexpr (requires { value_.operator->(); })
            return value_.get();
        else
            return &value_;
    }
    explicit operator bool() const
        requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(value_);
    }

    // The usual reads of a text or a pointer, without spelling Get().
    bool empty() const
        requires requires(const T& t) { t.empty(); }
    {
        return value_.empty();
    }
    size_t size() const
        requires requires(const T& t) { t.size(); }
    {
        return value_.size();
    }
    void clear()
        requires requires(T& t) { t.clear(); }
    {
        *this = T{};
    }
    template <class... A>
    auto find(const A&... a) const
        requires requires(const T& t) { t.find(a...); }
    {
        return value_.find(a...);
    }
    auto get() const
        requires requires(const T& t) { t.get(); }
    {
        return value_.get();
    }

    friend bool operator==(const VisualField& a, const VisualField& b) { return a.value_ == b.value_; }
    friend bool operator==(const VisualField& a, const T& b) { return a.value_ == b; }
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, VisualField> &&
                 requires(const T& t, const U& u) { t == u; })
    friend bool operator==(const VisualField& a, const U& b) {
        return a.value_ == b;
    }

    // Written to a stream as the value (logs, test messages).
    template <class Os>
        requires requires(Os& os, const T& t) { os << t; }
    friend Os& operator<<(Os& os, const VisualField& f) {
        os << f.value_;
        return os;
    }
    // Joining texts: `"Round " + label->text`.
    template <class U>
        requires(!std::is_same_v<U, VisualField> && requires(const U& u, const T& t) { u + t; })
    friend auto operator+(const U& a, const VisualField& b) {
        return a + b.value_;
    }
    template <class U>
        requires(!std::is_same_v<U, VisualField> && requires(const U& u, const T& t) { t + u; })
    friend auto operator+(const VisualField& a, const U& b) {
        return a.value_ + b;
    }

private:
    T value_;
    WatchedVisual* owner_;
};

}  // namespace engine
