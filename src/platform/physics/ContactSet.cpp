/*
 * Finds new contacts by comparing the sorted pairs of this tick with those of the last one. A tick
 * runs beginTick, then touch for the pairs found, then endTick, which keeps the tick's pairs in
 * previous_ for the next comparison. New pairs are appended to pending_ and wait there, across
 * ticks if need be, until takeEnters empties it.
 */
#include "platform/physics/ContactSet.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace rb {

bool ContactSet::before(const Pair& x, const Pair& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
}

bool ContactSet::same(const Pair& x, const Pair& y) {
    return x.first == y.first && x.second == y.second;
}

void ContactSet::beginTick() {
    current_.clear();
}

void ContactSet::touch(const ContactParty& a, const ContactParty& b) {
    assert(a.serial != b.serial && "a volume cannot touch itself");
    // Storing the smaller serial first makes both argument orders the same pair: 7 with 3 and 3
    // with 7 both become (3, 7).
    const ContactParty& lo = a.serial < b.serial ? a : b;
    const ContactParty& hi = a.serial < b.serial ? b : a;
    current_.push_back(Pair{lo.serial, hi.serial, ContactEnter{lo.owner, hi.owner, lo.volume, hi.volume}});
}

void ContactSet::endTick() {
    // Lambdas rather than the functions themselves: the algorithms inline them instead of calling through
    // a pointer for every comparison.
    const auto less = [](const Pair& x, const Pair& y) { return before(x, y); };
    // unique needs equal pairs side by side, and set_difference needs both ranges in this same
    // order; previous_ has it from the tick before.
    std::sort(current_.begin(), current_.end(), less);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return same(x, y); }),
                   current_.end());
    // With previous (1, 2) and current (1, 2), (1, 3), just (1, 3) is added.
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(pending_), less);
    previous_.swap(current_);
    current_.clear();
}

void ContactSet::forget(std::uint64_t serial) {
    auto involves = [serial](const Pair& p) { return p.first == serial || p.second == serial; };
    // Erasing leaves the other pairs in order, as endTick requires. current_ needs no search
    // between ticks because endTick empties it.
    std::erase_if(previous_, involves);
    std::erase_if(pending_, involves);
}

std::vector<ContactEnter> ContactSet::takeEnters() {
    std::vector<ContactEnter> out;
    out.reserve(pending_.size());
    for (const Pair& p : pending_) out.push_back(p.enter);
    pending_.clear();
    return out;
}

}  // namespace rb
