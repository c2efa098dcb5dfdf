#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rb {

// A few helper threads (started with the first pass that has more than one chunk) that run the chunks of
// one mesh-sized pass of a cut together with the calling thread, which returns when every chunk is done.
// Chunks are numbered; each writes only its own share, so the result does not depend on which thread ran
// which chunk.
class PassPool {
  public:
    explicit PassPool(int helpers);
    ~PassPool();
    PassPool(const PassPool&) = delete;
    PassPool& operator=(const PassPool&) = delete;

    // Calls fn(0) .. fn(chunks - 1) and waits for all of them. A pass of one chunk, or a pool without
    // helpers, calls it in place (no std::function, whose captures could take an allocation).
    template <typename Fn>
    void run(std::size_t chunks, Fn&& fn) {
        if (helpers_ == 0 || chunks <= 1) {
            for (std::size_t c = 0; c < chunks; ++c) fn(c);
            return;
        }
        runShared(chunks, std::function<void(std::size_t)>(std::ref(fn)));
    }
    // The same in two halves: start() hands the chunks to the helpers and returns at once, so that the
    // caller can do other work meanwhile; finish() joins in on the chunks left and waits for all of them.
    // Chunks are handed out in order. Nothing else runs on the pool in between. Without helpers, finish()
    // runs them all. finish() with no pass started does nothing.
    void start(std::size_t chunks, std::function<void(std::size_t)> fn);
    void finish();

  private:
    void runShared(std::size_t chunks, const std::function<void(std::size_t)>& fn);
    // Hands out a pass (returns holding the lock); join() takes chunks with the helpers until all are done.
    std::unique_lock<std::mutex> begin(std::size_t chunks, const std::function<void(std::size_t)>& fn);
    void join(std::unique_lock<std::mutex>& lock);
    void work();
    bool takeChunk(std::size_t& chunk);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* fn_ = nullptr;
    std::function<void(std::size_t)> started_;  // the pass start() began
    std::size_t startedChunks_ = 0;
    bool startedInline_ = false;  // left to finish() on the calling thread
    std::size_t chunks_ = 0;
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    std::size_t generation_ = 0;
    bool stop_ = false;
    int helpers_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace rb
