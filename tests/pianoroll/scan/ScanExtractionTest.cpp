/*
 * Checks the previewing engine at two levels: previewNote is called directly with hand-made notes
 * to pin its limits and bend modes, then the Analyze, Accept and Discard buttons are clicked on a
 * roll over a synthesized melody. The preview is held in the session's state, apart from the
 * sketch, until Accept inserts it. Results arrive through the message loop, so the tests pump
 * messages until running falls before they read the preview.
 */
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
namespace extraction = glimmerkey::pianoroll::scanExtraction;

namespace
{
/** Three notes (A4, C5, E5) of 0.4 s with harmonics and 0.1 s gaps, as a mono WAV at 22.05 kHz. */
juce::File writeMelody (const juce::File& file)
{
    const double rate = 22050.0;
    std::vector<float> samples;
    for (const int pitch : { 69, 72, 76 })
    {
        // Equal temperament from A4: 72 gives 440 * 2^(3/12), about 523.25 Hz, and 76 about 659.26
        // Hz.
        const double hz = 440.0 * std::pow (2.0, (pitch - 69) / 12.0);
        // 8820 samples for each note and 110 for each fade.
        const int n = (int) (0.4 * rate), fade = (int) (0.005 * rate);
        for (int i = 0; i < n; ++i)
        {
            // A linear ramp at both ends: 0 at i = 0, 0.5 at i = 55, 1 from i = 110 to n - 110,
            // then down to 1/110 at the last sample. A hard edge would click and spread energy
            // over frequencies the note does not have.
            const double t = i / rate, gain = juce::jmin (1.0, juce::jmin ((double) i, (double) (n - i)) / fade);
            samples.push_back ((float) (0.4 * gain * (std::sin (2 * juce::MathConstants<double>::pi * hz * t)
                                                      + 0.5 * std::sin (4 * juce::MathConstants<double>::pi * hz * t))));
        }
        // 2205 zero samples follow each note, the last one too, so the file holds 3 * 11025 =
        // 33075 samples, or 1.5 s.
        samples.insert (samples.end(), (size_t) (0.1 * rate), 0.0f);
    }
    juce::WavAudioFormat wav;
    // JUCE's file output stream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, 1, 16, {}, 0));
    // The writer has taken over the stream and deletes it; keeping it in out as well would delete
    // it twice.
    out.release();
    const float* channels[] = { samples.data() };
    writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    return file;
}

struct ExtractRoll : test::ScanRoll
{
    ExtractRoll()
    {
        const auto file = writeMelody (folder / "melody.wav");
        auto* layer = layers.addLayer (file.getFullPathName(), "Melody", 0, false, false);
        layer->analyzer->spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
        ready = waitForPicture (*layer->analyzer);
        bench.roll().context().services.preferences->scanPanelTab = 4;
    }
    const pianoroll::RollContext& context() { return bench.roll().context(); }
    pianoroll::ScanExtractionState& x() { return pianoroll::scanExtraction::sessionOf (bench.roll().context()).shown; }
    bool analyzeAndWait()
    {
        // The click sets running before it returns. A refused press leaves running false, and the
        // wait then succeeds at once, so callers also check previewShown.
        click (pianoroll::scanPanel::layoutOf (context()).extract.buttons[0]);
        return test::runMessagesUntil ([this] { return ! x().running; }, 4000);
    }
    bool ready = false;
};
} // namespace

TEST (ScanExtraction, PreviewNotesAreHeldToTheSketchsRangesAndBendAsTheModeSays)
{
    juce::String warning;
    extract::ExtractedNote wild;
    wild.noteNumber = -5;
    wild.lengthBeats = 0.0;
    wild.velocity = 0;
    // The second argument is the mode (0 straight, 1 keep tuning, 2 bent), the third the bend
    // range in semitones, the fourth the note's number in the warning. Here -5 is raised to 0, the
    // zero length to 0.001 beats and velocity 0 to 1.
    auto n = extraction::previewNote (wild, 0, 48, 1, warning);
    EXPECT_EQ (n.noteNumber, 0);
    EXPECT_DOUBLE_EQ (n.lengthBeats, 0.001);
    EXPECT_EQ (n.velocity, 1);
    // A note without bends still gets a point at each end of its curves.
    ASSERT_EQ (n.pitchPoints.size(), 2u);
    ASSERT_EQ (n.pressurePoints.size(), 2u);
    EXPECT_DOUBLE_EQ (n.pressurePoints[0].value, 1.0);
    EXPECT_DOUBLE_EQ (n.slidePoints[1].value, 0.5);
    wild.noteNumber = 200;
    wild.velocity = 300;
    n = extraction::previewNote (wild, 0, 48, 1, warning);
    EXPECT_EQ (n.noteNumber, 127);
    EXPECT_EQ (n.velocity, 127);

    // BENT: the bends become points, copied out to both ends; the warning compares with the range.
    extract::ExtractedNote bent;
    // Given out of time order on purpose: the result is sorted, so the bend at 0.2 comes first and
    // its 100 cents (1.0 semitone) are copied to time 0, while the 4801 cents at 0.5 (48.01) are
    // copied to time 1. Two bends and two end points make four.
    bent.bends = { { 0.5, 4801.0, 1.0 }, { 0.2, 100.0, 1.0 } };
    n = extraction::previewNote (bent, 2, 48, 3, warning);
    ASSERT_EQ (n.pitchPoints.size(), 4u);
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].time, 0.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].pitch, 1.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].time, 0.2);
    EXPECT_DOUBLE_EQ (n.pitchPoints[3].time, 1.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[3].pitch, 48.01);
    EXPECT_EQ (warning, "note 3 bends 4801 cents, beyond the receiver's 4800 - kept as extracted; split it or raise the bend range");
    bent.bends = { { 0.0, 4800.0, 1.0 } };
    extraction::previewNote (bent, 2, 48, 1, warning);
    // The string still held the previous call's warning, so this also shows that a call without a
    // complaint clears it.
    EXPECT_TRUE (warning.isEmpty()) << "exactly the range";
    bent.bends = { { 0.0, 150.0, 1.0 } };
    extraction::previewNote (bent, 2, 0, 1, warning);
    EXPECT_TRUE (warning.contains ("receiver's 100")) << "no range counts as one semitone";
    extraction::previewNote (bent, 0, 0, 1, warning);
    EXPECT_TRUE (warning.isEmpty()) << "straight notes never warn";

    // Keep tuning: the steady offset, one bend's cents, or the middle of a bend curve.
    extract::ExtractedNote tuned;
    tuned.centsOffset = 23.0;
    EXPECT_NEAR (extraction::previewNote (tuned, 1, 48, 1, warning).microPitch, 0.23, 1e-9);
    tuned.bends = { { 0.3, -40.0, 1.0 } };
    // The offset of 23 cents is still set, so a bend takes precedence over it: -40 cents become
    // -0.4 semitones.
    EXPECT_NEAR (extraction::previewNote (tuned, 1, 48, 1, warning).microPitch, -0.4, 1e-9);
    // A curve from 0 to 100 cents has its middle at 50, hence 0.5 semitones below.
    tuned.bends = { { 0.0, 0.0, 1.0 }, { 1.0, 100.0, 1.0 } };
    n = extraction::previewNote (tuned, 1, 48, 1, warning);
    EXPECT_NEAR (n.microPitch, 0.5, 1e-9);
    EXPECT_EQ (n.pitchPoints.size(), 2u) << "straight";
    EXPECT_DOUBLE_EQ (extraction::previewNote (tuned, 0, 48, 1, warning).microPitch, 0.0);
}

TEST (ScanExtraction, AnalyzePreviewsTheNotesAndAcceptPutsThemInAsOneUndoStep)
{
    ExtractRoll t;
    ASSERT_TRUE (t.ready);
    EXPECT_EQ (t.bench.undoDepth(), 0);
    ASSERT_TRUE (t.analyzeAndWait());
    ASSERT_TRUE (t.x().previewShown) << t.x().status;
    // A copy, because the session's own list is rebuilt and then accepted further down while the
    // counts are still compared with this one.
    const auto preview = t.x().previewNotes;
    // At least three, not exactly: the tracing may split a note, so the pitches are searched for
    // below instead of compared in order.
    ASSERT_GE (preview.size(), 3u) << t.x().status;
    EXPECT_TRUE (t.x().status.contains ("notes previewed"));
    std::vector<int> pitches;
    for (const auto& n : preview)
        pitches.push_back (n.noteNumber);
    for (const int expected : { 69, 72, 76 })
        EXPECT_NE (std::find (pitches.begin(), pitches.end(), expected), pitches.end()) << expected;
    // At 120 BPM 0.15 beats are 75 ms.
    EXPECT_NEAR (preview.front().startBeat, 0.0, 0.15) << "the first note at the layer's start";
    EXPECT_EQ (t.bench.sequence().noteCount(), 0) << "nothing enters the sketch before Accept";

    t.bench.render();
    EXPECT_TRUE (t.bench.paintReport().contains ("drawExtractPreview"));
    EXPECT_TRUE (t.bench.paintReport().contains ("drawScanPanel"));

    // BENT and back rebuild the same preview without a new analysis.
    auto l = pianoroll::scanPanel::layoutOf (t.context());
    t.click (l.extract.notes[1]);
    // The button's index is not the mode: notes[1] selects mode 2, and mode 1 is not visited here.
    EXPECT_EQ (extraction::sessionOf (t.context()).notesMode, 2);
    // Checked with no messages pumped since the click, so the rebuild happens within the click
    // itself.
    EXPECT_EQ (t.x().previewNotes.size(), preview.size());
    t.click (pianoroll::scanPanel::layoutOf (t.context()).extract.notes[0]);
    EXPECT_EQ (extraction::sessionOf (t.context()).notesMode, 0);

    t.click (pianoroll::scanPanel::layoutOf (t.context()).extract.buttons[1]);
    EXPECT_EQ (t.bench.sequence().noteCount(), (int) preview.size());
    // One step however many notes went in, which is why the single Ctrl+Z below empties the
    // sketch.
    EXPECT_EQ (t.bench.undoDepth(), 1);
    EXPECT_FALSE (t.x().previewShown);
    EXPECT_EQ (t.x().status, "Inserted " + juce::String ((int) preview.size()) + " notes (Ctrl+Z undoes all of them).");
    EXPECT_EQ ((int) t.bench.state().selection.notes.size(), (int) preview.size());
    t.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (t.bench.sequence().noteCount(), 0);
}

TEST (ScanExtraction, AStalePreviewIsRefusedAndADiscardedResultIgnored)
{
    ExtractRoll t;
    ASSERT_TRUE (t.ready);
    ASSERT_TRUE (t.analyzeAndWait());
    ASSERT_TRUE (t.x().previewShown);

    // Any edit of the sketch since the analysis: Accept refuses and keeps the preview.
    t.bench.addNote (40, 8.0, 1.0);
    t.click (pianoroll::scanPanel::layoutOf (t.context()).extract.buttons[1]);
    EXPECT_EQ (t.x().status, "The sketch changed since this preview - analyze again.");
    EXPECT_TRUE (t.x().previewShown);
    // The one note is the one added by hand; nothing of the preview got in.
    EXPECT_EQ (t.bench.sequence().noteCount(), 1);

    // Discard drops it; the analysis it replaced cannot bring it back.
    t.click (pianoroll::scanPanel::layoutOf (t.context()).extract.buttons[0]);
    EXPECT_TRUE (t.x().running);
    // Pressed while the analysis is still running, so its result has yet to arrive.
    t.click (pianoroll::scanPanel::layoutOf (t.context()).extract.buttons[2]);
    EXPECT_FALSE (t.x().running);
    EXPECT_FALSE (t.x().previewShown);
    // The condition is never true, so the loop pumps for its whole limit and gives a late result
    // the chance to come in.
    test::runMessagesUntil ([] { return false; }, 60);
    EXPECT_FALSE (t.x().previewShown);
    EXPECT_TRUE (t.x().previewNotes.empty());

    // A time selection outside the audio is refused before anything is submitted.
    auto& marks = t.bench.state().marks;
    marks.selectionActive = true;
    // The melody lasts 1.5 s, 3 beats at 120 BPM, so beats 200 to 204 lie far beyond it.
    marks.selectionStart = 200.0;
    marks.selectionEnd = 204.0;
    t.click (pianoroll::scanPanel::layoutOf (t.context()).extract.buttons[0]);
    EXPECT_FALSE (t.x().running);
    EXPECT_EQ (t.x().status, "The time selection is outside the audio or shorter than 50 ms - clear it or select more.");

    // A layer that stops being the active one takes its preview with it, however it happened.
    marks.selectionActive = false;
    ASSERT_TRUE (t.analyzeAndWait());
    ASSERT_TRUE (t.x().previewShown);
    // A tick with the layer still present keeps the preview, so the loss after the next tick is
    // due to the layer's removal.
    t.bench.tick();
    EXPECT_TRUE (t.x().previewShown);
    t.layers.clear();
    t.bench.tick();
    EXPECT_FALSE (t.x().previewShown);
    EXPECT_TRUE (t.x().previewNotes.empty());
    EXPECT_TRUE (pianoroll::scanPanel::layoutOf (t.context()).panel.isEmpty());
}
