#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"
#include "platform/log/RecentList.h"

namespace rb {

// One call the game made to the host activity, and how it ended.
struct HostCall {
    std::string method;
    std::vector<std::string> args;
    HostCallStatus status = HostCallStatus::Ok;

    bool operator==(const HostCall&) const = default;
};

// A host activity that records every call (keeping the newest, at least RecentList::kDefaultKeep). Every
// method exists and succeeds unless told otherwise: a missing method answers NoSuchMethod, a throwing one
// HostThrew (and both are recorded too).
class RecordingHost : public HostActivity {
  public:
    HostCallResult call(std::string_view method, std::span<const std::string> args) override;

    void setMissing(const std::string& method, bool missing = true);
    void setThrows(const std::string& method, bool throws = true);
    void setMissingMethods(std::set<std::string> methods) { missing_ = std::move(methods); }
    const std::set<std::string>& missingMethods() const { return missing_; }

    // Adds a call that another backend answered.
    void record(HostCall call) { calls_.push(std::move(call)); }

    const std::vector<HostCall>& calls() const { return calls_.items(); }
    // The kept calls since the last take.
    std::vector<HostCall> takeCalls() { return calls_.takeNew(); }
    // The calls of one method, each as its argument list.
    std::vector<std::vector<std::string>> callsOf(std::string_view method) const;

  private:
    std::set<std::string> missing_;
    std::set<std::string> throwing_;
    RecentList<HostCall> calls_;
};

}  // namespace rb
