#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log/RecentList.h"

namespace rb {

// The engine log: free-text lines. Each line goes to stderr (unless muted) and into a capture that the
// tests and the automation driver read back; the capture keeps the newest lines (at least
// RecentList::kDefaultKeep), so a long session does not grow it.
class Log {
  public:
    enum class Echo { ToStderr, Silent };

    explicit Log(Echo echo = Echo::ToStderr) : echo_(echo) {}

    void write(std::string_view line);

    // The kept lines written since the previous call, in order.
    std::vector<std::string> takeNew() { return lines_.takeNew(); }
    // The kept lines, oldest first (takeNew does not trim them).
    const std::vector<std::string>& all() const { return lines_.items(); }
    bool contains(std::string_view text) const;

    void setEcho(Echo echo) { echo_ = echo; }

  private:
    Echo echo_;
    RecentList<std::string> lines_;
};

}  // namespace rb
