/*
 * Stands in for an activity by answering from two sets of method names and logging what was asked.
 */
#include "platform/host/RecordingHost.h"

namespace rb {

HostCallResult RecordingHost::call(std::string_view method, std::span<const std::string> args) {
    const std::string name(method);
    HostCallResult result;
    // A name in both sets counts as missing, since a method that does not exist cannot throw.
    if (missing_.contains(name)) {
        result = HostCallResult::failure(HostCallStatus::NoSuchMethod, "the activity has no method " + name);
    } else if (throwing_.contains(name)) {
        result = HostCallResult::failure(HostCallStatus::HostThrew, name + " threw");
    }
    // Recorded after the outcome is known, so the entry carries its status. The arguments are
    // copied because the span only borrows them.
    calls_.push({name, std::vector<std::string>(args.begin(), args.end()), result.status});
    return result;
}

void RecordingHost::setMissing(const std::string& method, bool missing) {
    if (missing) {
        missing_.insert(method);
    } else {
        missing_.erase(method);
    }
}

void RecordingHost::setThrows(const std::string& method, bool throws) {
    if (throws) {
        throwing_.insert(method);
    } else {
        throwing_.erase(method);
    }
}

std::vector<std::vector<std::string>> RecordingHost::callsOf(std::string_view method) const {
    // Searches the kept calls only, oldest first, so calls already dropped from the list are not
    // in the result.
    std::vector<std::vector<std::string>> out;
    for (const auto& c : calls_.items()) {
        if (c.method == method) out.push_back(c.args);
    }
    return out;
}

}  // namespace rb
