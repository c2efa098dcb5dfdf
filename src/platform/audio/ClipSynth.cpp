/*
 * Builds sound effects by adding layers into one float buffer, then scales the sum to 16-bit
 * samples. Each layer turns its start and duration into a span of the buffer and adds a filtered
 * signal shaped by an envelope. The sum may pass 1 on the way, because rendering measures the
 * loudest sample first and scales by it. Noise layers share one generator state, so their order
 * changes the samples, while rendering leaves the mix as it was and can be repeated.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace rb {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kFadeOut = 0.004f;  // seconds

// Band-limited saw: a naive ramp with the step smoothed by a polynomial (polyBLEP), so high notes do not
// fold back as aliases at a 22 kHz rate.
float polyBlep(float phase, float step) {
    // Just after the wrap the correction runs from -1 at phase 0 up to 0 one step later. Taken
    // from the naive -1 at phase 0 it leaves 0, the middle of the jump.
    if (phase < step) {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Two-pole state-variable filter (topology-preserving form), stable while its cutoff moves.
class Svf {
  public:
    void set(float cutoffHz, float q, float rate) {
        // The upper bound keeps tan away from its pole at half the rate; at 22050 Hz the cutoff
        // stops at 9922.5 Hz.
        const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * rate);
        g_ = std::tan(std::numbers::pi_v<float> * fc / rate);
        k_ = 1.0f / std::max(q, 0.1f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Returns the band-pass output and leaves the low-pass one in `low`.
    float process(float in, float& low) {
        const float v3 = in - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // These two states carry over to the next sample, so each layer needs its own filter and
        // must feed it in order.
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        low = v2;
        return v1;
    }

  private:
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Equal steps of u multiply the frequency by equal factors: from 200 to 800, u = 0.5 gives 400.
// Both ends need to be positive.
float glide(float from, float to, float u) {
    return from * std::pow(to / from, u);
}

}  // namespace

ClipSynth::ClipSynth(float seconds, int sampleRate)
    : rate_(sampleRate),
      mix_(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate))), 0.0f) {
    assert(seconds > 0.0f && sampleRate > 0 && "a clip needs a length and a rate");
}

void ClipSynth::range(float start, float duration, std::size_t& first, std::size_t& last) const {
    const auto at = [this](float t) {
        // Times round to the nearest sample and stop at the buffer's end, so a layer that starts
        // beyond it gets an empty span.
        const long i = std::lround(std::max(0.0f, t) * static_cast<float>(rate_));
        return std::min(static_cast<std::size_t>(i), mix_.size());
    };
    first = at(start);
    last = at(start + duration);
}

float ClipSynth::envelope(float t, float duration, Envelope env) const {
    // An attack or decay of zero switches that part off instead of dividing by it.
    const float attack = env.attack > 0.0f ? std::min(1.0f, t / env.attack) : 1.0f;
    const float decay = env.decay > 0.0f ? std::exp(-std::max(0.0f, t - env.attack) / env.decay) : 1.0f;
    // The factor is 1 until 4 ms before the end and then falls in a line: with 2 ms left it is
    // 0.5.
    const float fade = std::clamp((duration - t) / kFadeOut, 0.0f, 1.0f);
    return attack * decay * fade;
}

float ClipSynth::nextNoise() {
    // xorshift32, mapped to -1..1.
    noiseState_ ^= noiseState_ << 13;
    // A zero state would yield zero for ever, but these steps never reach it from a nonzero seed.
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void ClipSynth::noise(float start, float duration, float gain, float fromHz, float toHz, float q,
                      Envelope env) {
    std::size_t first = 0, last = 0;
    range(start, duration, first, last);
    Svf filter;
    float low = 0.0f;
    const float rate = static_cast<float>(rate_);
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / rate;
        // Coefficients are renewed for each sample so the centre moves smoothly, while the
        // filter's state runs on.
        filter.set(glide(fromHz, toHz, t / duration), q, rate);
        mix_[i] += gain * envelope(t, duration, env) * filter.process(nextNoise(), low);
    }
}

void ClipSynth::sweep(float start, float duration, float gain, float fromHz, float toHz, Wave wave,
                      float cutoffHz, Envelope env) {
    std::size_t first = 0, last = 0;
    range(start, duration, first, last);
    Svf filter;
    const float rate = static_cast<float>(rate_);
    filter.set(cutoffHz, 0.7071f, rate);
    float phase = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / rate;
        const float step = glide(fromHz, toHz, t / duration) / rate;
        float raw = 0.0f;
        switch (wave) {
            case Wave::Sine:
                raw = std::sin(kTwoPi * phase);
                break;
            case Wave::Saw:
                raw = 2.0f * phase - 1.0f - polyBlep(phase, step);
                break;
        }
        float low = 0.0f;
        filter.process(raw, low);
        mix_[i] += gain * envelope(t, duration, env) * low;
        // Summing the steps, rather than working the phase out from t, keeps the wave continuous
        // while the pitch glides. Dropping the whole part keeps the phase within one cycle for
        // polyBlep: 0.98 plus 0.05 becomes 0.03.
        phase += step;
        phase -= std::floor(phase);
    }
}

void ClipSynth::chord(float start, float duration, float gain, std::initializer_list<float> hz, Wave wave,
                      float cutoffHz, Envelope env) {
    // Three notes with a gain of 0.6 get 0.2 each; the lower bound of 1 avoids dividing by zero
    // for an empty list.
    const float each = gain / static_cast<float>(std::max<std::size_t>(1, hz.size()));
    for (float f : hz) sweep(start, duration, each, f, f, wave, cutoffHz, env);
}

std::vector<std::int16_t> ClipSynth::render(float peak) const {
    float loudest = 0.0f;
    for (float s : mix_) loudest = std::max(loudest, std::abs(s));
    // A silent mix gets a scale of 0, and so renders as zeros rather than dividing by zero.
    const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0f;
    std::vector<std::int16_t> out(mix_.size());
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix_[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

std::vector<std::int16_t> ClipSynth::renderLoudness(float rms, float peak) const {
    double sum = 0.0;
    float loudest = 0.0f;
    for (float v : mix_) {
        sum += double(v) * double(v);
        loudest = std::max(loudest, std::abs(v));
    }
    const double mixRms = mix_.empty() ? 0.0 : std::sqrt(sum / double(mix_.size()));
    if (mixRms <= 0.0) return render(peak);
    // Scaling moves RMS and peak together. With a mix RMS of 0.2, a loudest sample of 0.8 and a
    // wanted RMS of 0.1, the peak would be 0.4, and rendering to that peak halves the mix.
    const float byLoudness = static_cast<float>(double(rms) / mixRms) * loudest;  // the peak it would give
    return render(std::min(std::clamp(peak, 0.0f, 1.0f), byLoudness));
}

float ClipSynth::rmsOf(const std::vector<std::int16_t>& samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (std::int16_t v : samples) sum += double(v) * double(v);
    // Divides by the same 32767 that render multiplies by, so the result compares directly with
    // the rms given to renderLoudness.
    return static_cast<float>(std::sqrt(sum / double(samples.size())) / 32767.0);
}

}  // namespace rb
