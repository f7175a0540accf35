#include "soundfont/GainRules.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::tools
{
namespace
{
using Engine = instruments::SoundFontEngine;

/** fluidsynth's share of a centibel against the player's (0.04 dB against 0.01 dB). */
constexpr float peerScale = 4.0f;
} // namespace

std::unique_ptr<GainRules> GainRules::load (const juce::File& font, double sampleRate)
{
    juce::FileInputStream in (font);
    if (! in.openedOk())
        return nullptr;
    const auto size = font.getSize();
    Engine::Stream stream;
    stream.length = size;
    stream.read = [&in] (void* destination, int64_t bytes) -> int64_t {
        return in.read (destination, (size_t) std::min<int64_t> (bytes, 1 << 30));
    };
    stream.skip = [&in, size] (int64_t bytes) {
        const auto target = in.getPosition() + bytes;
        return target <= size && in.setPosition (target);
    };
    auto engine = Engine::loadFromStream (stream);
    if (engine == nullptr || ! engine->reserveVoices (64))
        return nullptr;
    return std::make_unique<GainRules> (std::move (engine), sampleRate);
}

GainRules::GainRules (std::unique_ptr<Engine> loaded, double sampleRate) : engine (std::move (loaded)), rate (sampleRate)
{
    engine->outputSampleRate = (float) rate;
    engine->outputMode = Engine::interleaved;
    engine->maxVoices = engine->voiceCount();
    for (int ch = 0; ch < 16; ++ch)
        engine->channel (ch);
}

int GainRules::presetOf (int bank, int program) const
{
    for (int i = 0; i < engine->presetCount(); ++i)
        if (engine->presets[(std::size_t) i].bank == bank && engine->presets[(std::size_t) i].presetNumber == program)
            return i;
    return -1;
}

double GainRules::difference (int bank, int program, int key, int velocity, double held, double from, double length)
{
    const int i = presetOf (bank, program);
    if (i < 0)
        return 0.0;
    const double ours = levelDb (i, key, velocity, held, from, length, false);
    const double peer = levelDb (i, key, velocity, held, from, length, true);
    return ours > -200.0 && peer > -200.0 ? ours - peer : 0.0;
}

juce::AudioBuffer<float> GainRules::aloneInPeerBalance (int bank, int program, int key, int velocity, double held, double length)
{
    const int i = presetOf (bank, program);
    if (i < 0)
        return {};
    const int frames = std::max (1, (int) (length * rate));
    const auto out = renderAlone (i, key, velocity, held, frames, true, true);
    juce::AudioBuffer<float> buffer (2, frames);
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, k, out[(std::size_t) (2 * k + c)]);
    return buffer;
}

double GainRules::soundingKey (int bank, int program, int key, int velocity)
{
    const int i = presetOf (bank, program);
    if (i < 0)
        return key;
    for (auto& v : engine->voicePool())
        v.presetIndex = -1;
    engine->resetChannels();
    engine->activeChannel = 0;
    engine->noteOn (i, key, (float) velocity / 127.0f);
    double sounding = key;
    float loudest = -1.0e9f;
    for (auto& v : engine->voicePool())
        if (! v.isFree())
        {
            if (v.noteGainDb > loudest)
            {
                loudest = v.noteGainDb;
                // A pitch envelope holds the note off its tuning by its share at the sustain.
                sounding = (v.pitchCents + v.region->modEnvToPitch * std::clamp ((double) v.modEnv.parameters.sustain, 0.0, 1.0)) / 100.0;
            }
            v.presetIndex = -1;
        }
    return sounding;
}

double GainRules::pitchSettles (int bank, int program, int key, int velocity)
{
    const int i = presetOf (bank, program);
    if (i < 0)
        return 0.0;
    for (auto& v : engine->voicePool())
        v.presetIndex = -1;
    engine->resetChannels();
    engine->activeChannel = 0;
    engine->noteOn (i, key, (float) velocity / 127.0f);
    double settles = 0.0;
    for (auto& v : engine->voicePool())
        if (! v.isFree())
        {
            if (v.region->modEnvToPitch != 0)
            {
                // The envelope's segments in seconds, as the voice was started with them.
                const auto& p = v.modEnv.parameters;
                const double decay = (double) p.decay * (1.0 - std::clamp ((double) p.sustain, 0.0, 1.0));
                settles = std::max (settles, (double) p.delay + p.attack + p.hold + decay);
            }
            v.presetIndex = -1;
        }
    return settles;
}

std::vector<float> GainRules::renderAlone (int preset, int key, int velocity, double held, int end, bool peer, bool peerPan)
{
    auto& regions = engine->presets[(std::size_t) preset].regions;
    std::vector<Engine::Region> kept (regions.begin(), regions.end());
    if (peer)
        for (auto& r : regions)
            r.attenuation *= peerScale;
    for (auto& v : engine->voicePool())
        v.presetIndex = -1;
    engine->resetChannels();
    engine->activeChannel = 0;
    engine->noteOn (preset, key, (float) velocity / 127.0f);
    if (peerPan)
        for (auto& v : engine->voicePool())
            if (! v.isFree())
            {
                // fluidsynth's law: right = sin, left = cos of the pan's quarter turn.
                const double b = std::clamp ((double) v.region->pan + engine->channel (0)->panOffset, -0.5, 0.5);
                v.panLeft = (float) std::cos ((b + 0.5) * juce::MathConstants<double>::halfPi);
                v.panRight = (float) std::sin ((b + 0.5) * juce::MathConstants<double>::halfPi);
            }

    const int release = (int) (held * rate);
    constexpr int block = 64;
    std::vector<float> out ((std::size_t) (2 * (end + block)));
    for (int done = 0; done < end; done += block)
    {
        if (done <= release && release < done + block)
            engine->channelNoteOff (0, key);
        engine->renderFloat (out.data() + 2 * done, block);
    }
    std::copy (kept.begin(), kept.end(), regions.begin());
    out.resize ((std::size_t) (2 * end));
    return out;
}

double GainRules::levelDb (int preset, int key, int velocity, double held, double from, double length, bool peer)
{
    const int start = (int) (from * rate), end = start + std::max (1, (int) (length * rate));
    const auto out = renderAlone (preset, key, velocity, held, end, peer, false);
    double sum = 0.0;
    for (int k = start; k < end; ++k)
        sum += (double) out[(std::size_t) (2 * k)] * out[(std::size_t) (2 * k)]
               + (double) out[(std::size_t) (2 * k + 1)] * out[(std::size_t) (2 * k + 1)];
    return sum > 0.0 ? 10.0 * std::log10 (sum / (end - start)) : -300.0;
}
} // namespace glimmerkey::tools
