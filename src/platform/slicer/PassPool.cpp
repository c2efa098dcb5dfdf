/*
 * Shares the numbered chunks of a pass between the caller and the helper threads. begin()
 * publishes the pass and wakes the helpers, takeChunk() deals out the numbers, and join() works
 * along until the finished count reaches the chunk count. The counters change only under the
 * mutex, while the chunks themselves run unlocked.
 */
#include "platform/slicer/PassPool.h"

namespace rb {

PassPool::PassPool(int helpers) : helpers_(helpers) {}

PassPool::~PassPool() {
    {
        // Set under the mutex, so a helper about to sleep cannot miss the wake-up and leave the
        // destructor waiting in join().
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool PassPool::takeChunk(std::size_t& chunk) {
    if (fn_ == nullptr || next_ >= chunks_) return false;
    chunk = next_++;
    return true;
}

void PassPool::runShared(std::size_t chunks, const std::function<void(std::size_t)>& fn) {
    std::unique_lock lock = begin(chunks, fn);
    join(lock);
}

std::unique_lock<std::mutex> PassPool::begin(std::size_t chunks, const std::function<void(std::size_t)>& fn) {
    // The helpers start with the first pass that needs them: most slicers only ever cut small meshes.
    if (threads_.empty()) {
        for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this] { work(); });
    }
    std::unique_lock lock(mutex_);
    fn_ = &fn;
    chunks_ = chunks;
    next_ = 0;
    finished_ = 0;
    ++generation_;
    wake_.notify_all();
    return lock;
}

void PassPool::start(std::size_t chunks, std::function<void(std::size_t)> fn) {
    finish();
    started_ = std::move(fn);
    startedChunks_ = chunks;
    startedInline_ = helpers_ == 0 || chunks <= 1;
    // Dropping the returned lock at once lets the helpers in. They run started_ itself, not a
    // copy, so it must stay untouched until finish().
    if (!startedInline_) begin(chunks, started_);
}

void PassPool::finish() {
    if (!started_) return;
    if (startedInline_) {
        for (std::size_t c = 0; c < startedChunks_; ++c) started_(c);
    } else {
        std::unique_lock lock(mutex_);
        join(lock);
    }
    startedChunks_ = 0;
    startedInline_ = false;
    started_ = nullptr;
}

void PassPool::join(std::unique_lock<std::mutex>& lock) {
    const std::function<void(std::size_t)>& fn = *fn_;
    std::size_t chunk = 0;
    while (takeChunk(chunk)) {
        lock.unlock();
        fn(chunk);
        lock.lock();
        ++finished_;
    }
    done_.wait(lock, [&] { return finished_ == chunks_; });
    fn_ = nullptr;
}

void PassPool::work() {
    std::size_t seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        // Comparing generations keeps a helper from spinning on a pass whose chunks are all dealt
        // out but not yet finished.
        wake_.wait(lock, [&] { return stop_ || (generation_ != seen && fn_ != nullptr); });
        if (stop_) return;
        seen = generation_;
        std::size_t chunk = 0;
        while (takeChunk(chunk)) {
            const std::function<void(std::size_t)>& fn = *fn_;
            lock.unlock();
            fn(chunk);
            lock.lock();
            if (++finished_ == chunks_) done_.notify_one();
        }
    }
}

}  // namespace rb
