#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rb {

// The engine log: free-text lines. Each line goes to stderr (unless muted) and into a capture that the
// tests and the automation driver read back.
class Log {
  public:
    enum class Echo { ToStderr, Silent };

    explicit Log(Echo echo = Echo::ToStderr) : echo_(echo) {}

    void write(std::string_view line);

    // Every line written since the previous call, in order.
    std::vector<std::string> takeNew();
    // Every line written so far (the capture is never trimmed by takeNew).
    const std::vector<std::string>& all() const { return lines_; }
    bool contains(std::string_view text) const;

    void setEcho(Echo echo) { echo_ = echo; }

  private:
    Echo echo_;
    std::vector<std::string> lines_;
    size_t taken_ = 0;
};

}  // namespace rb
