#pragma once

#include <functional>
#include <vector>

namespace rb {

// Class-wide members of game classes (static events, singletons, counters) live for the whole process by
// design. A fresh Engine resets all of them, as a new process would: each owner registers a reset here
// (static events themselves, other members through TypeBuilder::reset). The one mechanism for them.
class ClassStatics {
  public:
    using Reset = std::function<void()>;
    // Returns a token to pass to remove() (static events remove themselves when destroyed at exit).
    static int add(Reset reset);
    static void remove(int token);
    static void resetAll();

  private:
    struct Entry {
        int token;
        Reset reset;
    };
    static std::vector<Entry>& entries();
};

}  // namespace rb
