#pragma once

namespace rb {

class Log;
class ValueStore;

// A store edited by hand, or written by another build, may hold values the game never writes: a negative
// balance, more keys than three, a sign-in count below zero. At launch, before any behaviour reads them,
// each such value is put back in its range ("Level" at least 1, "Money" a finite amount of 0 or more,
// "KeyCount" 0 to 3, "skinProgress" 0 to 100, "SignNum" 0 to 6, "ChoicedSkinID" and "openedSkin" a skin
// id), with one log line per key. Values in
// range and absent keys are left as they are. The slot ("currentLevel") and the level line are checked
// by the level sequence itself.
void repairSavedValues(ValueStore& store, Log& log);

}  // namespace rb
