#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/mesh/MeshData.h"
#include "platform/slicer/SliceTarget.h"

namespace rb {

// A mesh made ready for cutting (SliceTarget: its checks, welding and sums) by whichever thread cuts it
// first, so that a cut submitted from the main thread leaves that work to the slicer's worker; every later
// cut shares the result.
class LazyTarget {
  public:
    explicit LazyTarget(std::shared_ptr<const MeshData> mesh) : mesh_(std::move(mesh)) {}

    // Any thread: the target, prepared on the first call.
    const SliceTarget& get() const {
        std::call_once(once_, [this] {
            target_ = std::make_unique<const SliceTarget>(mesh_);
            ready_.store(true, std::memory_order_release);
        });
        return *target_;
    }
    // Any thread, without waiting: the target once some cut has prepared it, else null.
    const SliceTarget* ifReady() const {
        return ready_.load(std::memory_order_acquire) ? target_.get() : nullptr;
    }
    const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }

  private:
    std::shared_ptr<const MeshData> mesh_;
    mutable std::once_flag once_;
    mutable std::unique_ptr<const SliceTarget> target_;
    mutable std::atomic<bool> ready_{false};
};

}  // namespace rb
