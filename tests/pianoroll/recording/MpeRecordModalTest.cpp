// The Recording modal through the roll bench: it fits and places itself, its controls write the
// preferences, the processor's recording settings and the roll's record flags, controls it does
// not draw are never hit, and it closes by its buttons, Escape or a press outside.
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/recording/RecArmPanel.h"
#include "pianoroll/recording/RecordingState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/recording/MidiRecorder.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace mrm = glimmerkey::pianoroll::mperecordmodal;

namespace mperecordmodaltest
{
// Opens the Recording modal on a bench with a processor and works it as a user would, with presses
// at the boxes its layout reports. A click is then checked where it should land: in the
// preferences, the processor's settings or recorder, the roll's own record flags, or the rendered
// pixels. Since the preferences are one shared object, the fixture puts known values there before
// opening the card and restores the old ones afterwards. The layout is built again from the
// current inputs at each request, so boxes follow a change of mode or a move of the card.
class RecordingModal : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so the bench already exists here. The values
    // are set before the card is opened, and the tests count on these starting points, such as an
    // offset of 0 and a simplify mode of 0.
    explicit RecordingModal (RollBench::Options options = { 1400, 1000, 1.0f, true }) : bench (options)
    {
        auto& p = prefs();
        // Must come before the first write below, or the test's own values would be restored at
        // the end.
        saved = p;
        p.mpeHighSampleRecording = false;
        p.recordSimplifyMode = 0;
        p.recordSimplifyStrength = 1.0f;
        p.recordSimplifyStrengthExpr = 0.75f;
        p.recordOffsetMs = 0;
        p.recordCountIn = true;
        p.recordCaptureLFOs = true;
        p.preserveFineTuning = false;
        p.recordRawAndSimplified = false;
        mrm::open (bench.roll().context());
        bench.paintReport();
    }
    // The cast limits the assignment to the plain values that were saved. The instance outlives
    // the test, so without this the changed settings would leak into later tests of the same run.
    // The destructor body runs before the bench is destroyed.
    ~RecordingModal() override { static_cast<glimmerkey::prefs::SettingsValues&> (prefs()) = saved; }

    glimmerkey::prefs::Preferences& prefs() { return glimmerkey::prefs::Preferences::instance(); }
    // Keep a copy of the result only to remember where things were; after a click that shows,
    // hides or moves controls, ask again.
    mrm::Layout layout() { return mrm::build (mrm::inputsOf (bench.roll().context())); }
    pr::RecordingState& recording() { return bench.roll().registries().folderStates.get<pr::RecordingState>(); }
    bool isOpen() { return isModalOpen (bench.state(), "recording"); }
    // An empty box means the control is not on the card. The assertion then leaves only this
    // helper: the test is marked failed but carries on without the press.
    void click (juce::Rectangle<float> box)
    {
        ASSERT_FALSE (box.isEmpty());
        clickAt (box.getCentre());
    }
    void clickAt (juce::Point<float> p)
    {
        bench.pressAt ({ juce::roundToInt (p.x), juce::roundToInt (p.y) });
        bench.release();
    }

    RollBench bench;
    glimmerkey::prefs::SettingsValues saved;
};

TEST_F (RecordingModal, ItFitsItsContentAndSitsCentred)
{
    const auto l = layout();
    EXPECT_FLOAT_EQ (l.panel.getWidth(), 736.0f);
    EXPECT_FLOAT_EQ (l.panel.getHeight(), l.contentHeight);
    EXPECT_GT (l.contentHeight, 200.0f);
    EXPECT_LT (l.contentHeight, 760.0f);
    // With the 1400-pixel roll the left edge is (1400 - 736) / 2 = 332.
    EXPECT_FLOAT_EQ (l.panel.getX(), (1400.0f - 736.0f) / 2.0f);
    EXPECT_FLOAT_EQ (l.panel.getY(), (1000.0f - l.contentHeight) / 2.0f);
    const auto& report = bench.paintReport();
    EXPECT_TRUE (report.contains ("drawMpeRecordModal"));
    // Painting stores the height it measured, and it must agree with the layout's, because presses
    // are aimed by the layout's boxes.
    EXPECT_FLOAT_EQ (recording().modal.measuredHeight, l.contentHeight);
    // The whole roll is veiled: a pixel far outside the card is dark.
    const auto image = bench.render();
    EXPECT_LT (image.getPixelAt (5, 5).getBrightness(), 0.2f);
}

TEST_F (RecordingModal, ASmallRollPutsTheCardFourPixelsFromItsEdges)
{
    RollBench small (RollBench::Options { 600, 400, 1.0f, false });
    mrm::open (small.roll().context());
    const auto l = mrm::build (mrm::inputsOf (small.roll().context()));
    // Centring a 736-pixel card in 600 pixels would give (600 - 736) / 2 = -68, off the left side,
    // so the position is held at 4 instead.
    EXPECT_FLOAT_EQ (l.panel.getX(), 4.0f);
    EXPECT_FLOAT_EQ (l.panel.getY(), 4.0f);
    // Without a processor: the stand-alone texts with no inputs.
    const auto text = mrm::statusText (mrm::inputsOf (small.roll().context()));
    EXPECT_EQ (text.first, "No MIDI inputs enabled");
    EXPECT_EQ (text.second, "Waiting for MIDI");
    EXPECT_TRUE (text.warning);
}

TEST_F (RecordingModal, TheOffsetStepsByFiveAndStopsAtTheEnds)
{
    auto& settings = bench.processor()->processorSettings();
    // From the fixture's 0, one step gives 5, in the preference and in the processor's setting
    // alike.
    click (layout().offsetPlus);
    EXPECT_EQ (prefs().recordOffsetMs, 5);
    EXPECT_EQ (settings.recordOffsetMs.load(), 5);
    // Set behind the card's back, so the processor still holds 5. The click cannot raise the value
    // past 150, yet it must still pass the 150 on, which the check of the setting proves.
    prefs().recordOffsetMs = 150;
    click (layout().offsetPlus);
    EXPECT_EQ (prefs().recordOffsetMs, 150);
    EXPECT_EQ (settings.recordOffsetMs.load(), 150);
    // The same at the lower end: the processor holds 150 until the click hands it -150.
    prefs().recordOffsetMs = -150;
    click (layout().offsetMinus);
    EXPECT_EQ (prefs().recordOffsetMs, -150);
    EXPECT_EQ (settings.recordOffsetMs.load(), -150);
    EXPECT_TRUE (isOpen());
}

/** Whether the card draws a record-expression segment lit: its accent bar under the label. */
bool drawnLit (const juce::Image& picture, juce::Rectangle<float> segment, juce::Colour accent)
{
    // Samples one pixel in the middle of the segment's width, 3.5 pixels above its bottom edge;
    // moving or thinning the bar means changing this point too.
    const auto bar = picture.getPixelAt (juce::roundToInt (segment.getCentreX()), juce::roundToInt (segment.getBottom() - 3.5f));
    // The differences of the three channels are added, so slight blending still counts as lit:
    // 0.04 off in each gives 0.12 and passes, 0.06 in each gives 0.18 and does not.
    return std::abs (bar.getFloatRed() - accent.getFloatRed()) + std::abs (bar.getFloatGreen() - accent.getFloatGreen())
               + std::abs (bar.getFloatBlue() - accent.getFloatBlue())
           < 0.15f;
}

TEST_F (RecordingModal, EachExpressionSegmentFlipsItsRecordFlagAndShowsIt)
{
    auto& recorder = bench.processor()->midiRecorder();
    const auto accent = mrm::inputsOf (bench.roll().context()).accent;
    // Segments are picked by position: 0 is pitch, 1 pressure and 3 pan. Segment 2 is never
    // clicked and shows that its neighbours' clicks leave it lit.
    const auto segment = [this] (int i) { return layout().expressionSegments[(size_t) i]; };
    auto picture = bench.render();
    EXPECT_TRUE (drawnLit (picture, segment (0), accent));
    EXPECT_FALSE (drawnLit (picture, segment (3), accent)) << "pan starts off";

    click (segment (3));
    // The roll's flag and the recorder's curve set are held separately, so each click is checked
    // in both; the roll calls the first one pitchBend and the recorder calls it pitch.
    EXPECT_TRUE (recording().flags.pan);
    EXPECT_TRUE (recorder.recordedCurves().pan);
    click (segment (1));
    EXPECT_FALSE (recording().flags.pressure);
    EXPECT_FALSE (recorder.recordedCurves().pressure);
    click (segment (0));
    EXPECT_FALSE (recording().flags.pitchBend);
    EXPECT_FALSE (recorder.recordedCurves().pitch);
    picture = bench.render();
    glimmerkey::test::writeReviewPicture (picture, "recording-modal-pitch-off.png");
    EXPECT_FALSE (drawnLit (picture, segment (0), accent)) << "pitch recording is off and must look it";
    EXPECT_FALSE (drawnLit (picture, segment (1), accent));
    EXPECT_TRUE (drawnLit (picture, segment (2), accent));
    EXPECT_TRUE (drawnLit (picture, segment (3), accent));

    // A second click must turn pitch back on in the recorder and in the drawing.
    click (segment (0));
    EXPECT_TRUE (recorder.recordedCurves().pitch);
    EXPECT_TRUE (drawnLit (bench.render(), segment (0), accent));
}

TEST_F (RecordingModal, PitchRecordingTurnedOffInTheArmPanelShowsOffHere)
{
    // The fixture opened the modal, so it is closed first to let the presses reach the arm panel.
    mrm::close (bench.roll().context());
    bench.processor()->processorSettings().recordingArmed = true;
    bench.paintReport();
    namespace rap = glimmerkey::pianoroll::recarmpanel;
    const auto pill = [this] { return rap::inputsOf (bench.roll().context()).pill; };
    const auto arm = [this] { return rap::layOut (rap::inputsOf (bench.roll().context())); };
    click (pill());
    const rap::Row* pitchRow = nullptr;
    // The rows are kept in a named copy because pitchRow points into it; a pointer into the result
    // of arm() would dangle once the loop ended.
    const auto rows = arm().rows;
    for (const auto& r : rows)
        if (r.label == "Pitch bend")
            pitchRow = &r;
    ASSERT_NE (pitchRow, nullptr);
    click (pitchRow->hit);
    // Makes sure the panel really turned pitch off, since the picture below proves nothing
    // otherwise.
    ASSERT_FALSE (bench.processor()->midiRecorder().recordedCurves().pitch);

    // A right press on the pill opens the recording settings.
    bench.pressAt (pill().getCentre().roundToInt(), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    ASSERT_TRUE (isOpen());
    const auto picture = bench.render();
    glimmerkey::test::writeReviewPicture (picture, "recording-modal-after-arm-panel.png");
    // The modal is opened after the change, so it must show the current flags and not its
    // defaults: pitch dark, pressure still lit.
    EXPECT_FALSE (drawnLit (picture, layout().expressionSegments[0], mrm::inputsOf (bench.roll().context()).accent));
    EXPECT_TRUE (drawnLit (picture, layout().expressionSegments[1], mrm::inputsOf (bench.roll().context()).accent));
}

TEST_F (RecordingModal, BendRangeAndCaptureReachTheProcessor)
{
    auto* p = bench.processor();
    click (layout().bendOptions[2]);
    EXPECT_EQ (p->processorSettings().bendRangeOverride.load(), 48);
    click (layout().bendOptions[3]);
    EXPECT_EQ (p->processorSettings().bendRangeOverride.load(), 96);
    // The automatic option shows the range the processor now reports.
    EXPECT_EQ (mrm::inputsOf (bench.roll().context()).bendRange, p->pitchBendRange());
    // The automatic option is stored as an override of 0, which replaces the 96 chosen before.
    click (layout().bendOptions[0]);
    EXPECT_EQ (p->processorSettings().bendRangeOverride.load(), 0);

    click (layout().captureOptions[1]);
    EXPECT_TRUE (prefs().mpeHighSampleRecording);
    EXPECT_TRUE (p->midiRecorder().recordsHighResolution());
}

TEST_F (RecordingModal, HighSampleHidesSimplifyAndOffHidesTheSliders)
{
    // Taken while all the controls are shown; these old boxes are pressed again below, once the
    // controls are gone.
    const auto standard = layout();
    ASSERT_FALSE (standard.pitchSlider.isEmpty());
    ASSERT_FALSE (standard.simplifyOptions[1].isEmpty());
    click (layout().captureOptions[1]);
    const auto high = layout();
    EXPECT_TRUE (high.simplifyOptions[0].isEmpty());
    EXPECT_TRUE (high.pitchSlider.isEmpty());
    EXPECT_TRUE (high.expressionSlider.isEmpty());
    // Presses where they were drawn change nothing.
    clickAt (standard.simplifyOptions[1].getCentre());
    clickAt (standard.pitchSlider.getCentre());
    // Had the hidden controls still reacted, the first press would have set the mode to 1 and the
    // second, in the middle of the track, a strength near 0.5.
    EXPECT_EQ (prefs().recordSimplifyMode, 0);
    EXPECT_FLOAT_EQ (prefs().recordSimplifyStrength, 1.0f);
    EXPECT_TRUE (isOpen());

    click (layout().captureOptions[0]);
    click (layout().simplifyOptions[2]);
    EXPECT_EQ (prefs().recordSimplifyMode, 2);
    // Mode 2 is off: the sliders go, but the mode options stay so that it can be switched on
    // again.
    EXPECT_FALSE (layout().simplifyOptions[2].isEmpty());
    EXPECT_TRUE (layout().pitchSlider.isEmpty());
}

TEST_F (RecordingModal, SlidersFollowTheDragClampAndSaveAtTheRelease)
{
    const auto track = layout().pitchSlider;
    // Just outside the track, within 2 px sideways and 5 px vertically, still counts.
    bench.pressAt ({ juce::roundToInt (track.getX() - 1.0f), juce::roundToInt (track.getY() - 4.0f) });
    // The press alone sets the value, without a drag. One pixel left of the track would work out
    // slightly below zero, so it is clamped to 0.
    EXPECT_FLOAT_EQ (prefs().recordSimplifyStrength, 0.0f);
    EXPECT_EQ (recording().modal.draggedSlider, 0);
    bench.dragToPoint ({ juce::roundToInt (track.getX() + track.getWidth() / 2.0f), juce::roundToInt (track.getCentreY()) });
    // Mouse positions are whole pixels, so the middle of the track may come out a little off 0.5.
    EXPECT_NEAR (prefs().recordSimplifyStrength, 0.5f, 0.02f);
    // The drag goes on following the pointer 80 pixels past the end, and the value stops at 1.
    bench.dragToPoint ({ juce::roundToInt (track.getRight() + 80.0f), juce::roundToInt (track.getCentreY()) });
    bench.release();
    EXPECT_FLOAT_EQ (prefs().recordSimplifyStrength, 1.0f);
    // -1 means no slider is held; while the press lasted it was 0, the pitch slider's index.
    EXPECT_EQ (recording().modal.draggedSlider, -1);

    const auto expr = layout().expressionSlider;
    // The press lands a quarter of the way along, so the final 0 can only come from the drag past
    // the left end.
    bench.pressAt ({ juce::roundToInt (expr.getX() + expr.getWidth() / 4.0f), juce::roundToInt (expr.getCentreY()) });
    bench.dragToPoint ({ juce::roundToInt (expr.getX() - 50.0f), juce::roundToInt (expr.getCentreY()) });
    bench.release();
    EXPECT_FLOAT_EQ (prefs().recordSimplifyStrengthExpr, 0.0f);
}

TEST_F (RecordingModal, OptionRowsFlipTheirPreferences)
{
    // Each row flips the value the fixture set, so the expected results differ: capture of LFOs
    // and count-in start on and go off, the other two start off and go on.
    click (layout().lfoRow);
    EXPECT_FALSE (prefs().recordCaptureLFOs);
    click (layout().fineTuningRow);
    EXPECT_TRUE (prefs().preserveFineTuning);
    click (layout().countInRow);
    EXPECT_FALSE (prefs().recordCountIn);
    click (layout().rawRow);
    EXPECT_TRUE (prefs().recordRawAndSimplified);
    click (layout().simplifyOptions[1]);
    EXPECT_EQ (prefs().recordSimplifyMode, 1);
}

TEST_F (RecordingModal, TheTitleStripMovesTheCardAndItReopensThere)
{
    const auto before = layout().panel;
    // A point 200 pixels in and 20 down lies on the title strip, clear of the close button.
    const auto grab = before.getTopLeft() + juce::Point<float> (200.0f, 20.0f);
    bench.pressAt ({ juce::roundToInt (grab.x), juce::roundToInt (grab.y) });
    bench.dragToPoint ({ juce::roundToInt (grab.x - 60.0f), juce::roundToInt (grab.y + 30.0f) });
    bench.release();
    // The card moves by the pointer's travel and does not jump to it: a left edge at 332 ends at
    // 272.
    EXPECT_FLOAT_EQ (layout().panel.getX(), before.getX() - 60.0f);
    EXPECT_FLOAT_EQ (layout().panel.getY(), before.getY() + 30.0f);
    click (layout().doneButton);
    EXPECT_FALSE (isOpen());
    mrm::open (bench.roll().context());
    // Reopening must use the moved position; centring again would bring the left edge back to 332.
    EXPECT_FLOAT_EQ (layout().panel.getX(), before.getX() - 60.0f);
}

TEST_F (RecordingModal, ItClosesByCloseMidiSettingsEscapeAndAPressOutside)
{
    click (layout().closeButton);
    EXPECT_FALSE (isOpen());

    mrm::open (bench.roll().context());
    int asked = 0;
    // The callback counts into a local variable by reference, so it may only be called while this
    // test body runs.
    recording().onOpenMidiSettings = [&asked] { ++asked; };
    click (layout().midiSettings);
    EXPECT_FALSE (isOpen());
    EXPECT_EQ (asked, 1);

    mrm::open (bench.roll().context());
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_FALSE (isOpen());

    mrm::open (bench.roll().context());
    const auto l = layout();
    clickAt ({ l.panel.getCentreX(), l.panel.getBottom() - 8.0f }); // inside, on nothing
    EXPECT_TRUE (isOpen());
    // Ten pixels left of the card is outside it, and such a press closes the modal.
    clickAt ({ l.panel.getX() - 10.0f, l.panel.getY() + 50.0f });
    EXPECT_FALSE (isOpen());
    EXPECT_TRUE (bench.sequence().copyNotes().empty()); // the press went no further
}

TEST_F (RecordingModal, TheStatusSaysWhatTheInputDoes)
{
    // The inputs are filled in by hand, as the text depends only on them; no press or paint is
    // involved.
    mrm::Inputs in;
    in.haveProcessor = true;
    in.standalone = false;
    in.hostMidiIgnored = true;
    auto t = mrm::statusText (in);
    EXPECT_EQ (t.first, "DAW MIDI: ignored");
    EXPECT_TRUE (t.warning);
    EXPECT_EQ (t.second, "Waiting for MIDI");
    // With the host's MIDI let through, the first line is about the host and the named devices
    // move to the second.
    in.hostMidiIgnored = false;
    in.inputNames = { "Keys", "Pads" };
    t = mrm::statusText (in);
    EXPECT_EQ (t.first, "DAW MIDI: on (keys / piano roll pass through)");
    EXPECT_EQ (t.second, "Also direct: Keys, Pads");
    // Standing alone there is no host to report, so the devices take the first line and the second
    // tells whether MIDI arrives.
    in.standalone = true;
    in.receiving = true;
    t = mrm::statusText (in);
    EXPECT_EQ (t.first, "Inputs: Keys, Pads");
    EXPECT_FALSE (t.warning);
    EXPECT_EQ (t.second, "Receiving MIDI");
}
} // namespace mperecordmodaltest
