/*
 * Drives the scan panel's tabs as a user would: each test opens one tab on a roll with a single
 * layer, presses or drags at rectangles taken from the panel's layout, then checks the analyzer,
 * the preferences, the panel state or the hover texts. Rows are looked up by id in a fresh layout,
 * because a press can show, hide or move them. Where the screen is no part of the question, the
 * curve box geometry, the range label and the BPM commit are called directly. Preferences can
 * outlast a test, so switches with an unknown start are compared with their earlier value.
 */
#include "pianoroll/core/RollPanelState.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/scan/ScanCurveBox.h"
#include "pianoroll/scan/ScanDisplayRange.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "prefs/Preferences.h"
#include "spectral/ColourCurves.h"

#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace glimmerkey;
using Id = glimmerkey::pianoroll::ScanBodyRow::Id;

namespace
{
// A roll with one layer, opened on the given tab. The layer's file does not exist, so settings can
// be changed without an analysis having produced a picture.
struct TabRoll : test::ScanRoll
{
    explicit TabRoll (int tab)
    {
        layers.addLayer ("/nowhere/take.wav", "Take", 0, false, false);
        // The layout reads the open tab from this preference; the tests use 1 for the look, 2 for
        // the notes and 3 for the alignment rows.
        prefs().scanPanelTab = tab;
    }
    prefs::Preferences& prefs() { return *bench.roll().context().services.preferences; }
    spectral::SpectralAnalyzer& analyzer() { return *layers.activeLayer()->analyzer; }
    // Lays the panel out again on each call and returns a copy, so a rectangle is current when
    // fetched but does not follow later changes.
    pianoroll::ScanBodyRow row (Id id)
    {
        for (const auto& r : pianoroll::scanPanel::layoutOf (bench.roll().context()).bodyRows)
            if (r.id == id)
                return r;
        // A row that is not laid out comes back with empty rectangles, which shows() reads as
        // hidden. Clicking such a row does not fail by itself: it presses at the centre of an
        // empty rectangle, the point (0, 0).
        return { id, pianoroll::ScanBodyRow::Kind::value, {}, {}, {}, 0, false, 0.0f, 0.0f, false, {}, {}, {}, {}, {}, {} };
    }
    bool shows (Id id) { return ! row (id).row.isEmpty(); }
    /** A press at a fraction across a slider row's track. */
    void pressAcross (Id id, float fraction)
    {
        // On a track 200 px wide starting at x = 10, fraction 0.5 presses at x = 110. The press
        // lands on a whole pixel, which is why callers compare slider values with a tolerance.
        const auto hit = row (id).hit;
        bench.pressAt ({ juce::roundToInt (hit.getX() + fraction * hit.getWidth()), (int) hit.getCentreY() });
        bench.release();
    }
};
} // namespace

TEST (ScanPanelTabs, AlignStepsStayInRangeAndTheTempoFieldCommitsOnReturnOnly)
{
    TabRoll t (3);
    auto& a = t.analyzer();
    for (int i = 0; i < 50; ++i)
        t.click (t.row (Id::tune).plus);
    EXPECT_FLOAT_EQ (a.referencePitch, 460.0f);
    // The value has to end on its bound, -4, and not run past it with the remaining presses.
    for (int i = 0; i < 10; ++i)
        t.click (t.row (Id::octave).minus);
    EXPECT_EQ (a.octaveShift, -4);
    EXPECT_EQ (t.row (Id::octave).value, "-4");
    t.click (t.row (Id::octave).plus);
    t.click (t.row (Id::channel).hit);
    EXPECT_EQ (a.channelMode, 1);
    EXPECT_EQ (t.row (Id::channel).value, "Left");

    // No tempo is stored yet, so the press only raises the warning.
    t.click (t.row (Id::stretch).hit);
    EXPECT_EQ (t.bench.state().panels.warning.title, "No source BPM");
    // The start value is remembered, so the check holds whichever way the switch begins. The panel
    // state and the preference have to change together.
    const bool snap = t.bench.state().panels.scanAnchorSnap;
    t.click (t.row (Id::snapAnchor).hit);
    EXPECT_NE (t.bench.state().panels.scanAnchorSnap, snap);
    EXPECT_EQ (t.prefs().scanAnchorSnap, t.bench.state().panels.scanAnchorSnap);

    const auto& context = t.bench.roll().context();
    EXPECT_EQ (t.row (Id::bpm).value, "--");
    t.click (t.row (Id::bpm).hit);
    auto* field = pianoroll::scanDisplayRange::bpmField (context);
    ASSERT_NE (field, nullptr);
    // insertTextAtCaret passes through the editor's input filter, as typing does, so seven digits
    // are cut to six.
    field->insertTextAtCaret ("1234567");
    EXPECT_EQ (field->getText().length(), 6);
    field->setText ("120");
    // The handler is called directly, which spares the test from needing keyboard focus. Closing
    // makes bpmField return null, so the pointer has to be fetched again after the next click.
    field->onEscapeKey();
    EXPECT_EQ (pianoroll::scanDisplayRange::bpmField (context), nullptr);
    // -1.0 is the stored form of "no tempo", which the row shows as "--".
    EXPECT_DOUBLE_EQ (a.fileTempo.load(), -1.0) << "Escape keeps the tempo";

    t.click (t.row (Id::bpm).hit);
    field = pianoroll::scanDisplayRange::bpmField (context);
    ASSERT_NE (field, nullptr);
    field->setText ("120");
    field->onReturnKey();
    EXPECT_DOUBLE_EQ (a.fileTempo.load(), 120.0);
    EXPECT_EQ (t.row (Id::bpm).value, "120.0");
    // With a tempo stored, the press that warned before now reaches the switch and leaves it off.
    t.click (t.row (Id::stretch).hit);
    EXPECT_FALSE (a.fileTempoEnabled.load());

    // A tempo of 0 or text that is no number stores "none".
    t.click (t.row (Id::bpm).hit);
    pianoroll::scanDisplayRange::bpmField (context)->setText ("0");
    // Commits without the Return key. The 0 must turn into -1.0, not stay as a tempo of zero.
    pianoroll::scanDisplayRange::commitBpmField (context, true);
    EXPECT_DOUBLE_EQ (a.fileTempo.load(), -1.0);
    // Runs what the field's opening and closing may have posted while the roll still exists.
    test::runPostedMessages();
}

TEST (ScanPanelTabs, NotesPlacesTheScanAndSetsTheTraceSliders)
{
    TabRoll t (2);
    // Starts from "behind", so that the press on the second option has something to change.
    t.prefs().scanOverlayOnTop = false;
    t.click (t.row (Id::scanPlace).optionRects[1]);
    EXPECT_TRUE (t.prefs().scanOverlayOnTop);
    // This preference may start either way, so only the flip is checked and the old value is kept
    // for the end.
    const bool dim = t.prefs().scanGhostNotes;
    t.click (t.row (Id::dimNotes).hit);
    EXPECT_NE (t.prefs().scanGhostNotes, dim);
    t.pressAcross (Id::traceSmoothing, 0.5f);
    // The slack of 0.02 covers the press being rounded to a pixel; the row's text has none and
    // must read exactly 50%.
    EXPECT_NEAR (pianoroll::scanPanel::stateOf (t.bench.roll().context()).traceSmoothing, 0.5f, 0.02f);
    EXPECT_EQ (t.row (Id::traceSmoothing).value, "50%");
    // Put back the way the user would, so the saved preference (which later tests of this program
    // read) says "behind" too, not only the copy in memory.
    t.click (t.row (Id::scanPlace).optionRects[0]);
    EXPECT_FALSE (t.prefs().scanOverlayOnTop);
    // The checks above do not stop the test when they fail, so the second press is made only if
    // the first really flipped the switch.
    if (t.prefs().scanGhostNotes != dim)
        t.click (t.row (Id::dimNotes).hit);
    test::runPostedMessages();
}

TEST (ScanPanelTabs, LookSetsTheLevelsTheCurveAndTheAdvancedDetail)
{
    TabRoll t (1);
    auto& a = t.analyzer();
    // The middle of the track stands for about -45 dB. Brightness has its own scale: a quarter of
    // its track already gives 1.0.
    t.pressAcross (Id::threshold, 0.5f);
    EXPECT_NEAR (a.thresholdDb, -45.0f, 1.0f);
    t.pressAcross (Id::brightness, 0.25f);
    EXPECT_NEAR (a.brightness, 1.0f, 0.05f);
    t.click (t.row (Id::levelReference).optionRects[1]);
    EXPECT_TRUE (a.wholeLayerLevelReference);

    // CUSTOM starts from the simple curve; Threshold and Brightness then hide.
    t.click (t.row (Id::curve).optionRects[1]);
    EXPECT_TRUE (a.customCurve);
    // Built again from the values the sliders set above, so a custom curve that started from
    // default settings would fail here.
    EXPECT_EQ (a.curvePoints, spectral::buildSimpleCurvePoints (a.thresholdDb, a.knee, a.brightness));
    EXPECT_FALSE (t.shows (Id::threshold));
    EXPECT_FALSE (t.shows (Id::brightness));
    t.click (t.row (Id::curve).optionRects[0]);
    EXPECT_FALSE (a.customCurve);

    // The layer has no analysed picture to refine, so the press answers with a warning.
    t.click (t.row (Id::fineView).hit);
    EXPECT_EQ (t.bench.state().panels.warning.title, "No fine view for this scan");

    // Line width stands in for the advanced rows: it is absent until the section is opened.
    EXPECT_FALSE (t.shows (Id::lineWidth));
    t.click (t.row (Id::advanced).hit);
    // Has to stop the test on failure, because pressing a row that is not laid out would hit the
    // roll's corner instead.
    ASSERT_TRUE (t.shows (Id::lineWidth));
    EXPECT_FALSE (t.row (Id::advanced).modified);
    // Takes effect at the next row lookup, since each lookup lays the panel out with the current
    // scroll.
    pianoroll::scanPanel::stateOf (t.bench.roll().context()).scroll.body.offset = 1000.0f; // the advanced rows sit at the body's end
    // Fraction 0 is the left end of the track, where smoothing is 0 and the text says "off" in
    // place of a number.
    t.pressAcross (Id::ridge, 0.0f);
    EXPECT_EQ (a.ridgeSmoothing, 0);
    EXPECT_EQ (t.row (Id::ridge).value, "off - raw ridges");
    // Changing one advanced value marks the whole section as modified, and its reset brings
    // smoothing back to 1 and clears the mark.
    ASSERT_TRUE (t.row (Id::advanced).modified);
    t.click (t.row (Id::advanced).reset);
    EXPECT_EQ (a.ridgeSmoothing, 1);
    EXPECT_FALSE (t.row (Id::advanced).modified);

    // The paint report is filled by drawing, so the roll is rendered before it is asked.
    t.bench.render();
    EXPECT_TRUE (t.bench.paintReport().contains ("drawScanPanel"));
}

TEST (ScanPanelTabs, TheDisplayRangeLabel)
{
    // Whole values lose their decimals, 4186 Hz becomes 4.186 thousand and so "4.19k", and 27.5
    // keeps its half.
    EXPECT_EQ (pianoroll::scanDisplayRange::formatHzShort (200.0), "200");
    EXPECT_EQ (pianoroll::scanDisplayRange::formatHzShort (4186.0), "4.19k");
    EXPECT_EQ (pianoroll::scanDisplayRange::formatHzShort (27.5), "27.5");
    pianoroll::ScanFrequencyRange range;
    EXPECT_EQ (pianoroll::scanDisplayRange::label (range), "Full");
    // Each end is formatted by itself, so one may carry a decimal and the other not.
    range = { 27.5, 880.0 };
    EXPECT_EQ (pianoroll::scanDisplayRange::label (range), "27.5-880 Hz");
    // The high end, 20, is now below the low end, 27.5; such a range reads as no limit.
    range.highHz = 20.0;
    EXPECT_EQ (pianoroll::scanDisplayRange::label (range), "Full");
}

TEST (ScanPanelTabs, EveryControlExplainsItselfAndTheSameTextOnlyMovesTheTip)
{
    TabRoll t (3);
    auto& hover = t.bench.state().hover;
    t.bench.moveToPoint (pianoroll::scanPanel::layoutOf (t.bench.roll().context()).tabs[1].getCentre().toInt());
    EXPECT_EQ (hover.tip.title, "Look");
    EXPECT_TRUE (hover.hoverHelp.startsWith ("Look  |  How the picture reads"));

    // The minus and plus of one row share their title and help text, which the delay check below
    // depends on.
    t.bench.moveToPoint (t.row (Id::octave).minus.getCentre().toInt());
    EXPECT_EQ (hover.tip.title, "Octave");
    // The time at which the tip is due. If moving between the two buttons restarted it, a pointer
    // sliding along the row would keep pushing the tip away; only the area may change.
    const double due = hover.tip.showAtMs;
    t.bench.moveToPoint (t.row (Id::octave).plus.getCentre().toInt());
    EXPECT_EQ (hover.tip.showAtMs, due) << "the same texts keep the delay running";
    EXPECT_EQ (hover.tip.area, t.row (Id::octave).plus);

    // Taken before the lock and used again after it, so both moves aim at places of the same
    // layout.
    const auto l = pianoroll::scanPanel::layoutOf (t.bench.roll().context());
    t.bench.moveToPoint ({ (int) l.header.getX() + 40, (int) l.header.getCentreY() });
    EXPECT_EQ (hover.hoverHelp, "Scan  |  Right-click: hide settings or lock the panel");

    // A locked panel no longer explains its tabs. The help text is cleared first, so the check
    // sees only what this move writes.
    pianoroll::scanPanel::stateOf (t.bench.roll().context()).scroll.locked = true;
    hover.hoverHelp.clear();
    t.bench.moveToPoint (l.tabs[0].getCentre().toInt());
    EXPECT_NE (hover.hoverHelp, "Layers  |  The scanned files: active layer, visibility, solo, colour, opacity, remove.");
}

TEST (ScanPanelTabs, TheCurveBoxAddsDragsAndRemovesPointsAndTheStripItsStops)
{
    TabRoll t (1);
    auto& a = t.analyzer();
    // The box, plot and strip are worked out once for the whole test, so the box must stay in
    // place when the custom curve comes on and other rows hide.
    const auto box = t.row (Id::curveBox).hit;
    ASSERT_FALSE (box.isEmpty());
    const auto plot = pianoroll::scanCurveBox::plotOf (box, 1.0f);
    const auto strip = pianoroll::scanCurveBox::stripOf (box, 1.0f);

    // A press in the empty curve turns the custom curve on and adds a point there; it drags.
    t.bench.pressAt ({ (int) (plot.getX() + plot.getWidth() * 0.5f), (int) (plot.getBottom() - plot.getHeight() * 0.9f) });
    ASSERT_TRUE (a.customCurve);
    // Counted after the press, so it includes the new point: the drag must keep this number and
    // the removal must bring it down by one.
    const auto before = a.curvePoints.size();
    t.bench.dragToPoint ({ (int) (plot.getX() + plot.getWidth() * 0.5f), (int) (plot.getBottom() - plot.getHeight() * 0.2f) });
    t.bench.release();
    EXPECT_EQ (a.curvePoints.size(), before);
    EXPECT_NEAR (spectral::evaluateCurvePoints (a.curvePoints, 0.5f), 0.2f, 0.1f);

    // A right press on that inner point removes it; on the first point nothing goes.
    const juce::Point<int> inner ((int) (plot.getX() + plot.getWidth() * 0.5f), (int) (plot.getBottom() - plot.getHeight() * 0.2f));
    t.bench.pressAt (inner, juce::ModifierKeys::rightButtonModifier);
    t.bench.release();
    EXPECT_EQ (a.curvePoints.size(), before - 1);
    EXPECT_EQ (t.bench.toast(), "Point removed");
    // Aims at the first point's own height, one pixel inside the plot. The end of the curve has to
    // survive, so the count stays.
    const auto first = a.curvePoints.front();
    t.bench.pressAt ({ (int) plot.getX() + 1, (int) (plot.getBottom() - first.second * plot.getHeight()) }, juce::ModifierKeys::rightButtonModifier);
    t.bench.release();
    EXPECT_EQ (a.curvePoints.size(), before - 1);

    // The strip: a press adds a stop (the custom gradient on first); at eight stops it refuses.
    const int stops = a.gradientStopCount();
    const juce::Point<int> onStrip ((int) (strip.getX() + strip.getWidth() * 0.3f), (int) strip.getCentreY());
    t.bench.pressAt (onStrip);
    // Dragging 20 px moves the stop by 20 / width: on a strip 200 px wide from 0.3 to 0.4.
    t.bench.dragToPoint (onStrip + juce::Point<int> (20, 0));
    t.bench.release();
    EXPECT_TRUE (a.isCustomGradient());
    ASSERT_EQ (a.gradientStopCount(), stops + 1);
    bool movedThere = false;
    // Searches all the stops, as the index given to the new one is not assumed.
    for (int i = 0; i < a.gradientStopCount(); ++i)
        movedThere = movedThere || std::abs (a.gradientStop (i).position - (0.3f + 20.0f / strip.getWidth())) < 0.02f;
    EXPECT_TRUE (movedThere) << "the new stop follows the drag";
    // Fills up through the analyzer, not the mouse. The last position is 0.05 + 0.11 * 7 = 0.82,
    // which leaves the press at 0.93 clear of the added stops, so it asks for a new stop instead
    // of grabbing one.
    for (int i = a.gradientStopCount(); i < 8; ++i)
        a.addGradientStop (0.05f + 0.11f * (float) i);
    ASSERT_EQ (a.gradientStopCount(), 8);
    t.bench.pressAt ({ (int) (strip.getX() + strip.getWidth() * 0.93f), (int) strip.getCentreY() });
    t.bench.release();
    EXPECT_EQ (a.gradientStopCount(), 8);
    EXPECT_EQ (t.bench.toast(), "Colour strip: 8 stops maximum");
}

TEST (ScanPanelTabs, TheOffsetRowOpensTheOffsetPromptAndItsAnswerMovesTheLayer)
{
    TabRoll t (3);
    t.analyzer().userOffsetBeats.store (0.25);
    EXPECT_EQ (t.row (Id::offset).value, "0.25 b");
    test::installHostXErrorHandler(); // the prompt is a real window under a bare X server
    t.click (t.row (Id::offset).hit);

    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    // The cast gives null both when no modal window is open and when it is of another kind; the
    // check below stops the test before the pointer is used.
    auto* prompt = dynamic_cast<juce::AlertWindow*> (modal);
    ASSERT_NE (prompt, nullptr) << "a press on the offset row opens the prompt";
    EXPECT_EQ (prompt->getName(), "Set Audio Offset");
    EXPECT_EQ (prompt->getTextEditorContents ("offset"), "0.25") << "it starts on the layer's offset";

    // The answer carries a unit after the number, which the parser has to accept.
    prompt->getTextEditor ("offset")->setText ("-1.5 beats");
    // Ends the prompt with result 1, the accepting one. The result is delivered through the
    // message queue, so the offset can be checked only after the messages have run.
    prompt->exitModalState (1);
    test::runPostedMessages();
    EXPECT_DOUBLE_EQ (t.analyzer().userOffsetBeats.load(), -1.5);
    EXPECT_EQ (t.row (Id::offset).value, "-1.50 b");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the prompt is gone";
}

// The colour strip sits 1 s clear of the curve box's bottom edge; a stop is grabbed only on its
// marker (2 s beyond the strip), so a press on the strip's wider reach just above a marker adds
// a stop there instead of grabbing the one below.
TEST (ScanPanelTabs, TheColourStripSitsAboveTheBoxEdgeAndAPressBesideAMarkerAddsAStop)
{
    // The gap has to grow with the scale: the box ends at y = 110, so the strip ends at 109 for
    // scale 1 and at 108.5 for scale 1.5.
    for (const float s : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (s);
        const juce::Rectangle<float> box (10.0f, 20.0f, 200.0f, 90.0f);
        EXPECT_FLOAT_EQ (pianoroll::scanCurveBox::stripOf (box, s).getBottom(), box.getBottom() - s);
        EXPECT_GT (pianoroll::scanCurveBox::stripOf (box, s).getY(), pianoroll::scanCurveBox::plotOf (box, s).getBottom());
    }

    TabRoll t (1);
    auto& a = t.analyzer();
    const auto box = t.row (Id::curveBox).hit;
    ASSERT_FALSE (box.isEmpty());
    const auto strip = pianoroll::scanCurveBox::stripOf (box, 1.0f);
    // Switched on beforehand, so the count taken next is that of the custom gradient the presses
    // work on.
    a.setCustomGradient (true);
    const int stops = a.gradientStopCount();
    ASSERT_GE (stops, 2);
    const float middle = a.gradientStop (stops / 2).position;
    const int x = juce::roundToInt (strip.getX() + middle * strip.getWidth());
    // Rounding up keeps the press more than 2 px and at most 3 px above the strip, beyond the
    // marker but within reach. With the strip's top at 96.4 this gives y = 94, which is 2.4 px
    // above.
    const int aboveMarker = (int) std::ceil (strip.getY() - 3.0f);
    t.bench.pressAt ({ x, aboveMarker });
    t.bench.release();
    EXPECT_EQ (a.gradientStopCount(), stops + 1) << "within the strip's reach, off the marker";

    // Same x, but at the strip's own height, where a marker lies.
    t.bench.pressAt ({ x, juce::roundToInt (strip.getCentreY()) });
    t.bench.release();
    EXPECT_EQ (a.gradientStopCount(), stops + 1) << "on a marker the stop is grabbed, none added";

    // With GK_SCREENSHOTS set to a folder, the curve box and its strip are written there.
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        const auto picture = t.bench.render().getClippedImage (box.expanded (8.0f).getSmallestIntegerContainer());
        juce::FileOutputStream out (juce::File (folder).getChildFile ("scan-look-colour-strip.png"));
        if (out.openedOk())
        {
            // A FileOutputStream opens an existing file at its end, so without going back and
            // truncating, the new picture would be appended to the old one.
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (picture.rescaled (picture.getWidth() * 3, picture.getHeight() * 3), out);
        }
    }
}
