/*
 * Drives the classic engine from a press of Extract to the sketch, over a synthesized tone whose
 * pitch is known. The fixture writes the tone, analyses it and picks the engine while it is
 * constructed, and keeps in ready whether the picture arrived, so a test asserts ready before it
 * presses anything. A run ends through the message loop: after a click the tests pump messages
 * until the runner's pending flag falls, and only then look at notes, selection, banner and undo
 * depth.
 */
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/ScanClassicExtraction.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace glimmerkey;

namespace
{
/** A roll over one scanned second of A4 (with its octave), the EXTRACT tab on CLASSIC. */
struct ClassicRoll : test::ScanRoll
{
    ClassicRoll()
    {
        const auto file = folder / "a4.wav";
        writeA4 (file);
        auto* layer = layers.addLayer (file.getFullPathName(), "A4", 0, false, false);
        layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        ready = waitForPicture (*layer->analyzer);
        // Set before layout() is asked for the engine's rectangle, since the click below needs the
        // EXTRACT tab's layout.
        bench.roll().context().services.preferences->scanPanelTab = 4;
        click (layout().extract.engine[1]);
    }
    static void writeA4 (const juce::File& file)
    {
        const double rate = 22050.0;
        const int n = (int) rate;
        juce::AudioBuffer<float> buffer (1, n);
        for (int i = 0; i < n; ++i)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * 440.0 * i / rate;
            // The two partials sum to at most 0.6, so the 16-bit samples cannot clip.
            buffer.setSample (0, i, (float) (0.4 * std::sin (phase) + 0.2 * std::sin (2.0 * phase)));
        }
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, 1, 16, {}, 0));
        // The writer owns the stream from here on; without this release both pointers would delete
        // it. The writer's destruction at the end of the function completes the file.
        out.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, n);
    }
    const pianoroll::RollContext& context() { return bench.roll().context(); }
    pianoroll::ScanPanelLayout layout() { return pianoroll::scanPanel::layoutOf (context()); }
    pianoroll::ClassicExtractionRunner& runner() { return pianoroll::scanExtraction::sessionOf (context()).classic; }
    bool waitForNotes()
    {
        // Means something only after a click that set pending: with no run under way the condition
        // holds at once.
        return test::runMessagesUntil ([this] { return ! runner().pending; }, 8000);
    }
    bool ready = false;
};
} // namespace

TEST (ScanClassicExtraction, ExtractPutsTheTracedNotesInAtTheTonesPitchAsOneSelectedUndoStep)
{
    ClassicRoll t;
    ASSERT_TRUE (t.ready);
    ASSERT_EQ (pianoroll::scanExtraction::sessionOf (t.context()).engine, 1);
    auto l = t.layout();
    ASSERT_FALSE (l.extract.buttons[0].isEmpty()) << "Extract (classic) takes presses";
    EXPECT_TRUE (l.extract.buttons[1].isEmpty() && l.extract.buttons[2].isEmpty()) << "Accept and Discard stay disabled";

    t.click (l.extract.buttons[0]);
    EXPECT_TRUE (t.runner().pending);
    t.bench.render(); // the panel draws the running state
    ASSERT_TRUE (t.waitForNotes());

    const auto notes = t.bench.sequence().copyNotes();
    // Without this an empty result would pass the pitch loop below unnoticed.
    ASSERT_FALSE (notes.empty());
    for (const auto& n : notes)
        EXPECT_EQ (n.noteNumber, 69) << "at beat " << n.startBeat;
    EXPECT_FALSE (pianoroll::scanExtraction::sessionOf (t.bench.roll().context()).shown.previewShown) << "no preview: straight into the sketch";
    EXPECT_EQ (t.bench.undoDepth(), 1);
    EXPECT_EQ (t.bench.state().selection.notes.size(), notes.size());
    const auto& banner = t.bench.state().panels.warning;
    EXPECT_EQ (banner.title, juce::String ((int) notes.size()) + " notes extracted");
    EXPECT_EQ (banner.detail, "Cleaned like a voice take - undo to revert");

    t.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (t.bench.sequence().noteCount(), 0);
}

TEST (ScanClassicExtraction, NoLayerStartsNothingAndASecondClickStopsTheRun)
{
    {
        test::ScanRoll bare;
        const auto& context = bare.bench.roll().context();
        pianoroll::scanClassic::startClassicExtraction (context);
        const auto& runner = pianoroll::scanExtraction::sessionOf (context).classic;
        EXPECT_FALSE (runner.pending);
        EXPECT_EQ (runner.job, nullptr) << "no tracer is made without a layer to trace";
    }

    ClassicRoll t;
    ASSERT_TRUE (t.ready);
    const auto button = t.layout().extract.buttons[0];
    t.click (button);
    // No messages are pumped between the clicks, so this one meets a run still pending and asks it
    // to stop instead of starting another.
    t.click (button);
    EXPECT_TRUE (t.runner().stopAsked);
    // Stopping is a request, so pending still has to fall before the sketch can be checked.
    ASSERT_TRUE (t.waitForNotes());
    EXPECT_EQ (t.bench.sequence().noteCount(), 0);
    EXPECT_EQ (t.bench.undoDepth(), 0);
    EXPECT_FALSE (t.bench.state().panels.warning.visible);

    // An empty list (a stopped or silent run) adds nothing either.
    pianoroll::scanClassic::onClassicExtractDone (t.context(), {});
    EXPECT_EQ (t.bench.undoDepth(), 0);
}
