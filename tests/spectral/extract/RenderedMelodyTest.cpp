#include "spectral/SpectralAnalyzer.h"
#include "spectral/extract/ExtractJob.h"

#include "support/TempFolder.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <thread>

using namespace glimmerkey;

namespace
{
const juce::File soundFont ("/usr/share/sounds/sf2/TimGM6mb.sf2");

/** A flute line at 120 BPM: 72 (0.2..0.7 s); 76 (0.8..1.6 s) with a 5.5 Hz vibrato of +-40 cents;
    79 (1.7..2.5 s) bending up a whole tone from 2.0 to 2.3 s. */
juce::MidiFile flutePhrase()
{
    juce::MidiMessageSequence track;
    const double tick = 960.0 * 2.0; // ticks per second at 120 BPM and 960 per quarter
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    track.addEvent (juce::MidiMessage::programChange (1, 73), 0.0);
    track.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0.0);
    const auto note = [&] (int pitch, double from, double to) {
        track.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100), from * tick);
        track.addEvent (juce::MidiMessage::noteOff (1, pitch), to * tick);
    };
    // The default bend range is 2 semitones: 4096 is one semitone.
    note (72, 0.2, 0.7);
    note (76, 0.8, 1.6);
    for (double t = 0.9; t < 1.6; t += 0.01)
        track.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (int) (4096 * 0.4 * std::sin (2.0 * 3.14159265 * 5.5 * (t - 0.9)))), t * tick);
    track.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 1.62 * tick);
    note (79, 1.7, 2.5);
    for (int i = 0; i <= 30; ++i)
        track.addEvent (juce::MidiMessage::pitchWheel (1, std::min (16383, 8192 + 8192 * i / 30)), (2.0 + 0.01 * i) * tick);
    track.updateMatchedPairs();
    track.sort();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    return file;
}

bool render (const juce::File& midi, const juce::File& wav)
{
    juce::ChildProcess fluidsynth;
    if (! fluidsynth.start (juce::StringArray { "fluidsynth", "-ni", "-g", "0.8", "-r", "48000", "-F", wav.getFullPathName(),
                                                soundFont.getFullPathName(), midi.getFullPathName() }))
        return false;
    fluidsynth.waitForProcessToFinish (20000);
    return wav.existsAsFile() && wav.getSize() > 1000;
}
} // namespace

TEST (RenderedMelody, becomesNotesWithBendsThroughTheJob)
{
    if (! soundFont.existsAsFile() || ! juce::File ("/usr/bin/fluidsynth").existsAsFile())
        GTEST_SKIP() << "fluidsynth or the GM SoundFont is not installed";
    test::TempFolder folder;
    const auto midi = folder / "phrase.mid", wav = folder / "phrase.wav";
    {
        juce::FileOutputStream out (midi);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (flutePhrase().writeTo (out));
    }
    ASSERT_TRUE (render (midi, wav));

    // The layer's analysis freezes the source the roll hands to the job.
    spectral::SpectralAnalyzer layer;
    layer.spectralAnalysisStart (wav.getFullPathName(), 120.0, 16.0);
    for (int i = 0; i < 2000 && layer.isAnalysing(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    const auto snapshot = layer.analysisSnapshot();
    ASSERT_NE (snapshot, nullptr);

    std::mutex mutex;
    std::condition_variable delivered;
    extract::ExtractJob::Result result;
    extract::ExtractJob job (extract::ExtractJob::deliverDirectly); // after what its worker writes to
    extract::ExtractJob::Request request;
    request.source = snapshot->source;
    request.sampleCount = snapshot->source->sampleCount;
    request.layerId = 1;
    request.layerStamp = snapshot->generation;
    request.minHz = 150.0; // a flute: one 2048-sample window keeps the test fast under the sanitizers
    request.minNoteMs = 80.0; // the flute's breathy attack has a second onset 70 ms into the note
    job.submit (request, [&] (extract::ExtractJob::Result r) {
        std::lock_guard<std::mutex> lock (mutex);
        result = std::move (r);
        delivered.notify_all();
    });
    std::unique_lock<std::mutex> lock (mutex);
    ASSERT_TRUE (delivered.wait_for (lock, std::chrono::seconds (60), [&] { return result != nullptr; }));
    ASSERT_EQ (result->status, extract::statusOk) << result->message;
    EXPECT_EQ (result->layerStamp, snapshot->generation);

    const auto& notes = result->notes;
    ASSERT_EQ (notes.size(), 3u);
    const int pitches[] = { 72, 76, 79 };
    const double starts[] = { 0.2, 0.8, 1.7 };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (notes[i].noteNumber, pitches[i]);
        // Beats from the layer's anchor (16) at 120 BPM; the flute's soft attack is found within 100 ms.
        EXPECT_NEAR (notes[i].startBeat, 16.0 + starts[i] * 2.0, 0.2);
    }
    const auto span = [] (const extract::ExtractedNote& n, double from) {
        double low = 1e9, high = -1e9;
        for (const auto& b : n.bends)
            if (b.position >= from)
            {
                low = std::min (low, b.cents);
                high = std::max (high, b.cents);
            }
        return std::make_pair (low, high);
    };
    // The flute's breathy attack swells twice: the note starts at the first swell, not at a
    // second note 70 ms in, and only its first few hundredths scoop into the pitch.
    EXPECT_NEAR (notes[0].startBeat, 16.0 + starts[0] * 2.0, 0.06);
    for (const auto& b : notes[0].bends)
    {
        if (b.position >= 0.05)
        {
            EXPECT_LT (std::abs (b.cents), 25.0) << "the first note is flat";
        }
    }
    const auto [vibratoLow, vibratoHigh] = span (notes[1], 0.2);
    EXPECT_NEAR (vibratoHigh - vibratoLow, 80.0, 25.0) << "the vibrato swings +-40 cents inside one note";
    EXPECT_LT (std::abs (notes[2].bends.front().cents), 20.0);
    EXPECT_NEAR (span (notes[2], 0.7).second, 200.0, 25.0) << "the last note bends up a whole tone";
}
