#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace rb {

// One trigger volume as the contact bookkeeping sees it. The serial orders volumes by the time they were
// added and is never reused, unlike a handle's slot.
struct ContactParty {
    std::uint64_t serial = 0;
    VolumeId volume;
    PhysicsOwner* owner = nullptr;
};

// Turns the touching pairs found after each physics tick into "enter" events: a pair enters in the tick
// where it touches and did not touch in the tick before. Pairs are de-duplicated and reported in serial
// order, so the same scene gives the same sequence of calls on every run.
class ContactSet {
  public:
    void beginTick();
    // Records that two different volumes touch in this tick; the same pair may be reported many times.
    void touch(const ContactParty& a, const ContactParty& b);
    void endTick();

    // Forgets every pair with this volume, past and pending: used when a volume is switched off or
    // removed, so it reports nothing more and touches again as new when it comes back.
    void forget(std::uint64_t serial);

    // Enters found since the last call, oldest tick first.
    std::vector<ContactEnter> takeEnters();

    std::size_t touchingCount() const { return previous_.size(); }

  private:
    struct Pair {
        std::uint64_t first = 0;  // the smaller serial
        std::uint64_t second = 0;
        ContactEnter enter;
    };
    static bool before(const Pair& x, const Pair& y);
    static bool same(const Pair& x, const Pair& y);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> pending_;
};

}  // namespace rb
