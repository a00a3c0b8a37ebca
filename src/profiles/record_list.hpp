// A profile's list of records, whose records are shared between copies of the list.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "profiles/player_records.hpp"

namespace profiles {

// Reads like a std::vector<PlayerRecords>. A copy of the list shares its records with the
// original: copying costs a pointer per record, not the records. A record is never changed
// while another list holds it: writing to a shared one through operator[], front() or back()
// gives this list a record of its own first. So a copy stays as it was when made, whatever
// becomes of the original, and may be read on another thread while the original changes.
//
// Not itself safe for concurrent use: one list is used by one thread at a time; what is shared
// across threads is the records, which a list only reads.
class RecordList {
    // Held writable so that a record owned alone may be changed in place; handed out read-only.
    using Shared = std::shared_ptr<PlayerRecords>;
    using Slots = std::vector<Shared>;

public:
    using value_type = PlayerRecords;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const PlayerRecords&;
    using const_reference = const PlayerRecords&;

    // Walks the records read-only, in order.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = PlayerRecords;
        using difference_type = std::ptrdiff_t;
        using pointer = const PlayerRecords*;
        using reference = const PlayerRecords&;

        const_iterator() = default;
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++at_;
            return old;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            --at_;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.at_ < b.at_; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return b.at_ < a.at_; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return !(b.at_ < a.at_); }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return !(a.at_ < b.at_); }

    private:
        friend class RecordList;
        explicit const_iterator(Slots::const_iterator at) : at_(at) {}
        Slots::const_iterator at_{};
    };
    using iterator = const_iterator;

    RecordList() = default;
    // Takes the records over (the store's and tests' way of building a list at once).
    RecordList(std::vector<PlayerRecords> records) {  // NOLINT: implicit, as a vector converts
        slots_.reserve(records.size());
        for (auto& r : records) slots_.push_back(std::make_shared<PlayerRecords>(std::move(r)));
    }
    RecordList(std::initializer_list<PlayerRecords> records) : RecordList(std::vector<PlayerRecords>(records)) {}

    size_type size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void reserve(size_type n) { slots_.reserve(n); }
    void clear() { slots_.clear(); }

    const_iterator begin() const { return const_iterator(slots_.begin()); }
    const_iterator end() const { return const_iterator(slots_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    const PlayerRecords& operator[](size_type i) const { return *slots_[i]; }
    const PlayerRecords& front() const { return *slots_.front(); }
    const PlayerRecords& back() const { return *slots_.back(); }
    // Writable access: the record becomes this list's own first when another list shares it.
    PlayerRecords& operator[](size_type i) { return Own(slots_[i]); }
    PlayerRecords& front() { return Own(slots_.front()); }
    PlayerRecords& back() { return Own(slots_.back()); }

    void push_back(PlayerRecords record) { slots_.push_back(std::make_shared<PlayerRecords>(std::move(record))); }
    template <typename... Args>
    const PlayerRecords& emplace_back(Args&&... args) {
        return *slots_.emplace_back(std::make_shared<PlayerRecords>(std::forward<Args>(args)...));
    }
    // Appends a record that others may hold too; like any shared record, this list copies it
    // before it changes it.
    void Append(std::shared_ptr<PlayerRecords> record) { slots_.push_back(std::move(record)); }
    void pop_back() { slots_.pop_back(); }

    // Puts the records in the order of `order`, a permutation of the positions 0..size()-1
    // (each position once); nothing is copied but pointers.
    void Permute(const std::vector<size_type>& order) {
        Slots next;
        next.reserve(slots_.size());
        for (size_type i : order) next.push_back(std::move(slots_[i]));
        slots_ = std::move(next);
    }

    // Both lists hold the very same records in the same order: what one says, the other says.
    bool SharesAll(const RecordList& other) const { return slots_ == other.slots_; }

    friend bool operator==(const RecordList& a, const RecordList& b) {
        if (a.size() != b.size()) return false;
        for (size_type i = 0; i < a.size(); ++i) {
            if (a.slots_[i] != b.slots_[i] && !(*a.slots_[i] == *b.slots_[i])) return false;
        }
        return true;
    }
    friend bool operator==(const RecordList& a, const std::vector<PlayerRecords>& b) {
        if (a.size() != b.size()) return false;
        for (size_type i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    static PlayerRecords& Own(Shared& slot) {
        // A record this slot alone holds can gain no other holder but through this list. The
        // writes that follow must come after the reads of holders on other threads that let
        // go of it: they let go with a releasing decrement of the count, which use_count()
        // reads relaxed. Taking and dropping one more hold ends with an acquiring decrement of
        // that same count, which orders them, and which ThreadSanitizer follows (it follows no
        // fence).
        if (slot.use_count() == 1) {
            Shared{slot}.reset();
        } else {
            slot = std::make_shared<PlayerRecords>(std::as_const(*slot));
        }
        return *slot;
    }

    Slots slots_;
};

static_assert(std::random_access_iterator<RecordList::const_iterator>);

}  // namespace profiles
