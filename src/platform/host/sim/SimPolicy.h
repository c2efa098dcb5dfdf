#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace rb {

// How the simulated host activity answers, from the moment it is set.
struct SimPolicy {
    enum class Video {
        Show,      // draws the interstitial card and the reward-video overlay; the player watches or closes
        Complete,  // a reward video completes `completeAfterFrames` frames after its request, unseen
        Never,     // a reward video plays on and never completes
        Close,     // a reward video is closed at once
    };
    Video video = Video::Complete;
    // With Complete: the completion message is sent at the start of this many frames after the request
    // (and arrives in that frame); 0 sends it within the request (it arrives at the start of the next).
    int completeAfterFrames = 30;
    // Methods the activity lacks: calling one fails with NoSuchMethod.
    std::set<std::string> missing;
    // The answer of an availability request by its method ("SetEmail", ...), over the project settings.
    std::map<std::string, std::string> answers;
};

std::string_view enumName(SimPolicy::Video video);

}  // namespace rb
