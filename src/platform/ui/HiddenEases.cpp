/*
 * Keeps non-owning pointers to eases and filters them, in the order added, by whether they are
 * closing.
 */
#include "platform/ui/HiddenEases.h"

#include <algorithm>

#include "platform/ui/UiEase.h"

namespace rb {

void HiddenEases::add(const UiEase& ease) {
    eases_.push_back(&ease);
}

void HiddenEases::remove(const UiEase& ease) {
    // Compares addresses; an ease not listed changes nothing.
    std::erase(eases_, &ease);
}

std::vector<const UiEase*> HiddenEases::closingAt(double now) const {
    std::vector<const UiEase*> out;
    for (const UiEase* e : eases_) {
        if (e->closingAt(now)) out.push_back(e);
    }
    return out;
}

}  // namespace rb
