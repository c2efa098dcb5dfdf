/*
 * Gives tests a component that writes down the order of its lifecycle calls. Every instance
 * appends to one journal, so a test can compare a single sequence across several objects; the
 * reset hook passed at registration empties it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb::test {

// Records every lifecycle call it receives into a shared journal as "<label>.<call>".
class Recorder : public Behaviour {
  public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string label;
    int fixedTicks = 0;
    Ref<GameObject> spawnOnFirstUpdate;  // copied and switched on once, in the first frame tick
    Ref<Recorder> peer;

    static void registerType(TypeRegistry& r) {
        r.add<Recorder>("Recorder")
            .field("label", &Recorder::label, Need::Required)
            .field("peer", &Recorder::peer)
            .field("spawn", &Recorder::spawnOnFirstUpdate)
            .reset([] { journal().clear(); });
    }

  protected:
    void note(const char* call) { journal().push_back(label + "." + call); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override {
        ++fixedTicks;
        // Fixed and frame ticks are journalled only the first time, so the journal does not grow
        // with the number of steps run; fixedTicks keeps the full count.
        if (fixedTicks == 1) note("fixed");
    }
    void update() override {
        if (!updated_) note("update");
        if (!updated_ && spawnOnFirstUpdate)
            engine().instantiate(*spawnOnFirstUpdate, {1, 2, 3}, {1, 0, 0, 0}).setActive(true);
        // Set last, because both checks above must still see the first tick as the first.
        updated_ = true;
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    bool updated_ = false;
};

}  // namespace rb::test
