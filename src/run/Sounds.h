#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class TypeRegistry;

// The game's sound effects. Lives for the whole process (survives scene loads) and plays a one-shot,
// attached to the main camera, for the sword hitting an enemy, an enemy firing, the end of a level and
// a skin unlock (clips 0 to 3 of `sounds`), unless the sound switch is off.
class Sounds : public Behaviour {
  public:
    static Ref<Sounds> singleton;

    void PlaySwordAttack();
    void PlayEnemyAttack();
    void PlayEndLevel();
    void PlaySkinkUnlock(int id);

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void play(std::size_t index);
    void SpawnAudioClip(const AudioClip& clip);

    float _volume = 1.0f;
    std::vector<AudioClipRef> sounds;
};

}  // namespace rb
