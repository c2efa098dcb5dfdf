#pragma once

#include <functional>

#include "platform/host/sim/SimHost.h"
#include "platform/scene/Object.h"

namespace rb {

class Engine;
class GameObject;
class Image;
class Text;

// What the simulated host draws over the game: an interstitial card, a page card, or a reward video with
// its countdown, progress bar and close button. A UI tree of its own ("HostOverlay", a canvas above every
// other, kept across scene loads) that takes the pointer while shown, as the activity's view would.
class SimOverlay {
  public:
    SimOverlay(Engine& engine, std::function<void()> onClose);
    ~SimOverlay();
    SimOverlay(const SimOverlay&) = delete;
    SimOverlay& operator=(const SimOverlay&) = delete;

    void show(const SimHost::Showing& showing);
    // Follows the time left.
    void update(const SimHost::Showing& showing);
    void hide();
    bool visible() const;

  private:
    void build();

    Engine& engine_;
    std::function<void()> onClose_;
    float total_ = 1.0f;
    Ref<GameObject> root_;
    Ref<GameObject> video_;
    Ref<GameObject> card_;
    Ref<Text> videoName_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<Text> cardTitle_;
    Ref<Text> cardName_;
};

}  // namespace rb
