/*
 * Stores the list as runs with cumulative ends and reads it back by walking or searching those
 * ends. The entry-by-entry constructors and fromWeights add through append, which merges
 * neighbours and skips zero counts; the iterator, at and the comparison rely on that.
 */
#include "game/app/AdNetworkList.h"

#include <algorithm>

AdNetworkList::const_iterator& AdNetworkList::const_iterator::operator++() {
    ++index_;
    // No run is empty, so one step crosses at most one end; past the last entry run_ equals
    // runs_.size(), as in end().
    if (index_ == list_->runs_[run_].end) ++run_;
    return *this;
}

AdNetworkList::const_iterator AdNetworkList::const_iterator::operator++(int) {
    const const_iterator before = *this;
    ++*this;
    return before;
}

AdNetworkList::AdNetworkList(std::initializer_list<int> codes) {
    for (const int code : codes) append(code, 1);
}

AdNetworkList::AdNetworkList(const std::vector<int>& codes) {
    for (const int code : codes) append(code, 1);
}

AdNetworkList AdNetworkList::fromWeights(uint32_t admob, uint32_t five, uint32_t adg) {
    AdNetworkList list;
    list.append(0, admob);
    list.append(1, five);
    list.append(2, adg);
    return list;
}

void AdNetworkList::append(int code, uint64_t count) {
    if (count == 0) return;
    // Weights 2, 0 and 3 give ends 2 and 5, with no run for code 1.
    const uint64_t end = size() + count;
    if (!runs_.empty() && runs_.back().code == code) {
        runs_.back().end = end;
        return;
    }
    runs_.push_back(Run{code, end});
}

int AdNetworkList::at(uint64_t index) const {
    // Finds the first end above index: with ends 2 and 5, index 1 falls in the first run, index 2
    // in the second, index 5 in none.
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                      [](uint64_t at, const Run& each) { return at < each.end; });
    return run == runs_.end() ? -1 : run->code;
}

bool AdNetworkList::operator==(const AdNetworkList& other) const {
    return std::equal(runs_.begin(), runs_.end(), other.runs_.begin(), other.runs_.end(),
                      [](const Run& a, const Run& b) { return a.code == b.code && a.end == b.end; });
}
