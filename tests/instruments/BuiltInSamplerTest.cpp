/*
 * Drives the sampler through its public calls with sine files written on the spot, whose pitch,
 * level and loop seam can be worked out by hand. A file becomes a zone (audio, root note, loop and
 * play regions, crossfade), the setters edit that zone, and renderBlock turns MIDI into voices
 * that read it. The tests cover loading, editing, voice choice, reading, envelope and level, then
 * allocation, the release of old zones and loading in the background. Channel 1 shares voices 0 to
 * 13, while channels 2 to 16 each own voice channel - 2, which is why many tests play on channel 2
 * and look at voice 0.
 */
#include "instruments/BuiltInSampler.h"
#include "instruments/OfflineRender.h"
#include "instruments/sampler/RootNoteDetector.h"
#include "support/AllocationCounter.h"
#include "support/MidiEvents.h"
#include "support/SignalMeasure.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>

using namespace glimmerkey;

namespace
{
// With the usual period of 441 samples this rate makes the test tone exactly 100 Hz.
constexpr double samplerRate = 44100.0;

/** A WAV file of `channels` channels; channel c holds a sine of `period` samples scaled by c + 1. */
juce::File writeWave (const juce::File& file, int samples, int channels = 1, double period = 441.0, double sr = samplerRate)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, (float) (0.25 * (c + 1) * std::sin (2.0 * juce::MathConstants<double>::pi * i / period)));
    juce::WavAudioFormat wav;
    // A FileOutputStream opens an existing file at its end, so without this a second write would
    // append to the old audio.
    file.deleteFile();
    // The writer takes over the stream. Both end when this function returns, which completes the
    // file before a caller loads it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sr, (unsigned) channels, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

// The filter is off so that levels and pitches measured in a test are those of the file. The
// folder is declared first and so outlives the sampler that reads from it.
struct Fixture
{
    test::TempFolder folder;
    BuiltInSampler sampler;

    Fixture()
    {
        sampler.prepare (samplerRate, 512);
        sampler.setFilterEnabled (false);
    }
    juce::File wave (const char* name, int samples, int channels = 1) { return writeWave (folder / name, samples, channels); }
};
} // namespace

TEST (BuiltInSampler, LoadsFilesAndKeepsThePreviousSoundWhenOneDoesNotDecode)
{
    Fixture f;
    // 60 is the root without a sound, and unloading below has to bring it back.
    EXPECT_EQ (f.sampler.rootNote(), 60);
    const auto good = f.wave ("tone.wav", 44100);
    ASSERT_TRUE (f.sampler.loadSample (good));
    EXPECT_TRUE (f.sampler.hasSample());
    EXPECT_EQ (f.sampler.getFilePath(), good.getFullPathName());
    EXPECT_EQ (f.sampler.currentZone()->name, "tone");
    // A new sound starts with its loop end and play end at the file's length.
    EXPECT_EQ (f.sampler.loopEnd(), 44100);
    EXPECT_EQ (f.sampler.playEnd(), 44100);
    EXPECT_EQ (f.sampler.loopCrossfade(), 512);

    const auto broken = f.folder / "broken.wav";
    broken.replaceWithText ("RIFF....WAVEfmt nonsense");
    // Four ways to fail: contents that do not decode, no such file, a folder, and an empty path.
    // Each must leave both the sound and its path alone.
    for (const auto& bad : { broken, f.folder / "missing.wav", f.folder.get(), juce::File() })
    {
        SCOPED_TRACE (bad.getFullPathName());
        EXPECT_FALSE (f.sampler.loadSample (bad));
        EXPECT_TRUE (f.sampler.hasSample());
        EXPECT_EQ (f.sampler.getFilePath(), good.getFullPathName()); // the path names what sounds
    }

    f.sampler.unloadSample();
    EXPECT_FALSE (f.sampler.hasSample());
    EXPECT_EQ (f.sampler.getFilePath(), "");
    EXPECT_EQ (f.sampler.rootNote(), 60);
    EXPECT_EQ (f.sampler.playEnd(), 0);
    EXPECT_EQ (f.sampler.loopCrossfade(), 512);
    f.sampler.setLoopRange (1, 2); // no sound: nothing happens
    EXPECT_EQ (f.sampler.loopEnd(), 0);
}

TEST (BuiltInSampler, RootDetection)
{
    std::vector<float> tone (44100);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) i / 441.0);
    // The greatest correlation over the whole lag range, not the first peak: a tone repeating every
    // 441 samples correlates about equally at 441, 882 and 1323.
    const int root = instruments::RootNoteDetector::detect (tone.data(), (int) tone.size(), samplerRate);
    // A lag of 441 samples is 100 Hz, or 43.35 as a MIDI note, which rounds to 43. Lags of 882 and
    // 1323 are 50 and 33.3 Hz, which give 31 and 24, so each of the three is a fair answer.
    EXPECT_TRUE (root == 43 || root == 31 || root == 24) << root;
    // Without a usable pitch the answer is the default root 60: first for silence, then for the
    // same tone cut to 23 samples.
    std::vector<float> silence (44100, 0.0f);
    EXPECT_EQ (instruments::RootNoteDetector::detect (silence.data(), 44100, samplerRate), 60);
    EXPECT_EQ (instruments::RootNoteDetector::detect (tone.data(), 23, samplerRate), 60);
}

TEST (BuiltInSampler, ZoneEditsKeepRegionsInsideTheFile)
{
    Fixture f;
    ASSERT_TRUE (f.sampler.loadSample (f.wave ("a.wav", 1000)));
    // A region holds at least one sample. The start is kept and the end moves to start + 1, so
    // 100..50 becomes 100..101; in this file of 1000 samples 5000..9000 becomes 999..1000.
    f.sampler.setLoopRange (100, 50);
    EXPECT_EQ (f.sampler.loopStart(), 100);
    EXPECT_EQ (f.sampler.loopEnd(), 101);
    f.sampler.setLoopRange (5000, 9000);
    EXPECT_EQ (f.sampler.loopStart(), 999);
    EXPECT_EQ (f.sampler.loopEnd(), 1000);
    f.sampler.setPlayRange (-4, 0);
    EXPECT_EQ (f.sampler.playStart(), 0);
    EXPECT_EQ (f.sampler.playEnd(), 1);

    ASSERT_TRUE (f.sampler.loadSample (f.wave ("b.wav", 4000)));
    f.sampler.setLoopMode (1);
    f.sampler.setLoopRange (1000, 1600);
    // A crossfade may cover half the loop at most: the loop is 1600 - 1000 = 600 samples long, so
    // the 1000 asked for become 300.
    f.sampler.setLoopCrossfade (1000);
    EXPECT_EQ (f.sampler.loopCrossfade(), 300);
    EXPECT_EQ (f.sampler.currentZone()->crossfadeBuffer.getNumSamples(), 300);
    f.sampler.setLoopCrossfade (512);
    // Half of this loop would be 700, so 512 would fit, but the crossfade also needs audio from
    // before the loop start, and there are only 200 samples of it.
    f.sampler.setLoopRange (200, 1600);
    EXPECT_EQ (f.sampler.currentZone()->crossfadeBuffer.getNumSamples(), 200); // the samples before the loop
    // Without a loop there is no seam to join, so the length asked for becomes 0 and the buffer is
    // emptied.
    f.sampler.setLoopMode (0);
    f.sampler.setLoopCrossfade (1000);
    EXPECT_EQ (f.sampler.loopCrossfade(), 0);
    EXPECT_EQ (f.sampler.currentZone()->crossfadeBuffer.getNumSamples(), 0);
    // The sine of 441 samples crosses zero at 441 and 661.5. From 600 the second is closer, and
    // the sample just after it is returned.
    EXPECT_EQ (f.sampler.findZeroCrossing (600), 662); // the falling crossing between 661 and 662
}

// Channel c is c + 1 times as loud as the first, so the ratio of the outputs tells which channels
// were read. Mono feeds both sides equally; a file of three plays its first two, giving 2 and not
// 3.
TEST (BuiltInSampler, ChannelsOfTheFileReachBothOutputs)
{
    for (int channels : { 1, 2, 3 })
    {
        SCOPED_TRACE (channels);
        Fixture f;
        ASSERT_TRUE (f.sampler.loadSample (f.wave ("c.wav", 44100, channels)));
        // The root equals the note played, so the file runs at its own speed and the tone stays at
        // 100 Hz.
        f.sampler.setRootNote (60);
        const auto out = instruments::renderOffline (f.sampler, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }), 8192);
        // Measured from sample 4096 on, to leave out the attack.
        const double left = test::rms (out.getReadPointer (0) + 4096, 4096), right = test::rms (out.getReadPointer (1) + 4096, 4096);
        EXPECT_GT (left, 0.1);
        EXPECT_NEAR (right / left, channels == 1 ? 1.0 : 2.0, 0.02);
        EXPECT_NEAR (test::measureFrequency (out.getReadPointer (0) + 4096, 4096, samplerRate), 100.0, 0.2);
    }
}

TEST (BuiltInSampler, ChannelRolesAndVoiceChoice)
{
    Fixture f;
    ASSERT_TRUE (f.sampler.loadSample (f.wave ("d.wav", 44100)));
    juce::AudioBuffer<float> audio (2, 64);
    const auto send = [&] (const juce::MidiMessage& m) { f.sampler.renderBlock (audio, test::midiEvents ({ { 0, m } })); };

    // Channel 1 takes free voices from 13 downwards. With all 14 in use it takes them over in turn
    // from voice 0, and the index still at 0 afterwards shows that picking a free voice does not
    // advance that turn.
    for (int k = 0; k < 14; ++k)
    {
        send (juce::MidiMessage::noteOn (1, 40 + k, 1.0f));
        EXPECT_TRUE (f.sampler.voice (13 - k).isActive()); // 13, 12, .. 0
        EXPECT_EQ (f.sampler.voice (13 - k).getNote(), 40 + k);
    }
    EXPECT_EQ (f.sampler.roundRobinIndex(), 0);
    send (juce::MidiMessage::noteOn (1, 70, 1.0f));
    EXPECT_EQ (f.sampler.voice (0).getNote(), 70);
    send (juce::MidiMessage::noteOn (1, 71, 1.0f));
    EXPECT_EQ (f.sampler.voice (1).getNote(), 71);

    // Channel 3 takes voice 1 over; channel 1's later note-off for its old note leaves it alone.
    send (juce::MidiMessage::noteOn (3, 50, 1.0f));
    send (juce::MidiMessage::noteOff (1, 71));
    // A note-off has to match the channel as well as the note. Voice 1 now plays note 50 of
    // channel 3, so it goes on in its attack.
    EXPECT_EQ (f.sampler.voice (1).getStage(), instruments::SamplerVoice::attackStage);

    send (juce::MidiMessage::pitchWheel (5, 16383));
    // Full bend is 48 semitones, and the highest wheel value falls one step short of it: 8191 /
    // 8192 * 48 = 47.994. Channel 5 owns voice 3.
    EXPECT_NEAR (f.sampler.voice (3).bend, 47.994, 1e-3);
    send (juce::MidiMessage::noteOn (16, 60, 1.0f));
    EXPECT_TRUE (f.sampler.voice (14).isActive());
    send (juce::MidiMessage::allSoundOff (16));
    // All sound off fades quickly instead of cutting. A block of 64 samples is about 1.5 ms, so
    // the voice is still seen fading here.
    EXPECT_EQ (f.sampler.voice (14).getStage(), instruments::SamplerVoice::releaseStage);
}

TEST (BuiltInSampler, VoiceReadsLoopsAndPlayRegions)
{
    Fixture f;
    ASSERT_TRUE (f.sampler.loadSample (f.wave ("e.wav", 44100)));
    f.sampler.setRootNote (60);
    // The voice starts at 1000, so one block of 500 samples takes it to 1500 and the next to the
    // region's end at 2000.
    f.sampler.setPlayRange (1000, 2000);
    juce::AudioBuffer<float> audio (2, 500);
    f.sampler.renderBlock (audio, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }));
    EXPECT_DOUBLE_EQ (f.sampler.voice (0).getPosition(), 1500.0); // one sample per sample at the root
    f.sampler.renderBlock (audio, {});
    EXPECT_EQ (f.sampler.voice (0).getStage(), instruments::SamplerVoice::releaseStage); // the one-shot end

    for (int mode : { 1, 2 })
    {
        SCOPED_TRACE (mode);
        f.sampler.setPlayRange (0, 44100);
        f.sampler.setLoopMode (mode);
        // The loop is one period of the sine long. Note 67 reads about 1.5 file samples per output
        // sample, so positions fall between samples and the wrap rarely lands exactly on the loop
        // end.
        f.sampler.setLoopRange (1000, 1441);
        f.sampler.renderBlock (audio, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 67, 1.0f) } }));
        // 200 blocks read about 150000 file samples, more than three times the file, so a voice
        // that did not loop would have ended long before. The first blocks are left out because
        // the voice plays from 0 up to the loop first.
        for (int block = 0; block < 200; ++block)
        {
            f.sampler.renderBlock (audio, {});
            if (block > 10)
            {
                ASSERT_GE (f.sampler.voice (0).getPosition(), 1000.0);
                ASSERT_LT (f.sampler.voice (0).getPosition(), 1441.0);
            }
        }
        EXPECT_TRUE (f.sampler.voice (0).isActive());
        EXPECT_GT (audio.getRMSLevel (0, 0, 500), 0.05f);
    }
}

TEST (BuiltInSampler, TheLoopSeamJoinsContinuousAudio)
{
    // A 441-sample sine looped over 600 samples: a hard jump from the loop's end back to its start
    // is a step of about 0.43, where the sine itself never moves more than 0.0036 per sample.
    struct Case
    {
        int interpolation, crossfade;
        // A positive value is an upper limit for the step between neighbouring samples; a negative
        // one turns the check round, so -0.3 means that some step must exceed 0.3.
        double largestStep;
    };
    for (const auto& c : { Case { 0, 512, 0.008 }, Case { 1, 512, 0.008 }, Case { 0, 0, -0.3 } })
    {
        SCOPED_TRACE ("interpolation " + juce::String (c.interpolation) + ", crossfade " + juce::String (c.crossfade));
        Fixture f;
        ASSERT_TRUE (f.sampler.loadSample (f.wave ("seam.wav", 4000)));
        f.sampler.setRootNote (60);
        f.sampler.setInterpolation (c.interpolation);
        // No attack, so the steps measured come from the file and the seam, not from a rising
        // envelope.
        f.sampler.setAttack (0.0);
        f.sampler.setLoopMode (1);
        f.sampler.setLoopRange (1000, 1600);
        f.sampler.setLoopCrossfade (c.crossfade);
        const auto out = instruments::renderOffline (f.sampler, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }), 4000);
        double largest = 0.0;
        // Starts a few samples in, so that the onset of the note is not counted as a step.
        for (int i = 4; i < 4000; ++i)
            largest = std::max (largest, (double) std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
        if (c.largestStep > 0.0)
            EXPECT_LT (largest, c.largestStep); // three passes through the seam, none of them a click
        else
            EXPECT_GT (largest, -c.largestStep); // without a crossfade the jump is heard
    }
}

TEST (BuiltInSampler, ControllerTenPansTheNote)
{
    struct Case
    {
        int cc10;
        double leftGain, rightGain;
    };
    // One side stays at full gain while the other is turned down. For 32 the left stays at 1 and
    // the right is 1 - (0.5 - 0.252) * 2, about 0.504.
    for (const auto& c : { Case { 0, 1.0, 0.0 }, Case { 127, 0.0, 1.0 }, Case { 32, 1.0, 1.0 - (0.5 - 32.0 / 127.0) * 2.0 } })
    {
        SCOPED_TRACE (c.cc10);
        Fixture f;
        ASSERT_TRUE (f.sampler.loadSample (f.wave ("pan.wav", 44100)));
        f.sampler.setRootNote (60);
        // The controller follows the note-on at the same sample, so it has to reach a voice that
        // already sounds.
        const auto out = instruments::renderOffline (
            f.sampler, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) }, { 0, juce::MidiMessage::controllerEvent (2, 10, c.cc10) } }), 8192);
        // The file's sine is 0.25 at its peak: its RMS is 0.25 / sqrt 2 at full gain.
        const double full = 0.25 / std::sqrt (2.0);
        EXPECT_NEAR (test::rms (out.getReadPointer (0) + 4096, 4096) / full, c.leftGain, 0.01);
        EXPECT_NEAR (test::rms (out.getReadPointer (1) + 4096, 4096) / full, c.rightGain, 0.01);
    }
}

TEST (BuiltInSampler, EnvelopeStagesAndQuickRelease)
{
    Fixture f;
    ASSERT_TRUE (f.sampler.loadSample (f.wave ("g.wav", 88200)));
    f.sampler.setAttack (0.1);
    f.sampler.setSustain (1.0);
    juce::AudioBuffer<float> audio (2, 441);
    f.sampler.renderBlock (audio, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }));
    const double reached = f.sampler.voice (0).getLevel();
    EXPECT_NEAR (reached, 0.1, 1e-3); // 441 of 4410 attack samples
    f.sampler.renderBlock (audio, test::midiEvents ({ { 0, juce::MidiMessage::noteOff (2, 60) } }));
    EXPECT_LT (f.sampler.voice (0).getLevel(), reached); // released from the level reached, not from 1

    // A stage of zero length is passed within the block, so the voice is already in its sustain
    // when the block ends.
    f.sampler.setAttack (0.0);
    f.sampler.renderBlock (audio, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }));
    EXPECT_EQ (f.sampler.voice (0).getStage(), instruments::SamplerVoice::sustainStage); // hold 0, sustain 1
    f.sampler.renderBlock (audio, test::midiEvents ({ { 0, juce::MidiMessage::allSoundOff (2) } }));
    EXPECT_FALSE (f.sampler.voice (0).isActive()); // gone within 3 ms of a 10 ms block
}

TEST (BuiltInSampler, OutputLevelGlidesAndOneChannelBuffersStaySilent)
{
    Fixture f;
    ASSERT_TRUE (f.sampler.loadSample (f.wave ("h.wav", 88200)));
    // The constructor of AudioBuffer does not clear its samples, so the zero peak below relies on
    // renderBlock clearing them even though it cannot play into one channel.
    juce::AudioBuffer<float> mono (1, 256);
    f.sampler.renderBlock (mono, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }));
    EXPECT_EQ (mono.getMagnitude (0, 256), 0.0f);

    // Carries the note past its attack first. The next render gets no events and continues the
    // same voice, so the fall in level measured there is that of the gain alone.
    instruments::renderOffline (f.sampler, test::midiEvents ({ { 0, juce::MidiMessage::noteOn (2, 60, 1.0f) } }), 4096);
    f.sampler.setLevel (-60.0f);
    const auto out = instruments::renderOffline (f.sampler, {}, 4096);
    EXPECT_GT (test::rms (out.getReadPointer (0), 64), 0.05); // through the ramp, not at once
    // -60 dB is a factor of 0.001, which takes the sine's RMS of about 0.18 down to 0.00018.
    EXPECT_LT (test::rms (out.getReadPointer (0) + 3000, 1000), 1e-3);
}

TEST (BuiltInSampler, RenderingNeverAllocates)
{
    Fixture f;
    // The filter is switched back on, and a stereo file, a loop, notes on all 16 channels, a bend
    // and a controller are added, so that the count covers much of the render code.
    f.sampler.setFilterEnabled (true);
    ASSERT_TRUE (f.sampler.loadSample (f.wave ("i.wav", 44100, 2)));
    f.sampler.setLoopMode (1);
    f.sampler.setLoopRange (1000, 20000);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer events;
    for (int ch = 1; ch <= 16; ++ch)
        events.addEvent (juce::MidiMessage::noteOn (ch, 40 + ch, 0.8f), ch * 8);
    events.addEvent (juce::MidiMessage::pitchWheel (1, 10000), 300);
    events.addEvent (juce::MidiMessage::controllerEvent (4, 74, 90), 310);
    const juce::MidiBuffer none;
    // Counting starts after the load and once the buffers and events exist, since these may
    // allocate; from here on only renderBlock runs.
    testsupport::AllocationCounter counter;
    for (int block = 0; block < 50; ++block)
        f.sampler.renderBlock (audio, block == 0 ? events : none);
    EXPECT_EQ (counter.count(), 0);
}

TEST (BuiltInSampler, ReplacedZonesAreFreedOnceNoRenderHoldsThem)
{
    Fixture f;
    const auto a = f.wave ("j.wav", 20000), b = f.wave ("k.wav", 30000);
    // Alternating two files makes each load after the first replace a zone that holds other audio.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE (f.sampler.loadSample (i % 2 == 0 ? a : b));
        f.sampler.setLoopRange (10, 100);
        EXPECT_EQ (f.sampler.retiredZoneCount(), 0u); // nothing rendering: freed at once
    }
}

namespace
{
/** Waits (a few seconds at most) for a background load to end. */
bool samplerLoadEnds (const BuiltInSampler& sampler)
{
    // At most 2000 sleeps of 5 ms, about 10 seconds.
    for (int i = 0; i < 2000 && sampler.isLoadingInBackground(); ++i)
        juce::Thread::sleep (5);
    // Asks again instead of looking at the loop count, so a load that ends during the last sleep
    // still counts.
    return ! sampler.isLoadingInBackground();
}
} // namespace

TEST (BuiltInSampler, ASoundLoadedInTheBackgroundIsNamedWithItsSettingsFromTheStartAndSoundsOnceIn)
{
    Fixture f;
    const auto file = f.wave ("restored.wav", 44100, 2);
    BuiltInSampler::SoundSettings settings;
    settings.rootNote = 48;
    settings.loopMode = 1;
    settings.loopStart = 1000;
    settings.loopEnd = 21000;
    settings.playStart = 500;
    settings.playEnd = 30000;
    settings.crossfade = 256;
    // Atomic because the callback may run on another thread than the test.
    std::atomic<int> endings { 0 };
    // Success is reported as an empty text, so the start value must not be empty, or a callback
    // that never came would look like success.
    juce::String problem = "not called";
    f.sampler.loadSampleInBackground (file, settings, [&] (const juce::String& p) {
        // The text is stored before the count goes up, and the test reads it only after seeing the
        // count, so the two threads do not touch the string at once.
        problem = p;
        ++endings;
    });
    // Whether or not it is in yet, a save names the file with the sketch's settings.
    const auto named = f.sampler.zoneValues();
    EXPECT_EQ (named.filePath, file.getFullPathName());
    EXPECT_EQ (named.rootNote, 48);
    EXPECT_EQ (named.loopStart, 1000);
    EXPECT_EQ (named.loopEnd, 21000);
    EXPECT_EQ (named.playEnd, 30000);
    EXPECT_EQ (named.crossfade, 256);

    ASSERT_TRUE (samplerLoadEnds (f.sampler));
    // The loading state may end before the callback has run, so up to another second is allowed
    // for it.
    for (int i = 0; i < 200 && endings.load() == 0; ++i)
        juce::Thread::sleep (5);
    EXPECT_EQ (endings.load(), 1);
    EXPECT_TRUE (problem.isEmpty()) << problem;
    ASSERT_TRUE (f.sampler.hasSample());
    const auto zone = f.sampler.currentZone();
    EXPECT_EQ (zone->length, 44100);
    EXPECT_EQ (zone->rootNote, 48);
    EXPECT_EQ (zone->loopMode, 1);
    EXPECT_EQ (zone->loopStart, 1000);
    EXPECT_EQ (zone->loopEnd, 21000);
    EXPECT_EQ (zone->playStart, 500);
    EXPECT_EQ (zone->playEnd, 30000);
    EXPECT_EQ (zone->crossfade, 256);
    // The crossfade of 256 fits here: it is less than half the loop, and 1000 samples lie before
    // the loop start.
    EXPECT_EQ (zone->crossfadeBuffer.getNumSamples() > 0, true) << "the loop's crossfade was built";
}

TEST (BuiltInSampler, WhatIsChosenWhileASoundDecodesWinsOverIt)
{
    struct Case
    {
        const char* name;
        std::function<void (Fixture&)> meanwhile;
        juce::String expectedPath; // empty: no sound
    };
    Fixture probe;
    // Thirty seconds of stereo, so that the decode is most likely still going when the next call
    // comes.
    const auto longFile = probe.wave ("long.wav", 44100 * 30, 2);
    const auto chosen = probe.wave ("chosen.wav", 1000);
    const auto missing = probe.folder / "gone.wav";
    const Case cases[] = {
        { "a sample the user loads", [&] (Fixture& f) { ASSERT_TRUE (f.sampler.loadSample (chosen)); }, chosen.getFullPathName() },
        { "the sample taken away", [] (Fixture& f) { f.sampler.unloadSample(); }, {} },
        { "a later background load", [&] (Fixture& f) { f.sampler.loadSampleInBackground (chosen, {}); }, chosen.getFullPathName() },
        { "a later one that cannot decode", [&] (Fixture& f) { f.sampler.loadSampleInBackground (missing, {}); }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        f.sampler.loadSampleInBackground (longFile, {});
        c.meanwhile (f);
        // Checked only after loading has ended, when a late result of the first decode would have
        // had its chance to take over.
        ASSERT_TRUE (samplerLoadEnds (f.sampler));
        EXPECT_EQ (f.sampler.getFilePath(), c.expectedPath);
        EXPECT_EQ (f.sampler.hasSample(), c.expectedPath.isNotEmpty());
    }
}

TEST (BuiltInSampler, ASamplerEndedWhileItDecodesGivesTheDecodeUp)
{
    Fixture probe;
    const auto longFile = probe.wave ("long.wav", 44100 * 60, 2);
    // Ended at once, and ended once its decode is under way: nothing of it runs afterwards.
    for (const int waitMs : { 0, 50 })
    {
        // Declared outside the inner scope because the callback holds a reference to it and must
        // find it alive for as long as the sampler exists.
        std::atomic<int> endings { 0 };
        {
            BuiltInSampler sampler;
            sampler.loadSampleInBackground (longFile, {}, [&] (const juce::String&) { ++endings; });
            juce::Thread::sleep (waitMs);
        }
        // Read after the sampler's destructor has returned. The callback may have come once or not
        // at all, depending on how far the decode got, but the count must not change during the
        // 100 ms that follow.
        const int ended = endings.load();
        EXPECT_LE (ended, 1);
        juce::Thread::sleep (100);
        EXPECT_EQ (endings.load(), ended) << "the decode went on after its sampler ended";
    }
}
