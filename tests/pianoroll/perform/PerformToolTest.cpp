// The Perform tool's press, its options panel and its overlay, through the roll's bench.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/perform/PerformPanel.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "support/ReviewPicture.h"
#include "uikit/UiFonts.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace performtool
{
// Keeps the settings these tests change from leaking: the initialisers copy three values out of
// the process-wide preferences when an instance is built, and the destructor writes them back,
// also when a failed ASSERT leaves the test early.
struct PerformPrefs
{
    // Must stay the first member: the initialisers below read through it, and members are
    // initialised in the order they are declared.
    glimmerkey::prefs::Preferences& p = glimmerkey::prefs::Preferences::instance();
    int mode = p.recordSimplifyMode;
    float strength = p.recordSimplifyStrength;
    bool capture = p.recordCaptureLFOs;
    ~PerformPrefs()
    {
        p.recordSimplifyMode = mode;
        p.recordSimplifyStrength = strength;
        p.recordCaptureLFOs = capture;
        p.save(); // the settings file ends as it began: the controls under test save it
    }
};

// What the tests here run on: a bench with the Perform tool already chosen. `prefs` stands before
// `bench`, so the settings are copied before the roll exists and put back after it is gone.
struct PerformRoll
{
    PerformPrefs prefs;
    RollBench bench;

    // `withProcessor` is passed as true by the tests that read posted MIDI; the others look only
    // at state, notes and pixels.
    explicit PerformRoll (bool withProcessor = false) : bench ({ 1000, 600, 1.0f, withProcessor })
    {
        bench.state().tool.tool = pr::toolPerform;
        bench.showAround (0.5, 62.0);
    }
    // A reference into the live state, so a test can also write to the take, as the lane value and
    // the hand-made samples below do.
    pr::PerformTake& take() { return bench.state().gesture.perform; }
    // Laid out afresh on each call. A layout kept in a local still has the boxes of the moment it
    // was taken, so ask again after a press that opens or closes the panel.
    pr::PerformOverlayLayout layout() { return pr::performpanel::layOut (bench.roll().context()); }
    void click (juce::Point<float> p) { bench.pressAt (p.roundToInt()); bench.release(); }
};

// Keeps the order of posting, which lets the tests read the latest message with back() and the one
// before it by index. JUCE counts channels from 1, so 16 is the last one.
std::vector<juce::MidiMessage> channel16 (const std::vector<juce::MidiMessage>& all)
{
    std::vector<juce::MidiMessage> out;
    for (const auto& m : all)
        if (m.getChannel() == 16)
            out.push_back (m);
    return out;
}

TEST (PerformPress, WhileStoppedAPressArmsTheTakeAndSoundsThePitchUntilTheRelease)
{
    PerformRoll roll (true);
    // The result is dropped on purpose: this empties what was posted before the press, so the
    // messages read below come from the press itself.
    roll.bench.postedMidi();
    // A point on the keyboard strip, a third of the way across it and level with pitch 64. Its
    // colour before the press is the reference for both the lit and the released key.
    const juce::Point<int> key64 (roll.bench.geometry().keyboardWidth() / 3, roll.bench.pointAt (4.0, 64.0).y);
    const auto quiet = roll.bench.render().getPixelAt (key64.x, key64.y);
    roll.bench.pressOnGrid (4.0, 64.0);
    EXPECT_NE (roll.bench.render().getPixelAt (key64.x, key64.y), quiet) << "the sounding pitch's key lights";
    EXPECT_TRUE (roll.take().startRequested);
    EXPECT_FALSE (roll.take().recording);
    EXPECT_TRUE (roll.take().samples.empty());
    const auto on = channel16 (roll.bench.postedMidi());
    // Stops the test here if nothing was posted, since back() on an empty vector is undefined.
    ASSERT_FALSE (on.empty());
    EXPECT_TRUE (on.back().isNoteOn());
    EXPECT_EQ (on.back().getNoteNumber(), 64);
    EXPECT_EQ (on.back().getVelocity(), 100);
    roll.bench.release();
    EXPECT_FALSE (roll.take().startRequested);
    const auto off = channel16 (roll.bench.postedMidi());
    ASSERT_FALSE (off.empty());
    EXPECT_TRUE (off.back().isNoteOff());
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    EXPECT_EQ (roll.bench.render().getPixelAt (key64.x, key64.y), quiet);
}

TEST (PerformPress, WhilePlayingATakeRecordsAtThePlayheadAndBecomesOneNoteAsOneUndoStep)
{
    PerformRoll roll;
    auto& transport = roll.bench.state().transport;
    // The transport is driven by hand: the playhead stands wherever the test last stored it, so
    // beats can be compared exactly.
    transport.playing.store (true);
    transport.playheadBeat.store (2.0);
    roll.bench.pressOnGrid (2.0, 62.0);
    ASSERT_TRUE (roll.take().recording);
    ASSERT_EQ (roll.take().samples.size(), 1u);
    EXPECT_DOUBLE_EQ (roll.take().samples[0].beat, 2.0);
    // The press lands on a whole pixel, so the pitch is only near 62; the beat is exact because it
    // comes from the playhead and not from the pointer.
    EXPECT_NEAR (roll.take().samples[0].pitch, 62.0, 0.5);
    for (int i = 1; i <= 8; ++i)
    {
        transport.playheadBeat.store (2.0 + 0.25 * i);
        // The pointer's beat stays at 2.0 while its pitch climbs to 64.0 at i = 8. Time passes
        // only through the playhead, which ends at 2.0 + 0.25 * 8 = 4.0, hence the note length of
        // 2.0 below.
        roll.bench.dragTo (2.0, 62.0 + 0.25 * i, juce::ModifierKeys::leftButtonModifier, 1);
        roll.bench.tick();
    }
    EXPECT_GT (roll.take().samples.size(), 4u) << "the timer samples the pointer as the playhead runs";
    // Released while the transport still plays, so that the take ends at the playhead; stopping
    // comes after.
    roll.bench.release();
    transport.playing.store (false);
    const auto notes = roll.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_NEAR (notes[0].startBeat, 2.0, 1e-9);
    EXPECT_NEAR (notes[0].lengthBeats, 2.0, 1e-9);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (PerformPress, ASteadyVibratoBecomesAnLfoWhenCaptureIsOn)
{
    for (const bool capture : { true, false })
    {
        SCOPED_TRACE (capture ? "capture on" : "capture off");
        // Built anew in each pass, so the second starts with an empty sequence, no undo steps and
        // the settings restored.
        PerformRoll roll;
        roll.prefs.p.recordCaptureLFOs = capture;
        auto& transport = roll.bench.state().transport;
        transport.playing.store (true);
        transport.playheadBeat.store (1.0);
        roll.bench.pressOnGrid (1.0, 62.0);
        // Six even cycles of a semitone either way over three beats, eight samples a cycle.
        for (int i = 1; i <= 48; ++i)
        {
            transport.playheadBeat.store (1.0 + 3.0 * i / 48.0);
            // Eight samples make one turn of the sine: i = 2 gives 63, i = 4 is back at 62, i = 6
            // gives 61. At 1/16 beat a sample, a cycle lasts half a beat and the last one ends at
            // beat 4.0.
            roll.bench.dragTo (1.0, 62.0 + std::sin (juce::MathConstants<double>::twoPi * i / 8.0), juce::ModifierKeys::leftButtonModifier, 1);
            roll.bench.tick();
        }
        roll.bench.release();
        transport.playing.store (false);
        const auto notes = roll.bench.sequence().copyNotes();
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].pitchLfos.empty(), ! capture);
        EXPECT_EQ (roll.bench.undoDepth(), 1) << "the take and its LFO are one step";
    }
}

TEST (PerformPress, EscapeDropsTheTakeBeingRecorded)
{
    PerformRoll roll (true);
    auto& transport = roll.bench.state().transport;
    transport.playing.store (true);
    transport.playheadBeat.store (2.0);
    roll.bench.pressOnGrid (2.0, 62.0);
    transport.playheadBeat.store (3.0);
    roll.bench.tick();
    // Throws away the note-on and whatever else the take has sent, so a note-off found below was
    // sent by Escape.
    roll.bench.postedMidi();
    EXPECT_TRUE (roll.bench.typeKey ("Escape"));
    EXPECT_FALSE (roll.take().recording);
    // Looks for a note-off anywhere among the messages, because their order after Escape is not
    // what this test pins down.
    bool silenced = false;
    for (const auto& m : channel16 (roll.bench.postedMidi()))
        silenced = silenced || m.isNoteOff();
    EXPECT_TRUE (silenced);
    // The playhead moves on before the release, so a take that had survived Escape would have a
    // length and show up as a note.
    transport.playheadBeat.store (4.0);
    roll.bench.release();
    transport.playing.store (false);
    EXPECT_TRUE (roll.bench.sequence().copyNotes().empty());
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (PerformPress, ScaleLockSnapsTheFirstSampleUnlessCtrlIsHeld)
{
    for (const bool ctrl : { false, true })
    {
        SCOPED_TRACE (ctrl ? "Ctrl" : "plain");
        PerformRoll roll;
        roll.bench.state().scale.highlight = true;
        roll.bench.state().scale.lock = true;
        roll.bench.state().scale.root = 0;
        roll.bench.state().transport.playing.store (true);
        const auto g = roll.bench.geometry();
        // A quarter row above the centre of C#4's row: C# is outside C major.
        const float y = g.noteRowToY (61) + g.rowHeight() * 0.25f;
        // The flags are joined as integers, with 0 for the plain pass, so both passes hold the
        // left button and differ only in Ctrl.
        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | (ctrl ? juce::ModifierKeys::ctrlModifier : 0));
        roll.bench.pressAt ({ (int) g.beatToX (4.0), (int) std::lround (y) }, mods);
        ASSERT_EQ (roll.take().samples.size(), 1u);
        const double pitch = roll.take().samples[0].pitch;
        // The press is at about 61.25, a quarter away from a whole pitch, and 0.1 leaves room for
        // rounding to a pixel. With the lock at work either neighbour in the scale, 60 or 62, is
        // accepted.
        if (ctrl)
            EXPECT_GT (std::abs (pitch - std::round (pitch)), 0.1) << pitch;
        else
            EXPECT_TRUE (pitch == 60.0 || pitch == 62.0) << pitch;
        roll.bench.state().transport.playing.store (false);
        roll.bench.release();
    }
}

TEST (PerformPress, TheReleaseCentresTheWheelOfABentTakeBeforeTheNoteOff)
{
    PerformRoll roll (true);
    auto& transport = roll.bench.state().transport;
    transport.playing.store (true);
    transport.playheadBeat.store (2.0);
    roll.bench.pressOnGrid (2.0, 62.0);
    ASSERT_TRUE (roll.take().recording);
    transport.playheadBeat.store (2.5);
    // One and a half semitones above the pressed pitch, so the wheel has to go above its centre,
    // which is 8192 in a 14-bit range of 0 to 16383.
    roll.bench.dragTo (2.0, 63.5, juce::ModifierKeys::leftButtonModifier, 1);
    roll.bench.tick();
    bool bent = false;
    for (const auto& m : channel16 (roll.bench.postedMidi()))
        bent = bent || (m.isPitchWheel() && m.getPitchWheelValue() > 8192);
    ASSERT_TRUE (bent) << "the take follows the pointer by pitch bend";
    transport.playheadBeat.store (3.0);
    roll.bench.release();
    transport.playing.store (false);
    const auto end = channel16 (roll.bench.postedMidi());
    // Needed before the indexing below: size() is unsigned, so size() - 2 on a shorter list would
    // wrap to a huge index.
    ASSERT_GE (end.size(), 2u);
    // Checks the order as well as the presence: the wheel is centred second to last and the
    // note-off comes last.
    EXPECT_TRUE (end[end.size() - 2].isPitchWheel());
    EXPECT_EQ (end[end.size() - 2].getPitchWheelValue(), 8192);
    EXPECT_TRUE (end.back().isNoteOff());
}

TEST (PerformPress, ALoopWrapFinishesThePassWithoutExpressionAndSnapsTheNewTakesStart)
{
    PerformRoll roll;
    auto& state = roll.bench.state();
    state.time.loopMarkersGhosted = false;
    state.time.loopEnd = 8.0;
    state.time.loopEndManual = true;
    state.scale.highlight = true;
    state.scale.lock = true;
    state.scale.root = 0;
    auto& transport = state.transport;
    transport.playing.store (true);
    transport.playheadBeat.store (5.0);
    EXPECT_TRUE (roll.bench.typeKey ("w")) << "W picks the pressure lane";
    ASSERT_EQ (roll.take().lane, 1);
    // Set before the press, so both the pass that wraps and the one that follows have a lane value
    // that could be written into their notes.
    roll.take().laneValue = 0.6;
    roll.bench.pressOnGrid (5.0, 62.0);
    ASSERT_TRUE (roll.take().recording);
    for (int i = 1; i <= 4; ++i)
    {
        transport.playheadBeat.store (5.0 + 0.5 * i);
        roll.bench.tick();
    }
    // The playhead jumps back to the loop start with the pointer a quarter row above C#4's centre.
    const auto g = roll.bench.geometry();
    const float y = g.noteRowToY (61) + g.rowHeight() * 0.25f;
    roll.bench.dragToPoint ({ (int) g.beatToX (5.0), (int) std::lround (y) });
    // Earlier than the 7.0 seen by the last tick, and this step back is what the next tick meets
    // as a wrap. The finished note still reaches the loop end: 8.0 - 5.0 = 3.0 beats, not the 2.0
    // up to the last tick.
    transport.playheadBeat.store (1.0);
    roll.bench.tick();

    const auto notes = roll.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u) << "the pass up to the loop end became a note";
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 5.0);
    EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 3.0);
    for (const auto& point : notes[0].pressurePoints)
        EXPECT_NE (point.value, 0.6) << "the wrapped pass keeps its pitch alone";
    EXPECT_TRUE (state.selection.notes.empty()) << "the wrap leaves the selection alone";
    ASSERT_EQ (roll.take().samples.size(), 1u);
    const double first = roll.take().samples[0].pitch;
    EXPECT_TRUE (first == 60.0 || first == 62.0) << first;

    // Gives the second take a beat of length, from the wrap at 1.0, before the release ends it.
    transport.playheadBeat.store (2.0);
    roll.bench.release();
    transport.playing.store (false);
    const auto after = roll.bench.sequence().copyNotes();
    ASSERT_EQ (after.size(), 2u);
    // Chosen by its start, since the first note begins at 5.0 and the second near 1.0; the order
    // of the copied notes does not matter.
    const auto& released = after[0].startBeat < 2.0 ? after[0] : after[1];
    ASSERT_FALSE (released.pressurePoints.empty());
    EXPECT_DOUBLE_EQ (released.pressurePoints.back().value, 0.6) << "a take ended by the release keeps its lane";
}

TEST (PerformOptions, TheButtonOpensThePanelWhoseControlsSetTheReduction)
{
    PerformRoll roll;
    ASSERT_FALSE (roll.layout().optionsButton.isEmpty());
    EXPECT_TRUE (roll.layout().panel.isEmpty());
    roll.click (roll.layout().optionsButton.getCentre());
    auto l = roll.layout();
    ASSERT_FALSE (l.panel.isEmpty());

    roll.click (l.modes[1].getCentre());
    EXPECT_EQ (roll.prefs.p.recordSimplifyMode, 1);
    const bool capture = roll.prefs.p.recordCaptureLFOs;
    roll.click (l.captureRow.getCentre());
    EXPECT_EQ (roll.prefs.p.recordCaptureLFOs, ! capture);
    // Two pixels left of the slider still counts as a press on it, and the value is held at 0
    // instead of going below.
    roll.click ({ l.detailSlider.getX() - 2.0f, l.detailSlider.getCentreY() });
    EXPECT_FLOAT_EQ (roll.prefs.p.recordSimplifyStrength, 0.0f);
    // Starts at the middle and leaves the slider by 40 pixels: the drag keeps hold of it outside
    // its box, and the value stops at 1.
    roll.bench.pressAt ({ (int) l.detailSlider.getCentreX(), (int) l.detailSlider.getCentreY() });
    roll.bench.dragToPoint ({ (int) l.detailSlider.getRight() + 40, (int) l.detailSlider.getCentreY() });
    roll.bench.release();
    EXPECT_FLOAT_EQ (roll.prefs.p.recordSimplifyStrength, 1.0f) << "dragged past the end";

    // The title changes nothing; a press outside closes the panel and still arms the take.
    roll.click (l.title.getCentre());
    EXPECT_FALSE (roll.layout().panel.isEmpty());
    // The transport is stopped in this test, so the press arms a take instead of recording one.
    roll.bench.pressOnGrid (3.0, 58.0);
    EXPECT_TRUE (roll.layout().panel.isEmpty());
    EXPECT_TRUE (roll.take().startRequested);
    roll.bench.release();
}

TEST (PerformOverlay, TheBannerThePanelAndTheTakeAreDrawn)
{
    PerformRoll roll;
    roll.prefs.p.recordSimplifyMode = 0; // the first mode chosen, whatever the settings file held
    roll.bench.render();
    // The report tells what the last paint drew, which is why a render comes before it is read.
    ASSERT_TRUE (roll.bench.paintReport().contains ("drawPerformOverlay"));
    EXPECT_EQ (roll.layout().bannerText, "Press Space, then click+drag to paint pitch live");
    const auto idle = roll.bench.render();
    const auto banner = roll.layout().banner;
    EXPECT_FLOAT_EQ (banner.getWidth(), (float) glimmerkey::uikit::uiFont (11.0f).getStringWidth (roll.layout().bannerText) + 20.0f);
    const auto dotAt = banner.getTopLeft().translated (10.0f, 11.0f).roundToInt();
    EXPECT_LT (idle.getPixelAt (dotAt.x, dotAt.y).getRed(), 120) << "no dot before the take records";
    roll.click (roll.layout().optionsButton.getCentre());
    const auto l = roll.layout();
    const auto image = roll.bench.render();
    EXPECT_TRUE (roll.bench.paintReport().boundsOf ("drawPerformOverlay").contains (l.panel.toNearestInt()));
    // Both modes are sampled at the same offset from their centres, so the brightness compared is
    // that of matching spots.
    const auto chosen = image.getPixelAt ((int) l.modes[0].getCentreX() - 30, (int) l.modes[0].getCentreY());
    const auto other = image.getPixelAt ((int) l.modes[1].getCentreX() - 30, (int) l.modes[1].getCentreY());
    EXPECT_GT (chosen.getBrightness(), other.getBrightness()) << "the chosen mode is lit";

    roll.bench.state().transport.playing.store (true);
    // The take is made up by hand, with no press behind it, so it is also cleared by hand further
    // down before the tool changes.
    roll.take().recording = true;
    // Two samples at pitch 60 give a level path from beat 1.0 to 3.0, and the pixel tested later
    // sits halfway along it, at beat 2.0.
    roll.take().samples = { { 1.0, 60.0, 0.0 }, { 3.0, 60.0, 0.0 } };
    EXPECT_EQ (roll.layout().bannerText, "REC - Painting pitch at playhead");
    roll.bench.state().transport.playheadBeat.store (3.0);
    const auto rec = roll.bench.render();
    glimmerkey::test::writeReviewPicture (rec, "perform-banner-recording.png");
    const auto recBanner = roll.layout().banner;
    EXPECT_GE (recBanner.getWidth() - 22.0f, (float) glimmerkey::uikit::uiFont (11.0f).getStringWidth (roll.layout().bannerText))
        << "the text has room beside the dot";
    const auto dot = rec.getPixelAt ((int) recBanner.getX() + 10, (int) recBanner.getY() + 11);
    EXPECT_GT (dot.getRed(), 200);
    EXPECT_LT (dot.getGreen(), 120) << "the red dot of a recording take";
    const auto p = roll.bench.pointAt (2.0, 60.0);
    // Only x comes from the point; y is the top of row 60 plus half a row, the row's middle, where
    // a steady pitch of 60 is drawn.
    const auto onPath = rec.getPixelAt (p.x, (int) (roll.bench.geometry().noteRowToY (60) + roll.bench.geometry().rowHeight() / 2));
    EXPECT_GT (onPath.getRed(), onPath.getBlue() + 40) << "the take is drawn in red";
    roll.take().recording = false;
    roll.take().samples.clear();
    roll.bench.state().transport.playing.store (false);

    roll.bench.state().tool.tool = pr::toolPencil;
    roll.bench.render();
    EXPECT_FALSE (roll.bench.paintReport().contains ("drawPerformOverlay"));
}
} // namespace performtool
