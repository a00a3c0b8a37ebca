// A short text of a record that may be null, kept inside the record when short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace profiles {

// Reads like the optional<string> it stands for, but a text of up to kInline bytes (a game's
// date, "MM/dd/yyyy HH:mm:ss", is 19) lives in these 24 bytes without an allocation; a longer
// one goes to the heap. The text is read as a string_view.
class alignas(8) RecordText {
public:
    static constexpr std::size_t kInline = 23;

    RecordText() = default;
    RecordText(std::nullopt_t) {}                         // NOLINT: implicit, as for an optional
    RecordText(std::string_view text) { Set(text); }      // NOLINT
    RecordText(const std::string& text) { Set(text); }    // NOLINT
    RecordText(const char* text) { Set(text); }           // NOLINT
    RecordText(const std::optional<std::string>& text) {  // NOLINT
        if (text) Set(*text);
    }
    RecordText(const RecordText& other) {
        if (other.has_value()) Set(*other);
    }
    RecordText(RecordText&& other) noexcept { Take(other); }
    RecordText& operator=(const RecordText& other) {
        if (this != &other) {
            RecordText copy(other);
            reset();
            Take(copy);
        }
        return *this;
    }
    RecordText& operator=(RecordText&& other) noexcept {
        if (this != &other) {
            reset();
            Take(other);
        }
        return *this;
    }
    ~RecordText() { reset(); }

    bool has_value() const { return state_ != kNull; }
    explicit operator bool() const { return has_value(); }
    // The text; only with a value.
    std::string_view operator*() const {
        if (state_ == kHeap) return {HeapData(), HeapSize()};
        return {bytes_, state_};
    }
    std::string_view value() const {
        if (!has_value()) throw std::bad_optional_access();
        return **this;
    }
    std::string value_or(std::string fallback) const { return has_value() ? std::string(**this) : std::move(fallback); }
    void reset() {
        if (state_ == kHeap) delete[] HeapData();
        state_ = kNull;
    }
    operator std::optional<std::string>() const {  // NOLINT: implicit, for code that reads optionals
        return has_value() ? std::optional<std::string>(std::string(**this)) : std::nullopt;
    }

    friend bool operator==(const RecordText& a, const RecordText& b) {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const RecordText& a, const std::optional<std::string>& b) {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }
    friend bool operator==(const RecordText& a, std::string_view b) { return a.has_value() && *a == b; }
    friend bool operator==(const RecordText& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const RecordText& a, const char* b) { return a == std::string_view(b); }
    friend std::ostream& operator<<(std::ostream& out, const RecordText& t) {
        return t.has_value() ? out << '"' << *t << '"' : out << "null";
    }

private:
    static constexpr uint8_t kNull = 0xFF;
    static constexpr uint8_t kHeap = 0xFE;

    // On the heap, bytes_ hold the text's address and its size.
    char* HeapData() const {
        char* data = nullptr;
        std::memcpy(&data, bytes_, sizeof data);
        return data;
    }
    std::size_t HeapSize() const {
        std::size_t size = 0;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return size;
    }
    // This text is null before.
    void Set(std::string_view text) {
        if (text.size() <= kInline) {
            if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
            state_ = static_cast<uint8_t>(text.size());
            return;
        }
        char* data = new char[text.size()];
        std::memcpy(data, text.data(), text.size());
        const std::size_t size = text.size();
        std::memcpy(bytes_, &data, sizeof data);
        std::memcpy(bytes_ + sizeof data, &size, sizeof size);
        state_ = kHeap;
    }
    // Takes other's text over and leaves it null; this text is null before.
    void Take(RecordText& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        state_ = other.state_;
        other.state_ = kNull;
    }

    char bytes_[kInline] = {};
    uint8_t state_ = kNull;  // kNull, kHeap, or the length of the text in bytes_
};

static_assert(sizeof(RecordText) == 24);

}  // namespace profiles
