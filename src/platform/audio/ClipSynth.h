#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rb {

// A small offline synthesiser for sound effects. Layers (noise bursts, pitch sweeps, chords) are mixed
// into one mono buffer at their start times, then the mix is normalised and quantised to 16-bit PCM.
// Everything is deterministic: the noise comes from a fixed-seed generator.
class ClipSynth {
  public:
    static constexpr int kSampleRate = 22050;

    enum class Wave { Sine, Saw };

    // Linear attack, then exponential decay with the given time constant; every layer also fades out
    // over its last few milliseconds so it never ends in a click.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
    };

    explicit ClipSynth(float seconds, int sampleRate = kSampleRate);

    // White noise through a resonant band-pass whose centre glides (exponentially) from fromHz to toHz.
    void noise(float start, float duration, float gain, float fromHz, float toHz, float q, Envelope env);
    // A tone whose pitch glides exponentially from fromHz to toHz, through a low-pass at cutoffHz.
    void sweep(float start, float duration, float gain, float fromHz, float toHz, Wave wave, float cutoffHz,
               Envelope env);
    // Notes sounding together, sharing the gain.
    void chord(float start, float duration, float gain, std::initializer_list<float> hz, Wave wave,
               float cutoffHz, Envelope env);

    // The mix scaled so its loudest sample is `peak` (0..1 of full scale).
    std::vector<std::int16_t> render(float peak = 0.89f) const;
    // The mix scaled to a loudness of `rms` (0..1 of full scale, over the whole clip), or less where that
    // would put a sample above `peak`: clips of one set then sound about as loud as each other.
    std::vector<std::int16_t> renderLoudness(float rms, float peak = 0.89f) const;
    // The RMS of 16-bit samples, 0..1 of full scale.
    static float rmsOf(const std::vector<std::int16_t>& samples);

    int sampleRate() const { return rate_; }
    std::size_t frames() const { return mix_.size(); }

  private:
    // The span [first, last) of mix_ a layer covers.
    void range(float start, float duration, std::size_t& first, std::size_t& last) const;
    float envelope(float t, float duration, Envelope env) const;
    float nextNoise();

    int rate_;
    std::vector<float> mix_;
    std::uint32_t noiseState_ = 0x9E3779B9u;
};

}  // namespace rb
