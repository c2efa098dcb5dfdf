#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"
#include "platform/host/RecordingHost.h"
#include "platform/host/sim/SimPolicy.h"

namespace rb {

class Engine;
class SimOverlay;

// The stand-in for the Android host activity on desktop and headless. It offers the methods the game
// calls: every "Show..." placement (names starting "ShowVideo_" are reward videos, the others
// interstitials), the availability requests SetEmail / SetMoreGame / SetPolicy / SetZhuxiao (answered
// with a message on the next frame, from the project's host settings or the policy), and the pages
// MoreGame / Policy / Zhuxiao. A finished reward video sends "Video_CallBack" to "ADManager"; a closed,
// abandoned or never-ending one sends nothing. With the policy's Show, what it shows is drawn over the
// game (the window's default); otherwise nothing is drawn (headless).
class SimHost : public HostActivity {
  public:
    // What the activity has on screen (or plays unseen).
    struct Showing {
        enum class Kind { Interstitial, RewardVideo, Page };
        Kind kind = Kind::Interstitial;
        std::string method;
        float secondsLeft = 0.0f;  // drawn ones
        int framesLeft = -1;       // an unseen video that completes; -1: it never does
    };

    SimHost(Engine& engine, SimPolicy policy);
    ~SimHost() override;

    HostCallResult call(std::string_view method, std::span<const std::string> args) override;
    void tick(float unscaledDelta) override;
    // Anything up, drawn or not (an unseen reward video covers the game as a drawn one does).
    bool coversGame() const override { return showing_.has_value(); }

    const SimPolicy& policy() const { return policy_; }
    void setPolicy(SimPolicy policy);
    std::vector<HostCall> takeCalls() { return record_.takeCalls(); }
    const std::optional<Showing>& showing() const { return showing_; }

    // The player's close button: whatever is shown goes, and a video sends nothing.
    void close();

  private:
    HostCallResult answerAvailability(std::string_view method, std::span<const std::string> args);
    void show(Showing showing);
    void finishVideo();

    Engine& engine_;
    SimPolicy policy_;
    RecordingHost record_;
    std::optional<Showing> showing_;
    std::unique_ptr<SimOverlay> overlay_;
};

std::string_view enumName(SimHost::Showing::Kind kind);

}  // namespace rb
