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
//
// Clips 4 on, where the table has them, sound the rest of the game under the same switch: 4 a button
// tap (every click of a pointer on a button), 5 and 6 a light and a heavy swing (SwingSound), 7 a key
// cut, 8 a skin token, 9 the rider's death, 10 coins (any change of the wallet), 11 a bonus box, 12 the
// chest, 13 the sign-in reward, 14 a combo.
class Sounds : public Behaviour {
  public:
    static Ref<Sounds> singleton;

    void PlaySwordAttack();
    void PlayEnemyAttack();
    void PlayEndLevel();
    void PlaySkinkUnlock(int id);

    void PlayUiTap();
    // speed: the sword's, in units per second; at or above heavySpeed the heavy swing plays.
    void PlaySwing(float speed, float heavySpeed);
    void PlayKey();
    void PlayToken(int id);
    void PlayDeath();
    void PlayCoins();
    void PlayBox();
    void PlayChest();
    void PlaySignIn();
    void PlayCombo();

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
