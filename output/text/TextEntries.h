#pragma once
// Prepared text for the text players: one point list per entry (a character when the text
// scrolls, a line when it rolls). Entries with the same points share one list, so a long text
// made of a few different characters holds the points of those characters only.
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "core/model/Point.h"

namespace vantoro {

class TextEntries {
public:
    TextEntries() = default;
    // One entry per list, in order.
    TextEntries(std::vector<TDrawObject> lists) : lists_(std::move(lists)) {  // NOLINT: a plain list converts
        entries_.reserve(lists_.size());
        for (std::size_t i = 0; i < lists_.size(); ++i) entries_.push_back(i);
    }
    TextEntries(std::initializer_list<TDrawObject> lists) : TextEntries(std::vector<TDrawObject>(lists)) {}

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const TDrawObject& operator[](std::size_t entry) const { return lists_[entries_[entry]]; }
    void clear() {
        lists_.clear();
        entries_.clear();
    }

    // Appends an entry of its own points; returns the number of its list, for Repeat.
    std::size_t Add(TDrawObject points) {
        lists_.push_back(std::move(points));
        entries_.push_back(lists_.size() - 1);
        return lists_.size() - 1;
    }
    // Appends an entry that shows list `list` (a number Add gave) once more.
    void Repeat(std::size_t list) { entries_.push_back(list); }

    // How many different lists the entries share.
    std::size_t ListCount() const { return lists_.size(); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TDrawObject;
        using difference_type = std::ptrdiff_t;
        using pointer = const TDrawObject*;
        using reference = const TDrawObject&;
        const_iterator() = default;
        const_iterator(const TextEntries* owner, std::size_t at) : owner_(owner), at_(at) {}
        reference operator*() const { return (*owner_)[at_]; }
        pointer operator->() const { return &(*owner_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        const TextEntries* owner_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, entries_.size()}; }

    // Equal when every entry holds the same points, however the lists are shared.
    friend bool operator==(const TextEntries& a, const TextEntries& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

private:
    std::vector<TDrawObject> lists_;
    std::vector<std::size_t> entries_;  // the list of each entry
};

}  // namespace vantoro
