#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// The music: lives beside Sounds for the whole process and loops the clip of the level's world (levels
// 1-10 the first of `_worldLoops`, 11-20 the second, ...; the start scene plays none) while the music
// switch is on. Switching it off silences the loop at once; switching it on starts it again from the top.
// While the host activity covers the game (an ad, a page), the game's music stops, as the phone's would.
//
// Scene fields: _volume, _worldLoops.
class GameMusic : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;
    void onDisable() override;

  private:
    // The loop that should sound now: an index of _worldLoops, or -1.
    int wanted() const;
    void stop();

    float _volume = 0.5f;
    std::vector<AudioClipRef> _worldLoops;
    int playing_ = -1;
    VoiceId voice_;
};

}  // namespace rb
