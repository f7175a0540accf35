#include "instruments/SoundFontPlayer.h"
#include "soundfont/GainRules.h"
#include "soundfont/NoteComparison.h"
#include "soundfont/ProgramRender.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using glimmerkey::tools::NoteComparison;

TEST (NoteComparison, ThePitchTrackerReadsASteadyOrDecayingToneWithinATenthOfACent)
{
    // Periods that fall between whole lags at 48 kHz, from a low string to a high flute, held or
    // dying away as a plucked string or a struck bar does (60 dB over a second, over a fifth).
    constexpr double rate = 48000.0, pi = 3.14159265358979323846;
    for (const double decibelsPerSecond : { 0.0, 60.0, 300.0 })
        for (const double hz : { 82.41, 261.63, 441.0, 788.137, 1044.702, 1567.98 })
        {
            SCOPED_TRACE (std::to_string (hz) + " Hz falling " + std::to_string (decibelsPerSecond) + " dB/s");
            std::vector<float> tone ((std::size_t) rate);
            for (std::size_t i = 0; i < tone.size(); ++i)
            {
                const double t = (double) i / rate, gain = std::pow (10.0, -decibelsPerSecond * t / 20.0);
                tone[i] = (float) (gain * (0.5 * std::sin (2.0 * pi * hz * t) + 0.2 * std::sin (4.0 * pi * hz * t + 0.3)));
            }
            const double measured = NoteComparison::estimatePitch (tone, 4800, 9600, rate, hz * 1.01);
            EXPECT_NEAR (1200.0 * std::log2 (measured / hz), 0.0, 0.1);
        }
}

namespace
{
using glimmerkey::test::SoundFontBuilder;
namespace sf2 = glimmerkey::test::sf2;

constexpr double compareRate = 44100.0;

/** A looped 440 Hz sine recorded as key 69, as a font's samples sound at their keys' pitch. */
SoundFontBuilder concertSine()
{
    auto b = SoundFontBuilder::simple (1, 69);
    b.samples[0].data = SoundFontBuilder::sine (44100, 440);
    b.samples[0].loopEnd = 44100;
    return b;
}

/** The concert sine in a zone of the given generators. */
SoundFontBuilder tunedSine (std::vector<SoundFontBuilder::Generator> tuning)
{
    auto b = concertSine();
    tuning.push_back (SoundFontBuilder::gen (sf2::sampleModes, 1));
    tuning.push_back (SoundFontBuilder::gen (sf2::sampleID, 0));
    b.instruments[0].zones = { tuning };
    return b;
}

/** "Ours" and "the peer" are both the player, each on its own font, rendering a song as the
    tool's render command does; the comparison takes its rules from ours's font, as the tool's
    compare command does. */
class NoteComparisonOfRenders : public ::testing::Test
{
protected:
    /** A song of (seconds, message) events on one track, 960 ticks a second. */
    static juce::MidiFile song (std::vector<std::pair<double, juce::MidiMessage>> events)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        for (auto& [seconds, message] : events)
            track.addEvent (message, seconds * 960.0);
        track.updateMatchedPairs();
        juce::MidiFile file;
        file.setTicksPerQuarterNote (480);
        file.addTrack (track);
        return file;
    }

    /** Adds a wheel moving from 0 to `semitones` and back over `seconds` from `start`, on channel 1. */
    static void bend (std::vector<std::pair<double, juce::MidiMessage>>& events, double start, double seconds, double semitones)
    {
        for (int step = 0; step <= 64; ++step)
        {
            const double x = step / 32.0, amount = (x <= 1.0 ? x : 2.0 - x) * semitones / 2.0;
            events.push_back ({ start + step * seconds / 64.0,
                                juce::MidiMessage::pitchWheel (1, juce::jlimit (0, 16383, 8192 + (int) std::lround (amount * 8191))) });
        }
    }

    /** The player's render of the song on the font. A case compares ours with more than one peer:
        a font and song rendered before (the same bytes of each) give the render made then, as a
        fresh player gives it again. */
    const juce::AudioBuffer<float>& render (const SoundFontBuilder& font, const juce::MidiFile& midi)
    {
        const auto fontBytes = font.build();
        juce::MemoryOutputStream song;
        midi.writeTo (song);
        const auto key = fontBytes.toBase64Encoding() + "|" + song.getMemoryBlock().toBase64Encoding();
        if (const auto known = renders.find (key); known != renders.end())
            return known->second;

        juce::TemporaryFile file (".sf2");
        font.write (file.getFile());
        SoundFontPlayer player;
        player.prepare (compareRate, 512);
        EXPECT_TRUE (player.loadFile (file.getFile()));
        player.setBendAuto (false);
        player.setFixedBendRange (2.0);
        player.setLevelDb (-6.0f);
        return renders.emplace (key, glimmerkey::tools::ProgramRender::render (player, midi, compareRate)).first->second;
    }

    bool compare (const juce::MidiFile& midi, const SoundFontBuilder& oursFont, const SoundFontBuilder& peerFont,
                  const juce::MidiFile* peerMidi = nullptr)
    {
        const auto& ours = render (oursFont, midi);
        const auto& peer = render (peerFont, peerMidi != nullptr ? *peerMidi : midi);
        juce::TemporaryFile file (".sf2");
        oursFont.write (file.getFile());
        auto rules = glimmerkey::tools::GainRules::load (file.getFile(), compareRate);
        EXPECT_NE (rules, nullptr);
        return rules != nullptr && NoteComparison::compare (midi, ours, peer, compareRate, {}, *rules);
    }

    std::map<juce::String, juce::AudioBuffer<float>> renders;
};
} // namespace

TEST_F (NoteComparisonOfRenders, ANoteAwayFromItsKeysPitchIsReadWhereItSounds)
{
    // Key 84 played by a drum-like zone (no key tracking, three semitones up: it sounds at key
    // 72's pitch, an octave under its own), and key 81 played by a recording whose header calls
    // it key 81 while it sounds at 440 Hz, an octave lower (the font's tunings cannot say so).
    // The peer plays each at the same pitch, then three cents sharp.
    const auto offRoot = [] (int peerFine) {
        auto b = tunedSine ({ SoundFontBuilder::gen (sf2::fineTune, peerFine) });
        b.samples[0].pitch = 81;
        return b;
    };
    const auto drum = [] (int peerFine) {
        return tunedSine ({ SoundFontBuilder::gen (sf2::scaleTuning, 0), SoundFontBuilder::gen (sf2::coarseTune, 3),
                            SoundFontBuilder::gen (sf2::fineTune, peerFine) });
    };
    const struct
    {
        const char* name;
        int key;
        std::function<SoundFontBuilder (int)> font;
    } cases[] { { "a tuned drum zone", 84, drum }, { "a recording off its root key", 81, offRoot } };
    for (const auto& c : cases)
        for (const int peerFine : { 0, 3 })
        {
            SCOPED_TRACE (std::string (c.name) + (peerFine == 0 ? ", the peer alike" : ", the peer 3 cents sharp"));
            const auto midi = song ({ { 0.0, juce::MidiMessage::noteOn (1, c.key, (juce::uint8) 100) }, { 1.5, juce::MidiMessage::noteOff (1, c.key) } });
            EXPECT_EQ (compare (midi, c.font (0), c.font (peerFine)), peerFine == 0);
        }
}

TEST_F (NoteComparisonOfRenders, BentNotesAreComparedAlongTheWheelsOwnBend)
{
    // A song of bent notes only, bends of one and two semitones up and back (the comparison once
    // asked every bend to span 180 cents, and compared nothing without a held note), and a peer
    // that plays the bend or holds its note still.
    const auto sine = concertSine();
    const struct
    {
        const char* name;
        double semitones;
        bool peerBends, agrees;
    } cases[] { { "two semitones", 2.0, true, true }, { "one semitone", 1.0, true, true }, { "the peer holds still", 2.0, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::pair<double, juce::MidiMessage>> held { { 0.0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) },
                                                                 { 5.0, juce::MidiMessage::noteOff (1, 57) } };
        auto bent = held;
        bend (bent, 0.5, 4.0, c.semitones);
        const auto midi = song (bent), still = song (held);
        EXPECT_EQ (compare (midi, sine, sine, c.peerBends ? nullptr : &still), c.agrees);
    }
}

TEST_F (NoteComparisonOfRenders, ABentNoteUnderAnotherNoteIsLeftOutNotFailed)
{
    // A bent note with a chord note held over it cannot be read apart from it: it is named and
    // left out (its table once came out empty and failed the song), while a note alone after it is
    // still judged.
    std::vector<std::pair<double, juce::MidiMessage>> events {
        { 0.0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) }, { 0.0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
        { 5.0, juce::MidiMessage::noteOff (1, 57) },                    { 5.0, juce::MidiMessage::noteOff (1, 64) },
        { 6.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },  { 7.5, juce::MidiMessage::noteOff (1, 60) },
    };
    bend (events, 0.5, 4.0, 2.0);
    const auto sine = concertSine();
    EXPECT_TRUE (compare (song (events), sine, sine));
}

TEST_F (NoteComparisonOfRenders, APitchDropIsReadOnceItHoldsStill)
{
    // An octave's drop over 0.3 s, the peer's landing 1.5 ms later (fluidsynth moves its envelopes
    // in 64-sample steps): down the drop the two are 6 cents apart, and a reading there failed
    // renders that hold the same pitch after it. A peer 3 cents sharp at the end still fails.
    const auto drop = [] (int delay, int fine) {
        return tunedSine ({ SoundFontBuilder::gen (sf2::modEnvToPitch, 1200), SoundFontBuilder::gen (sf2::decayModEnv, -2084),
                            SoundFontBuilder::gen (sf2::sustainModEnv, 1000), SoundFontBuilder::gen (sf2::delayModEnv, delay),
                            SoundFontBuilder::gen (sf2::fineTune, fine) });
    };
    const auto midi = song ({ { 0.0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) }, { 1.5, juce::MidiMessage::noteOff (1, 69) } });
    EXPECT_TRUE (compare (midi, drop (-12000, 0), drop (-10376, 0)));
    EXPECT_FALSE (compare (midi, drop (-12000, 0), drop (-10376, 3)));
}

TEST_F (NoteComparisonOfRenders, ARecordingWhosePitchGlidesIsReadAtTheSameMomentOfEachNote)
{
    // A recording falling an octave a second (a drum's own pitch drop), played once; the peer
    // starts its note 3 ms late (fluidsynth starts a note a 64-sample block after its time). Read
    // at one time of the song, the peer's reading is 3.6 cents higher up the glide; read from the
    // same moment of each note, the two agree, and a peer 3 cents sharp still fails.
    constexpr double pi = 3.14159265358979323846;
    auto glide = [] (int fine) {
        auto b = SoundFontBuilder::simple (1, 69);
        auto& s = b.samples[0];
        s.data.resize ((std::size_t) (1.5 * compareRate));
        for (std::size_t i = 0; i < s.data.size(); ++i)
        {
            const double t = (double) i / compareRate, cycles = 440.0 * (1.0 - std::exp2 (-t)) / std::log (2.0);
            s.data[i] = (int16_t) std::lround (16000.0 * std::sin (2.0 * pi * cycles));
        }
        s.loopStart = 8;
        s.loopEnd = (uint32_t) s.data.size() - 8;
        b.instruments[0].zones = { { SoundFontBuilder::gen (sf2::fineTune, fine), SoundFontBuilder::gen (sf2::sampleID, 0) } };
        return b;
    };
    const auto at = [] (double late) {
        return song ({ { late, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) }, { 1.2 + late, juce::MidiMessage::noteOff (1, 69) } });
    };
    const auto midi = at (0.0), late = at (3.0 / 960.0);
    EXPECT_TRUE (compare (midi, glide (0), glide (0), &late));
    EXPECT_FALSE (compare (midi, glide (0), glide (3), &late));
}

TEST_F (NoteComparisonOfRenders, ASoundWithNoPitchInEitherRenderIsJudgedOnItsLevel)
{
    // Noise (surf, applause, a cymbal) has no pitch to hold: two renders of it agree on their
    // level, where the comparison once failed them for want of a reading. Noise against a tone
    // still fails.
    auto noise = SoundFontBuilder::simple (1, 69);
    juce::Random random (7);
    for (auto& v : noise.samples[0].data)
        v = (int16_t) random.nextInt ({ -12000, 12000 });
    const auto midi = song ({ { 0.0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) }, { 1.5, juce::MidiMessage::noteOff (1, 69) } });
    EXPECT_TRUE (compare (midi, noise, noise));
    EXPECT_FALSE (compare (midi, noise, concertSine()));
}

TEST_F (NoteComparisonOfRenders, DetunedLayersASweepLeftAtAnotherPhaseAreJudgedOverTheHeldNote)
{
    // Two layers of the concert sine 10 cents apart, the second recorded 2 dB under the first (a
    // string section's beating) and swept an octave up and back in its first few milliseconds,
    // the peer holding the top of the sweep 1.5 ms longer (fluidsynth's envelope steps are whole
    // 64-sample blocks): the layers come out of it at other phases against each other, and a
    // reading of one stretch of the beating mix parts the renders. Over the held note they agree;
    // a peer 3 cents sharp still fails.
    const auto layers = [] (int hold, int fine) {
        auto b = concertSine();
        b.samples.push_back (b.samples[0]);
        b.samples[1].data = SoundFontBuilder::sine (44100, 440, 0.4);
        b.instruments[0].zones = {
            { SoundFontBuilder::gen (sf2::fineTune, fine), SoundFontBuilder::gen (sf2::sampleModes, 1), SoundFontBuilder::gen (sf2::sampleID, 0) },
            { SoundFontBuilder::gen (sf2::fineTune, fine + 10), SoundFontBuilder::gen (sf2::modEnvToPitch, 1200),
              SoundFontBuilder::gen (sf2::attackModEnv, -8857), SoundFontBuilder::gen (sf2::sustainModEnv, 1000),
              SoundFontBuilder::gen (sf2::holdModEnv, hold), SoundFontBuilder::gen (sf2::sampleModes, 1), SoundFontBuilder::gen (sf2::sampleID, 1) }
        };
        return b;
    };
    const auto midi = song ({ { 0.0, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) }, { 2.0, juce::MidiMessage::noteOff (1, 69) } });
    EXPECT_TRUE (compare (midi, layers (-12000, 0), layers (-10376, 0)));
    EXPECT_FALSE (compare (midi, layers (-12000, 0), layers (-10376, 3)));
}
