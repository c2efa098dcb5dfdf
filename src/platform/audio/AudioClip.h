#pragma once

#include <memory>
#include <string>

namespace rb {

// Decoded samples as a backend holds them, ready to play. Each backend derives its own.
class ClipData {
  public:
    virtual ~ClipData() = default;
};

// A sound loaded by an AudioSystem: its name (the file name without extension), its length in seconds
// (from the decoded sample count) and the backend's samples. Copies share the samples.
struct AudioClip {
    std::string name;
    float lengthSeconds = 0.0f;
    std::shared_ptr<const ClipData> data;
};

}  // namespace rb
