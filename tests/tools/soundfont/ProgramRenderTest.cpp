#include "instruments/SoundFontPlayer.h"
#include "soundfont/NoteComparison.h"
#include "soundfont/ProgramRender.h"
#include "support/SignalMeasure.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
constexpr double songRate = 44100.0;

/** Two presets (programs 0 and 1) of one looping 100 Hz sine recorded at key 60: a held note
    sounds until its note-off, whatever its length. */
class ProgramRenderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::SoundFontBuilder::simple (2).write (fontFile.getFile());
        player.prepare (songRate, 512);
        juce::String error;
        ASSERT_TRUE (player.loadFile (fontFile.getFile(), &error)) << error;
        player.setBendAuto (false);
        player.setFixedBendRange (2.0);
    }

    /** Renders events given as (seconds, message) on one track. */
    juce::AudioBuffer<float> render (std::initializer_list<std::pair<double, juce::MidiMessage>> events)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0); // 960 ticks a second
        for (const auto& [seconds, message] : events)
            track.addEvent (message, seconds * 960.0);
        track.updateMatchedPairs();
        juce::MidiFile file;
        file.setTicksPerQuarterNote (480);
        file.addTrack (track);
        return tools::ProgramRender::render (player, file, songRate);
    }

    static double rmsBetween (const juce::AudioBuffer<float>& audio, double from, double to)
    {
        const int start = (int) (from * songRate);
        return test::rms (audio.getReadPointer (0) + start, (int) ((to - from) * songRate));
    }

    static double pitchAt (const juce::AudioBuffer<float>& audio, double seconds, double expectedHz)
    {
        const std::vector<float> left (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
        return tools::NoteComparison::estimatePitch (left, (int) (seconds * songRate), 4410, songRate, expectedHz);
    }

    juce::TemporaryFile fontFile { ".sf2" };
    SoundFontPlayer player;
};

double cents (double hz, double reference) { return 1200.0 * std::log2 (hz / reference); }
} // namespace

TEST_F (ProgramRenderFixture, ANoteHeldAcrossAProgramChangeEndsAtItsNoteOff)
{
    const auto audio = render ({ { 0.0, juce::MidiMessage::programChange (1, 0) },
                                 { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                 { 0.5, juce::MidiMessage::programChange (1, 1) },
                                 { 1.0, juce::MidiMessage::noteOff (1, 60) },
                                 { 1.5, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
                                 { 2.0, juce::MidiMessage::noteOff (1, 64) } });
    EXPECT_GT (rmsBetween (audio, 0.1, 0.9), 0.05);
    EXPECT_LT (rmsBetween (audio, 1.1, 1.4), 1.0e-4); // the first note has ended
    EXPECT_GT (rmsBetween (audio, 1.6, 1.9), 0.05);
    EXPECT_LT (rmsBetween (audio, 2.1, 3.0), 1.0e-4);
}

TEST_F (ProgramRenderFixture, EachPartStartsFromTheChannelAsTheSongLeftIt)
{
    // Program 1 plays first in the song but renders second: it must not inherit the wheel that
    // program 0's part leaves bent, nor miss the volume set before its program change.
    const auto audio = render ({ { 0.0, juce::MidiMessage::programChange (1, 1) },
                                 { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                 { 0.5, juce::MidiMessage::noteOff (1, 60) },
                                 { 1.0, juce::MidiMessage::programChange (1, 0) },
                                 { 1.0, juce::MidiMessage::pitchWheel (1, 16383) },
                                 { 1.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                 { 1.5, juce::MidiMessage::noteOff (1, 60) },
                                 { 1.8, juce::MidiMessage::controllerEvent (1, 7, 64) },
                                 { 2.0, juce::MidiMessage::programChange (1, 1) },
                                 { 2.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                 { 2.5, juce::MidiMessage::noteOff (1, 60) } });
    const double unbent = pitchAt (audio, 0.1, 100.0), bent = pitchAt (audio, 1.1, 112.0);
    ASSERT_GT (unbent, 0.0);
    ASSERT_GT (bent, 0.0);
    EXPECT_NEAR (cents (unbent, 100.0), 0.0, 5.0);
    EXPECT_NEAR (cents (bent, 100.0), 200.0, 5.0);
    // The wheel stays bent on the channel, so program 1's second note is bent too, and at the
    // volume set under program 0 (the player's volume law squares it).
    EXPECT_NEAR (cents (pitchAt (audio, 2.1, 112.0), 100.0), 200.0, 5.0);
    EXPECT_NEAR (rmsBetween (audio, 2.1, 2.4) / rmsBetween (audio, 0.1, 0.4), std::pow (64.0 / 127.0, 2.0), 0.02);
}
