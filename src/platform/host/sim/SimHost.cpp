/*
 * Answers the game's host calls inside the process, as SimPolicy and the project's host settings
 * dictate. call() sorts a method into its group, refuses unknown ones with NoSuchMethod and
 * records the call with its status. showing_ holds the one thing that is up: call() sets or clears
 * it, tick() runs it down, and finishVideo() or close() empties it. Replies go back as messages
 * posted through engine_.host(), not as return values.
 */
#include "platform/host/sim/SimHost.h"

#include <algorithm>
#include <array>

#include "platform/host/HostBridge.h"
#include "platform/host/sim/SimOverlay.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ProjectSettings.h"

namespace rb {

namespace {

constexpr std::array<std::string_view, 4> kAvailability = {"SetEmail", "SetMoreGame", "SetPolicy",
                                                           "SetZhuxiao"};
constexpr std::array<std::string_view, 3> kPages = {"MoreGame", "Policy", "Zhuxiao"};

bool isOneOf(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

HostCallResult noSuchMethod(std::string_view method, std::string_view why) {
    return HostCallResult::failure(HostCallStatus::NoSuchMethod,
                                   "the activity has no method " + std::string(method) + std::string(why));
}

}  // namespace

std::string_view enumName(SimHost::Showing::Kind kind) {
    switch (kind) {
        case SimHost::Showing::Kind::Interstitial:
            return "interstitial";
        case SimHost::Showing::Kind::RewardVideo:
            return "rewardVideo";
        case SimHost::Showing::Kind::Page:
            return "page";
    }
    return "";
}

SimHost::SimHost(Engine& engine, SimPolicy policy) : engine_(engine), policy_(std::move(policy)) {}

// Defined here, where SimOverlay is a complete type; the header only declares it, and the
// unique_ptr needs its destructor.
SimHost::~SimHost() = default;

void SimHost::setPolicy(SimPolicy policy) {
    policy_ = std::move(policy);
}

HostCallResult SimHost::call(std::string_view method, std::span<const std::string> args) {
    HostCallResult result;
    const bool placement = method.starts_with("Show");
    // The policy's missing list is tested first, so it can take away a method that the groups
    // below would offer.
    if (policy_.missing.contains(std::string(method))) {
        result = noSuchMethod(method, "");
    } else if (isOneOf(method, kAvailability)) {
        result = answerAvailability(method, args);
    } else if (placement || isOneOf(method, kPages)) {
        if (!args.empty()) {
            result = noSuchMethod(method, " taking arguments");
        } else if (method.starts_with("ShowVideo_")) {
            const std::string name(method);
            // Show draws a timed video; Complete finishes unseen, either at once or after a number
            // of ticks; Never stays up with framesLeft at -1, which tick() does not count down;
            // Close ends at once without a message. The call itself succeeds in all four cases.
            switch (policy_.video) {
                case SimPolicy::Video::Show:
                    show({Showing::Kind::RewardVideo, name, engine_.settings().host.rewardVideoSeconds, -1});
                    break;
                case SimPolicy::Video::Complete:
                    if (policy_.completeAfterFrames <= 0) {
                        showing_.reset();
                        engine_.host().post({"ADManager", "Video_CallBack", ""});
                    } else {
                        showing_ =
                            Showing{Showing::Kind::RewardVideo, name, 0.0f, policy_.completeAfterFrames};
                    }
                    break;
                case SimPolicy::Video::Never:
                    showing_ = Showing{Showing::Kind::RewardVideo, name, 0.0f, -1};
                    break;
                case SimPolicy::Video::Close:
                    showing_.reset();
                    break;
            }
        } else if (policy_.video == SimPolicy::Video::Show) {
            show({placement ? Showing::Kind::Interstitial : Showing::Kind::Page, std::string(method),
                  engine_.settings().host.interstitialSeconds, -1});
        }
    } else {
        result = noSuchMethod(method, "");
    }
    // Refused calls are recorded too, with the status they got.
    record_.record({std::string(method), std::vector<std::string>(args.begin(), args.end()), result.status});
    return result;
}

HostCallResult SimHost::answerAvailability(std::string_view method, std::span<const std::string> args) {
    if (args.size() != 3)
        return noSuchMethod(method, " taking " + std::to_string(args.size()) + " arguments");
    const std::string name(method);
    std::string answer;
    // A policy answer wins over the settings. Without one, a name listed as unavailable answers
    // "-1"; otherwise SetEmail answers the support user and the others "1".
    if (auto it = policy_.answers.find(name); it != policy_.answers.end()) {
        answer = it->second;
    } else {
        const HostSettings& s = engine_.settings().host;
        if (std::find(s.unavailable.begin(), s.unavailable.end(), name) != s.unavailable.end()) {
            answer = "-1";
        } else {
            answer = name == "SetEmail" ? s.supportUser : "1";
        }
    }
    // The answer goes to the object and method the request named.
    engine_.host().post({args[0], args[1], answer});
    return {};
}

void SimHost::show(Showing showing) {
    if (!overlay_) overlay_ = std::make_unique<SimOverlay>(engine_, [this] { close(); });
    // A new showing replaces the one before it, and a video replaced this way sends nothing.
    showing_ = std::move(showing);
    overlay_->show(*showing_);
}

void SimHost::tick(float unscaledDelta) {
    if (!showing_) return;
    // A drawn showing runs on time: 0.5 s left with steps of 0.2 goes to 0.3, 0.1 and then below
    // zero, so it ends on the third tick.
    if (overlay_ && overlay_->visible()) {
        showing_->secondsLeft -= unscaledDelta;
        if (showing_->secondsLeft > 0.0f) {
            overlay_->update(*showing_);
            return;
        }
        if (showing_->kind == Showing::Kind::RewardVideo) {
            finishVideo();
        } else {
            close();
        }
        return;
    }
    // An unseen video runs on ticks: framesLeft 3 goes to 2, 1, 0 and completes on the third.
    // Testing for a positive value first keeps -1 from counting.
    if (showing_->framesLeft > 0 && --showing_->framesLeft == 0) finishVideo();
}

void SimHost::finishVideo() {
    // Closing comes first, so coversGame() is already false when the message is posted.
    close();
    engine_.host().post({"ADManager", "Video_CallBack", ""});
}

void SimHost::close() {
    showing_.reset();
    if (overlay_) overlay_->hide();
}

}  // namespace rb
