#include "platform/events/ClassStatics.h"

#include <algorithm>

namespace rb {

std::vector<ClassStatics::Entry>& ClassStatics::entries() {
    // Never destroyed: owners with static lifetime remove their entries at exit, in any order.
    static auto* list = new std::vector<Entry>;
    return *list;
}

int ClassStatics::add(Reset reset) {
    static int next = 0;
    entries().push_back({++next, std::move(reset)});
    return next;
}

void ClassStatics::remove(int token) {
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [token](const Entry& e) { return e.token == token; }),
               list.end());
}

void ClassStatics::resetAll() {
    for (auto& e : entries()) e.reset();
}

}  // namespace rb
