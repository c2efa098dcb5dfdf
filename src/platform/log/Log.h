#pragma once

#include <cstddef>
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

    // Writes one line, whatever text it quotes (a name the host activity sent, a saved text, a file
    // name): control characters and NUL are written as escapes (\n, \r, \t, \xNN), so a line never
    // forges another nor ends early, and a line longer than kMaxLineBytes is cut there (on a character
    // boundary) with the number of bytes left out.
    void write(std::string_view line);
    static constexpr std::size_t kMaxLineBytes = 4096;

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
