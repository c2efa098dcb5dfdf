#pragma once

namespace rb {

// alsa-lib writes its configuration faults (no sound card, no default device) straight to stderr while
// SDL probes it, before the audio system can say in one line of its own what came of the probe. This
// hands alsa-lib a handler that drops them. The library is looked up at run time, as SDL loads it; where
// it is missing (the phone, a machine without ALSA) nothing happens.
void quietAlsaErrors();

}  // namespace rb
