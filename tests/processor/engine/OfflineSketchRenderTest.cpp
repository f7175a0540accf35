// A sketch rendered offline through the built-in synthesiser: each note's MPE expression is heard
// on that note alone.
#include "EngineTestSupport.h"

#include "../../instruments/synth/SynthTestSupport.h"

#include "instruments/BuiltInSynth.h"
#include "instruments/synth/ModRoute.h"
#include "model/NoteSequence.h"
#include "processor/engine/OfflineSketchRender.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::processor::OfflineSketchRender;

namespace
{
constexpr double rate = 48000.0;
constexpr int fftSize = 32768;

model::AutomationPoint level (double time, double value)
{
    model::AutomationPoint p;
    p.time = time;
    p.value = value;
    return p;
}

/** Two notes held together: the first carries the expression, the second none. */
void twoNotes (model::NoteSequence& sequence, const std::function<void (model::NoteData&)>& express)
{
    auto a = test::makeNote (1, 60, 0.0, 4.0);
    auto b = test::makeNote (2, 67, 0.0, 4.0);
    express (a);
    sequence.addNote (a);
    sequence.addNote (b);
}

std::vector<double> spectrumOf (const juce::AudioBuffer<float>& audio, test::Window window)
{
    return test::spectrum (audio.getReadPointer (0) + 24000, fftSize, window);
}

BuiltInSynth& sineSynth (BuiltInSynth& synth)
{
    test::plainSynth (synth, rate);
    synth.setLevelDb (-20.0);
    return synth;
}
} // namespace

TEST (OfflineSketchRender, APitchCurveBendsOnlyItsOwnNote)
{
    model::NoteSequence sequence;
    twoNotes (sequence, [] (model::NoteData& n) { n.pitchPoints = { test::pitchPoint (0.0, 2.0), test::pitchPoint (1.0, 2.0) }; });
    BuiltInSynth synth;
    const auto audio = OfflineSketchRender::renderThroughSynth (sineSynth (synth), sequence, 0.0, 4.0, {});
    ASSERT_GT (audio.getNumSamples(), 24000 + fftSize);
    const auto mags = spectrumOf (audio, test::Window::blackmanHarris);
    EXPECT_NEAR (test::peakFrequency (mags, 275.0, 340.0, rate, fftSize), test::midiHz (62.0), 0.3);
    EXPECT_NEAR (test::peakFrequency (mags, 360.0, 420.0, rate, fftSize), test::midiHz (67.0), 0.3);
    EXPECT_LT (test::decibels (test::levelAt (mags, test::midiHz (60.0), rate, fftSize)
                               / test::levelAt (mags, test::midiHz (67.0), rate, fftSize)),
               -60.0);
}

TEST (OfflineSketchRender, PressureAndSlideReachOnlyTheirOwnNote)
{
    struct Case
    {
        const char* name;
        int source;
        std::function<void (model::NoteData&, double)> set;
    };
    const Case cases[] = {
        { "pressure", instruments::ModSource::pressure,
          [] (model::NoteData& n, double v) { n.pressurePoints = { level (0.0, v), level (1.0, v) }; n.pressureEdited = true; } },
        { "slide", instruments::ModSource::slide,
          [] (model::NoteData& n, double v) { n.slidePoints = { level (0.0, v), level (1.0, v) }; n.slideEdited = true; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The expression routed to the level at depth 0.5: the note's level doubles at full
        // expression; the other note, at 0.2, rises by 2^(0.2), so their ratio is 2^0.8.
        model::NoteSequence sequence;
        auto a = test::makeNote (1, 60, 0.0, 4.0);
        auto b = test::makeNote (2, 67, 0.0, 4.0);
        c.set (a, 1.0);
        c.set (b, 0.2);
        sequence.addNote (a);
        sequence.addNote (b);
        BuiltInSynth synth;
        sineSynth (synth).setModRoute (c.source, instruments::ModTarget::level, 0.5, false);
        const auto audio = OfflineSketchRender::renderThroughSynth (synth, sequence, 0.0, 4.0, {});
        const auto mags = spectrumOf (audio, test::Window::flatTop);
        const double ratio = test::levelAt (mags, test::midiHz (60.0), rate, fftSize) / test::levelAt (mags, test::midiHz (67.0), rate, fftSize);
        const double sent = std::trunc (0.2 * 127.0) / 127.0; // the controller value the engine sends
        EXPECT_NEAR (ratio, std::pow (2.0, 1.0 - sent), 0.02);
    }
}

TEST (OfflineSketchRender, NotesEndWithTheirReleaseAndTheMidiIsTimedByTheTempo)
{
    model::NoteSequence sequence;
    sequence.addNote (test::makeNote (1, 69, 1.0, 1.0));
    OfflineSketchRender::Settings settings;
    settings.bpm = 60.0;
    const auto midi = OfflineSketchRender::midiFor (sequence, 0.0, 4.0, settings);
    int noteOn = -1, noteOff = -1;
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        if (m.isNoteOn())
            noteOn = meta.samplePosition;
        else if (m.isNoteOff() && noteOff < 0)
            noteOff = meta.samplePosition;
    }
    EXPECT_NEAR (noteOn, 48000, 2);  // beat 1 at 60 BPM: one second in
    // The engine ends notes at the start of a block: at beat 2 or the first block start after it.
    EXPECT_GE (noteOff, 96000);
    EXPECT_LT (noteOff, 96000 + settings.blockSize);

    BuiltInSynth synth;
    sineSynth (synth).setRelease (0.1);
    const auto audio = OfflineSketchRender::renderThroughSynth (synth, sequence, 0.0, 4.0, settings);
    EXPECT_EQ (audio.getMagnitude (0, 0, 47000), 0.0f);
    EXPECT_GT (audio.getRMSLevel (0, 60000, 20000), 0.01f);
    EXPECT_EQ (audio.getMagnitude (0, noteOff + 4800 + 10, 10000), 0.0f); // silent after the 100 ms release
}
