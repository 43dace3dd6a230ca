#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

// The list of ad network codes a rectangle's network is drawn from: each
// code as many times as its weight. It is held as runs of one code with
// their cumulative ends, not entry by entry, so a weight of four billion
// costs no more than a weight of one; it still reads as the list it stands
// for (its size, its entries in order, equal to a vector of the same
// entries), and a draw of index r gives the entry the written-out list has
// at r.
class AdNetworkList {
public:
    using value_type = int;
    using size_type = uint64_t;

    // The entries in order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = const int&;

        const_iterator() = default;
        reference operator*() const { return list_->runs_[run_].code; }
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class AdNetworkList;
        const_iterator(const AdNetworkList* list, size_t run, uint64_t index)
            : list_(list), run_(run), index_(index) {}
        const AdNetworkList* list_ = nullptr;
        size_t run_ = 0;
        uint64_t index_ = 0;
    };
    using iterator = const_iterator;

    AdNetworkList() = default;
    // A list written out entry by entry.
    AdNetworkList(std::initializer_list<int> codes);
    AdNetworkList(const std::vector<int>& codes);
    // admob times code 0, five times code 1 and adg times code 2, in that order.
    static AdNetworkList fromWeights(uint32_t admob, uint32_t five, uint32_t adg);

    // Appends count entries of code.
    void append(int code, uint64_t count);
    void clear() { runs_.clear(); }
    bool empty() const { return runs_.empty(); }
    uint64_t size() const { return runs_.empty() ? 0 : runs_.back().end; }
    // The entry at index; -1 (no network) past the end.
    int at(uint64_t index) const;

    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, runs_.size(), size()); }

    bool operator==(const AdNetworkList& other) const;
    bool operator==(const std::vector<int>& entries) const { return *this == AdNetworkList(entries); }

private:
    struct Run {
        int code = 0;
        uint64_t end = 0; // the index after its last entry
    };
    // No empty run, and no two neighbours of the same code: one list, one form.
    std::vector<Run> runs_;
};
