// A list of per-round values that keeps a game's usual few rounds inside itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace profiles {

// Reads and writes like a std::vector<T>, but up to `Inline` values live in the list itself:
// a record of ten rounds makes no allocation for them. Longer lists (an odd file, a test)
// move to the heap. For plain values only (floats, booleans, pointers), copied as bytes.
template <typename T, std::size_t Inline>
class RoundList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(Inline > 0);

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    RoundList() = default;
    explicit RoundList(size_type n) { resize(n); }
    RoundList(size_type n, const T& value) { resize(n, value); }
    template <typename It, typename = typename std::iterator_traits<It>::iterator_category>
    RoundList(It first, It last) {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag, typename std::iterator_traits<It>::iterator_category>) {
            reserve(static_cast<size_type>(std::distance(first, last)));
        }
        for (; first != last; ++first) emplace_back(*first);
    }
    RoundList(std::initializer_list<T> values) : RoundList(values.begin(), values.end()) {}
    // From the vector a caller made (the game's record, a tool's reading).
    RoundList(const std::vector<T>& values) : RoundList(values.begin(), values.end()) {}  // NOLINT: implicit

    RoundList(const RoundList& other) { Assign(other.data(), other.size()); }
    RoundList(RoundList&& other) noexcept { Take(other); }
    RoundList& operator=(const RoundList& other) {
        if (this != &other) {
            clear();
            Assign(other.data(), other.size());
        }
        return *this;
    }
    RoundList& operator=(RoundList&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~RoundList() { Release(); }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_type capacity() const { return capacity_; }
    T* data() { return OnHeap() ? heap_ : Inside(); }
    const T* data() const { return OnHeap() ? heap_ : Inside(); }

    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    T& operator[](size_type i) { return data()[i]; }
    const T& operator[](size_type i) const { return data()[i]; }
    T& at(size_type i) {
        if (i >= size_) throw std::out_of_range("RoundList::at");
        return data()[i];
    }
    const T& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("RoundList::at");
        return data()[i];
    }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    void reserve(size_type n) {
        if (n <= capacity_) return;
        if (n > kMaxSize) throw std::length_error("RoundList::reserve");
        T* grown = static_cast<T*>(::operator new(n * sizeof(T)));
        const uint32_t size = size_;
        if (size != 0) std::memcpy(static_cast<void*>(grown), data(), size * sizeof(T));
        Release();
        heap_ = grown;
        size_ = size;
        capacity_ = static_cast<uint32_t>(n);
    }
    void resize(size_type n) { resize(n, T{}); }
    void resize(size_type n, const T& value) {
        if (n > capacity_) reserve(std::max(n, std::min<size_type>(size_type{capacity_} * 2, kMaxSize)));
        for (size_type i = size_; i < n; ++i) ::new (static_cast<void*>(data() + i)) T(value);
        size_ = static_cast<uint32_t>(n);
    }
    // Makes the list `n` long, the values past its old size left for the caller to write (they
    // are plain values); where they start.
    T* resize_for_overwrite(size_type n) {
        if (n > capacity_) reserve(n);
        size_ = static_cast<uint32_t>(n);
        return data();
    }
    void clear() { size_ = 0; }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        const T value(std::forward<Args>(args)...);  // before growing: args may name an element
        if (size_ == capacity_) {
            if (size_ == kMaxSize) throw std::length_error("RoundList::emplace_back");
            reserve(std::min<size_type>(size_type{capacity_} * 2, kMaxSize));
        }
        T* at = ::new (static_cast<void*>(data() + size_)) T(value);
        ++size_;
        return *at;
    }
    void push_back(const T& value) { emplace_back(value); }
    void pop_back() { --size_; }

    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }  // NOLINT: implicit

    friend bool operator==(const RoundList& a, const RoundList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    template <typename U, typename A>
    friend bool operator==(const RoundList& a, const std::vector<U, A>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const T& x, const U& y) { return x == y; });
    }

private:
    static constexpr size_type kMaxSize = UINT32_MAX;

    bool OnHeap() const { return capacity_ > Inline; }
    T* Inside() { return reinterpret_cast<T*>(inline_); }
    const T* Inside() const { return reinterpret_cast<const T*>(inline_); }
    void Release() {
        if (OnHeap()) ::operator delete(heap_);
        capacity_ = Inline;
        size_ = 0;
    }
    void Assign(const T* values, size_type n) {
        reserve(n);
        if (n != 0) std::memcpy(static_cast<void*>(data()), values, n * sizeof(T));
        size_ = static_cast<uint32_t>(n);
    }
    // Takes other's values over and leaves it empty; this list holds none before.
    void Take(RoundList& other) noexcept {
        if (other.OnHeap()) {
            heap_ = other.heap_;
            capacity_ = other.capacity_;
            size_ = other.size_;
            other.capacity_ = Inline;
            other.size_ = 0;
            return;
        }
        if (other.size_ != 0) std::memcpy(inline_, other.inline_, other.size_ * sizeof(T));
        size_ = other.size_;
        other.size_ = 0;
    }

    // The values of a short list are bytes of the list itself (the values are trivially
    // copyable, so the bytes copied in are the values).
    union {
        alignas(T) unsigned char inline_[Inline * sizeof(T)];
        T* heap_;
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = Inline;
};

}  // namespace profiles
