// The Note Design panel's Style and Expression pages: line width and point colour, the
// expression source, gradient presets, the gradient editor's stops and saved gradients. Each
// change reaches the designed note and the selection as one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignRangeField.h"
#include "pianoroll/notedesign/NoteDesignRangeLines.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/panels/NoteExpressionColours.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
namespace nd = pianoroll::notedesign;

namespace
{
// Two notes, both selected, with the panel open for `a`. Checking `b` as well shows that a change
// went to the selection and not just to the designed note.
struct DesignPages : ::testing::Test
{
    test::TempFolder folder;
    std::unique_ptr<test::RollBench> bench;
    int a = -1, b = -1;

    DesignPages()
    {
        // Set before the roll is built, so that what it reads on opening comes from the temporary
        // folder and not from the user's own.
        platform::AppFolders::overrideRootForTesting (folder.get());
        bench = std::make_unique<test::RollBench> (test::RollBench::Options { 1000, 800 });
        a = bench->addNote (60, 1.0, 1.0);
        b = bench->addNote (64, 3.0, 1.0);
        auto& selection = bench->state().selection;
        selection.notes.insert (a);
        selection.notes.insert (b);
        selection.primaryId = a;
        nd::openForNote (context(), a);
    }
    ~DesignPages() override
    {
        // The roll goes before the override is lifted, so anything it still writes lands in the
        // temporary folder. That folder is declared first and therefore destroyed last.
        bench.reset();
        platform::AppFolders::overrideRootForTesting ({});
    }

    const pianoroll::RollContext& context() { return bench->roll().context(); }
    pianoroll::NoteDesignPicker& picker() { return nd::pickerOf (context()); }
    // Measured afresh at each call. A copy kept in a test goes out of date once the page scrolls
    // or a control appears.
    pianoroll::NoteDesignBoxes boxes() { return nd::boxesOf (context()); }
    // A copy of the note as it is now. The id has to exist, since the optional is read without a
    // check.
    model::NoteData note (int id) { return *bench->note (id); }
    void press (juce::Point<float> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench->pressAt (p.toInt(), mods);
        bench->release();
    }
    /** Scrolls the page until the rectangle `which` picks is in view, as a user would, and presses it. */
    template <typename Which>
    void clickPage (Which which, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // The caller passes a function instead of a rectangle, because the box has to be looked up
        // again after the scroll has moved it.
        auto r = which (boxes());
        // A failed ASSERT leaves this function but not the test that called it, which goes on with
        // its next line.
        ASSERT_FALSE (r.isEmpty());
        const auto view = boxes().viewport;
        if (! view.contains (r.getCentre()))
        {
            // The distance is turned into wheel units of 60 px: a box centred 120 px below the
            // view's centre gives -2. The page may end before the box reaches the middle, which is
            // why its place is checked once more below.
            bench->input().wheel (view.getCentre().toInt(), 0.0f, (view.getCentreY() - r.getCentreY()) / 60.0f);
            r = which (boxes());
        }
        ASSERT_TRUE (boxes().viewport.contains (r.getCentre()));
        press (r.getCentre(), mods);
    }
    /** The first and last whole pixels across the gradient bar, scrolled into view. */
    juce::Rectangle<float> shownBar()
    {
        // The editor's label scrolled to the top of the page's view, the bar and its stops below it.
        const auto label = boxes().editorLabel, view = boxes().viewport;
        // Asks for the scroll that puts the label 2 px below the top of the view, wherever the
        // page stood before; the bar is then read from fresh boxes.
        bench->input().wheel (view.getCentre().toInt(), 0.0f, (view.getY() + 2.0f - label.getY()) / 60.0f);
        return boxes().bar;
    }
    // Pressed without scrolling, unlike the controls of a page. 1 is the Style page and 2 the
    // Expression page.
    void tab (int i) { press (boxes().tabs[(size_t) i].getCentre()); }
};
} // namespace

TEST_F (DesignPages, TheLineThicknessSliderAndToggle)
{
    tab (1);
    const auto track = boxes().widthTrack;
    const int depth = bench->undoDepth();
    // 3 px left of the track, so the value stops at its lower end, 0.02.
    press ({ track.getX() - 3.0f, track.getCentreY() });
    EXPECT_FLOAT_EQ (note (a).lineWidth, 0.02f);
    EXPECT_FLOAT_EQ (note (b).lineWidth, 0.02f);
    EXPECT_EQ (bench->undoDepth(), depth + 1);
    // A drag of the slider adds no further undo step.
    bench->pressAt ({ (int) track.getCentreX(), (int) track.getCentreY() });
    // 50 px past the right end stops at 2.0. Press, drag and release make one step together, hence
    // depth + 2 after the single press above.
    bench->dragToPoint ({ (int) track.getRight() + 50, (int) track.getCentreY() });
    bench->release();
    EXPECT_FLOAT_EQ (note (a).lineWidth, 2.0f);
    EXPECT_EQ (bench->undoDepth(), depth + 2);

    // The toggle: a note that follows the global factor takes it as its own, and back.
    context().model.model()->setNoteLineWidth (a, -1.0f);
    // The width was written to the model directly, so the notes are synced before the toggle looks
    // at them. -1 is the value of a note that follows the global factor.
    context().model.syncNotes();
    bench->state().look.noteWidthFactor = 0.35f;
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.widthToggle; });
    EXPECT_FLOAT_EQ (note (a).lineWidth, 0.35f);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.widthToggle; });
    EXPECT_FLOAT_EQ (note (a).lineWidth, -1.0f);

    // Knob places and texts.
    EXPECT_FLOAT_EQ (nd::widthFraction (0.02f), 0.0f);
    EXPECT_FLOAT_EQ (nd::widthFraction (2.0f), 1.0f);
    // The scale is not linear: 0.515 lies a quarter of the way from 0.02 to 2.0 (0.495 / 1.98 =
    // 0.25) and yet sits at the middle of the track, which gives thin lines more room.
    EXPECT_NEAR (nd::widthFraction (0.515f), 0.5f, 1e-4);
    // A negative width reads as the global one; 5 % is shown with a decimal and 35 % without.
    EXPECT_EQ (nd::widthText (-1.0f), "Global");
    EXPECT_EQ (nd::widthText (0.05f), "5.0%");
    EXPECT_EQ (nd::widthText (0.35f), "35%");
}

TEST_F (DesignPages, PointColourAutoCustomAndSwatches)
{
    tab (1);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.pointCustom; });
    EXPECT_TRUE (note (a).hasPointColour);
    // Custom starts both notes on this colour before a swatch has been picked.
    EXPECT_EQ (note (b).pointColour, 0xfffbbf24u);
    // The swatches exist while the custom colour is on, and Auto empties the list again. The
    // ASSERT stops the test before an index into a shorter list.
    ASSERT_EQ (boxes().pointChips.size(), 8u);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.pointChips[3]; });
    EXPECT_EQ (note (a).pointColour, 0xff60a5fau);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.pointAuto; });
    EXPECT_FALSE (note (a).hasPointColour);
    EXPECT_FALSE (note (b).hasPointColour);
    EXPECT_TRUE (boxes().pointChips.empty());
}

TEST_F (DesignPages, OnOffAndTheSourceButtons)
{
    // Source 0 means off. The gradient index 4 is set all the same, to see that switching on keeps
    // it.
    context().model.model()->setExpressionColour (a, 0, 4);
    context().model.syncNotes();
    tab (2);
    // With the expression colour off the page has no source buttons; they appear after On and have
    // to be looked up then.
    EXPECT_TRUE (boxes().sources.empty());
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    EXPECT_EQ (note (a).expressionColour, 1u); // Vel, keeping the gradient index
    EXPECT_EQ (note (a).expressionGradient, 4);
    EXPECT_EQ (note (b).expressionColour, 1u);
    ASSERT_EQ (boxes().sources.size(), 6u);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.sources[5]; });
    // The stored source is not the button's index: button 5 gives 7 and button 1 gives 3.
    EXPECT_EQ (note (a).expressionColour, 7u);
    EXPECT_FALSE (boxes().ccLane.isEmpty());
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.sources[1]; });
    EXPECT_EQ (note (a).expressionColour, 3u);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.global; });
    // Global and Hz are kept in the roll's look and not in the note, so they are read from the
    // state here. The range boxes are there once Global is on.
    EXPECT_TRUE (bench->state().look.exprPitchGlobal);
    EXPECT_FALSE (boxes().rangeLow.isEmpty());
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.hz; });
    EXPECT_TRUE (bench->state().look.exprPitchHz);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.off; });
    EXPECT_EQ (note (a).expressionColour, 0u);
    // Off resets the gradient index too, so the 4 that On had kept is gone.
    EXPECT_EQ (note (a).expressionGradient, 0);
}

TEST_F (DesignPages, PresetsResetAndTheGradientEditor)
{
    tab (2);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.presets[6]; }); // Rainbow
    const auto& rainbow = pianoroll::expressionGradientPresets()[6].stops;
    // Choosing a preset copies its stops into both notes. Reset empties them again, and the note
    // then goes by its gradient index.
    ASSERT_EQ (note (a).expressionGradientStops.size(), rainbow.size());
    EXPECT_EQ (note (b).expressionGradientStops.size(), rainbow.size());
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.reset; });
    EXPECT_TRUE (note (a).expressionGradientStops.empty());
    EXPECT_EQ (note (a).expressionGradient, 0); // back on "Cool → Hot" by index

    // Stops added on the bar sit within 0.01 .. 0.99 and take the gradient's colour there.
    auto bar = shownBar();
    press ({ bar.getX() + 1.0f, bar.getCentreY() });
    auto stops = note (a).expressionGradientStops;
    // The note had no stops of its own, so the first one added brings the preset's five along,
    // which makes six. A press one pixel from the left edge is held at 0.01 and sorts in as index
    // 1, behind the preset's stop at 0.
    ASSERT_EQ (stops.size(), 6u);
    EXPECT_NEAR (stops.front().position, 0.0f, 1e-6); // the preset's own first stop
    EXPECT_NEAR (stops[1].position, 0.01f, 1e-3);
    EXPECT_EQ (picker().selectedStop, 1);
    bar = shownBar();
    press ({ bar.getRight() - 1.0f, bar.getCentreY() });
    stops = note (a).expressionGradientStops;
    // Second from the end, because the preset's own last stop stays behind it.
    EXPECT_NEAR (stops[stops.size() - 2].position, 0.99f, 1e-3);

    // A dragged stop may reach the ends (the preset's stop at 0.25, well clear of its neighbours).
    bar = shownBar();
    // The stop at 0.25 has index 2 by now, since the one added at 0.01 sits between the preset's
    // first two.
    const auto marker = boxes().stopMarkers[2];
    ASSERT_TRUE (boxes().viewport.contains (marker.getCentre()));
    bench->pressAt (marker.getCentre().toInt());
    EXPECT_EQ (picker().selectedStop, 2);
    EXPECT_TRUE (picker().stopDragging);
    // 40 px past the left end takes the stop to 0, beyond the 0.01 that limits added ones. On its
    // way it passes the stop at 0.01, so the list, kept in order of position, then starts with two
    // stops at 0.
    bench->dragToPoint ({ (int) bar.getX() - 40, (int) marker.getCentreY() });
    bench->release();
    stops = note (a).expressionGradientStops;
    EXPECT_NEAR (stops[0].position, 0.0f, 1e-6);
    EXPECT_NEAR (stops[1].position, 0.0f, 1e-6);

    // A right press removes a stop while three or more are left, never below two.
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.reset; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.presets[5]; }); // Mono Fade: two stops
    ASSERT_EQ (note (a).expressionGradientStops.size(), 2u);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.stopMarkers[1]; }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (note (a).expressionGradientStops.size(), 2u);
    bar = shownBar();
    // A third stop in the middle lifts the count above the minimum, so the same right press that
    // was refused before now removes one.
    press ({ bar.getCentreX(), bar.getCentreY() });
    ASSERT_EQ (note (a).expressionGradientStops.size(), 3u);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.stopMarkers[1]; }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (note (a).expressionGradientStops.size(), 2u);
    EXPECT_EQ (note (b).expressionGradientStops.size(), 2u);
}

TEST_F (DesignPages, ASelectedStopIsRecolouredByThePicker)
{
    tab (2);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.presets[5]; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.stopMarkers[0]; });
    EXPECT_EQ (picker().selectedStop, 0);
    const auto strip = boxes().hueStrip;
    // The strip runs through the hues from top to bottom, so a press at a third of its height
    // gives a hue near 1/3; the tolerance covers the rounding to whole pixels.
    press ({ strip.getCentreX(), strip.getY() + strip.getHeight() / 3.0f });
    const juce::Colour c (note (a).expressionGradientStops[0].colour);
    EXPECT_NEAR (c.getHue(), 1.0f / 3.0f, 0.02f);
    EXPECT_EQ (note (b).expressionGradientStops[0].colour, c.getARGB());

    // A note that only names a preset: recolouring one of its stops keeps the rest of the gradient.
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.reset; });
    ASSERT_TRUE (note (a).expressionGradientStops.empty());
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.stopMarkers[2]; });
    const auto strip2 = boxes().hueStrip;
    press ({ strip2.getCentreX(), strip2.getY() + strip2.getHeight() * 0.8f });
    const auto& preset = pianoroll::expressionGradientPresets()[0].stops;
    const auto own = note (a).expressionGradientStops;
    // The whole preset is copied into the note and stop 2 alone is recoloured, so the sizes agree
    // and stop 0 still has the preset's colour.
    ASSERT_EQ (own.size(), preset.size());
    EXPECT_EQ (own[0].colour, preset[0].colour);
    EXPECT_NEAR (juce::Colour (own[2].colour).getHue(), 0.8f, 0.02f);

    tab (0);
    // Going to another page drops the selected stop; -1 means none.
    EXPECT_EQ (picker().selectedStop, -1);
}

TEST_F (DesignPages, SavedGradientsKeepTheWorkingStops)
{
    tab (2);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.presets[2]; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.saveGradient; });
    // Confirmed without typing a name, so the gradient is saved under the default "Gradient 1".
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.gradientOk; });
    ASSERT_EQ (picker().savedGradients.size(), 1u);
    EXPECT_EQ (picker().savedGradients[0].name, "Gradient 1");
    EXPECT_EQ (picker().savedGradients[0].stops.size(), pianoroll::expressionGradientPresets()[2].stops.size());
    // Empties the notes' stops first, so the matching size further down has to come from the saved
    // row.
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.reset; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.gradientRows[0]; });
    EXPECT_EQ (note (a).expressionGradientStops.size(), picker().savedGradients[0].stops.size());
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.gradientDeletes[0]; });
    EXPECT_TRUE (picker().savedGradients.empty());
}

TEST_F (DesignPages, TheGlobalPitchRangeLinesAreDraggedInWholeNotesUnlessCtrlIsHeld)
{
    bench->showAround (0.0, 60.0);
    tab (2);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.sources[1]; }); // Pitch
    auto& look = bench->state().look;
    // A range of 55 to 67 puts one line on either side of pitch 60, around which the view was just
    // placed.
    look.exprPitchMin = 55.0;
    look.exprPitchMax = 67.0;
    const auto geo = bench->geometry();
    const auto grid = geo.noteGridArea();
    const float x = grid.getX() + 20.0f; // left of the card
    const float lowY = pianoroll::designrange::lineY (geo, 55.0);
    // DesignedNoteLook::of takes an address, so the note is kept in a named variable instead of a
    // temporary.
    const auto designed = note (a);
    ASSERT_EQ (pianoroll::designrange::hitEdge (picker(), pianoroll::DesignedNoteLook::of (&designed), look, geo, { x, lowY }), 0)
        << "hidden while the mapping is relative";
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.global; });
    ASSERT_TRUE (look.exprPitchGlobal);

    // Both edges are drawn as dashed lines, MIN labelled under its line and MAX over its own.
    {
        const auto image = bench->render();
        const float highY = pianoroll::designrange::lineY (geo, 67.0);
        const auto dashedAt = [&] (float y) {
            bool dashed = false; // on one of the rows the line touches
            // The line can lie between two pixel rows, so three rows are tried and one that shows
            // the pattern is enough.
            for (int py = (int) y - 1; py <= (int) y + 1; ++py)
            {
                int lit = 0, dark = 0;
                for (int px = (int) grid.getX() + 120; px < (int) grid.getX() + 220; ++px)
                {
                    const auto c = image.getPixelAt (px, py);
                    (c.getGreen() > c.getRed() + 30 ? lit : dark)++; // the theme's green play colour
                }
                // Of the 100 pixels in a row more than 20 have to be green and more than 10 not. A
                // solid line fails the second condition and a missing line the first.
                dashed = dashed || (lit > 20 && dark > 10);
            }
            return dashed;
        };
        EXPECT_TRUE (dashedAt (lowY));
        EXPECT_TRUE (dashedAt (highY));
        const auto labelBox = juce::Colour (0xee0e1220);
        // Compares brightness instead of the exact colour. The box colour has 0x20 / 255, about
        // 0.13, so a pixel below roughly 0.21 counts as part of the box.
        const auto near = [&] (int px, int py) { return image.getPixelAt (px, py).getBrightness() < labelBox.getBrightness() + 0.08f; };
        EXPECT_TRUE (near ((int) grid.getX() + 8, (int) lowY + 5));   // MIN's box below its line
        EXPECT_TRUE (near ((int) grid.getX() + 8, (int) highY - 5));  // MAX's box above its line
        // A press a little off the line still takes it (6 px), the nearer edge first.
        EXPECT_EQ (pianoroll::designrange::hitEdge (picker(), pianoroll::DesignedNoteLook::of (&designed), look, geo, { x, lowY + 5.5f }), 1);
        // 5.5 px off the line hits and 7 px misses. The result is 1 for the low edge and 0 for
        // none, the same values that rangeDrag takes below.
        EXPECT_EQ (pianoroll::designrange::hitEdge (picker(), pianoroll::DesignedNoteLook::of (&designed), look, geo, { x, lowY + 7.0f }), 0);
    }

    bench->pressAt ({ (int) x, (int) std::round (lowY) });
    EXPECT_TRUE (picker().open); // the press took the line, it did not close the panel
    EXPECT_EQ (picker().rangeDrag, 1);
    // 2 px off the line of 50 still snaps to 50; the same point with Ctrl held gives a value
    // between two notes.
    bench->dragToPoint ({ (int) x, (int) pianoroll::designrange::lineY (geo, 50.0) + 2 });
    EXPECT_EQ (look.exprPitchMin, 50.0);
    bench->dragToPoint ({ (int) x, (int) pianoroll::designrange::lineY (geo, 50.0) + 2 }, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_NE (look.exprPitchMin, std::round (look.exprPitchMin)); // Ctrl: between whole notes
    // Far below the grid, where the pitch under the mouse would be negative, the edge must not go
    // under 0.
    bench->dragToPoint ({ (int) x, (int) grid.getBottom() + 4000 });
    EXPECT_GE (look.exprPitchMin, 0.0);
    bench->release();
    EXPECT_EQ (picker().rangeDrag, 0);
    EXPECT_EQ (look.exprPitchMax, 67.0);

    // Anywhere else outside the card the press closes the panel.
    press ({ x, pianoroll::designrange::lineY (geo, 61.0) });
    // Pitch 61 lies between the two lines, the low one having been dragged down and the high one
    // still at 67, so the press takes neither of them.
    EXPECT_FALSE (picker().open);
}

TEST (DesignRangeField, ReadsNoteNumbersFrequenciesAndNoteNames)
{
    // Octaves count so that C5 is 60: octave * 12 plus the semitone, which makes bb3 36 + 10 = 46.
    // A name without an octave is read in octave 5. Pitches outside 0..127 are refused: g9 is 115,
    // but g#10 would be 128. Frequencies are measured from 440 Hz as 69 with 12 to the octave, so
    // 880 gives 81.
    const struct
    {
        const char* text;
        bool hz;      ///< the range shows Hz: plain numbers are frequencies
        double pitch; ///< negative: refused
    } cases[] = {
        { "64", false, 64.0 },      { " 60.5 ", false, 60.5 },   { "440hz", false, 69.0 },   { "440 Hz", false, 69.0 },
        { "880HZ", false, 81.0 },   { "440", true, 69.0 },       { "8.18", true, 0.0 }, { "C5", false, 60.0 },
        { "c", false, 60.0 },       { "a", false, 69.0 },        { "a5", false, 69.0 },      { "c#4", false, 49.0 },
        { "bb3", false, 46.0 },     { "Db5", false, 61.0 },      { "D\xe2\x99\xad" "5", false, 61.0 }, { "C \xe2\x99\xaf 5", false, 61.0 },
        { "c#-1", false, -1.0 },    { "a4", false, 57.0 },       { "abc", false, -1.0 },     { "", false, -1.0 },
        { "128", false, -1.0 },     { "-3", false, -1.0 },       { "0hz", false, -1.0 },     { "1.2.3", false, -1.0 },
        { "H4", false, -1.0 },      { "99999hz", false, -1.0 },  { "g9", false, 115.0 },     { "g#10", false, -1.0 },
        { "c4x", false, -1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The sharp and flat signs in the table are UTF-8 bytes, hence fromUTF8. One literal is
        // split before its 5 because a hex escape would otherwise take that digit in as well.
        const double v = pianoroll::designrange::parsePitchRangeText (juce::String::fromUTF8 (c.text), 440.0, c.hz);
        if (c.pitch < 0.0)
            EXPECT_LT (v, 0.0);
        else
            EXPECT_NEAR (v, c.pitch, 0.01); // 8.18 Hz is a hair above MIDI 0
    }
    EXPECT_LT (pianoroll::designrange::parsePitchRangeText ("440hz", 0.0, false), 0.0); // no reference: no frequencies
}

TEST_F (DesignPages, ARangeButtonOpensAFieldThatKeepsWhatItReads)
{
    tab (2);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.sources[1]; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.global; });
    auto& look = bench->state().look;
    // The reference is to the state that holds the editor, not to the editor itself, which is made
    // when a range button is pressed and is gone after Return.
    auto& field = context().registries.folderStates.get<pianoroll::DesignRangeField>();
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.rangeHigh; });
    ASSERT_NE (field.editor, nullptr);
    EXPECT_EQ (field.editor->getParentComponent(), &bench->roll());
    field.editor->setText ("D5");
    // Runs the editor's own handler directly, so the test does not depend on keyboard focus. D5 is
    // 5 * 12 + 2 = 62.
    field.editor->onReturnKey();
    EXPECT_EQ (field.editor, nullptr);
    EXPECT_EQ (look.exprPitchMax, 62.0);

    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.rangeLow; });
    field.editor->setText ("not a pitch");
    field.editor->onReturnKey();
    EXPECT_EQ (look.exprPitchMin, 0.0); // unchanged
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.rangeLow; });
    field.editor->setText ("50");
    // 50 is a readable pitch, so the unchanged 0.0 shows that Escape drops the text without
    // applying it.
    field.editor->onEscapeKey();
    EXPECT_EQ (look.exprPitchMin, 0.0);
}

TEST_F (DesignPages, TheGradientNameTakesTwentyCharactersAndTakesTheKeysBeforeTheDesignName)
{
    tab (2);
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.on; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.presets[2]; });
    clickPage ([] (const pianoroll::NoteDesignBoxes& b) { return b.saveGradient; });
    ASSERT_TRUE (picker().gradientNaming);
    picker().designNaming = true; // both rows open: the gradient's takes the keys
    bench->typeKey ("Backspace"); // on an empty name: nothing
    // Keys 21 to 25 are still reported as handled, though the name has stopped growing at 20.
    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE (bench->typeKey ("g"));
    EXPECT_EQ (picker().gradientNameText, juce::String::repeatedString ("g", 20));
    EXPECT_TRUE (picker().designNameText.isEmpty());
    // Takes one character off the 20, so Return saves the gradient under a name of 19.
    bench->typeKey ("Backspace");
    bench->typeKey ("Return");
    ASSERT_EQ (picker().savedGradients.size(), 1u);
    EXPECT_EQ (picker().savedGradients[0].name, juce::String::repeatedString ("g", 19));
    EXPECT_FALSE (picker().gradientNaming);
    // Then the design's row takes them; Escape empties and ends it.
    bench->typeKey ("d");
    EXPECT_EQ (picker().designNameText, "d");
    bench->typeKey ("Escape");
    EXPECT_FALSE (picker().designNaming);
    EXPECT_TRUE (picker().designNameText.isEmpty());
}
