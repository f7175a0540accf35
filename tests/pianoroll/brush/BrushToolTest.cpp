// The Brush and Cut tools through the roll's bench: strokes become notes as one undo step, the
// BRUSH panel's controls, the razor cut and what the preview and the panel draw.
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/brush/BrushPanel.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace brushtool
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

/** The brush's preferences as the defaults have them, put back after each test. */
struct BrushPrefs
{
    // Declared first because members are initialised in order and the copies below are read
    // through it. It refers to the one shared instance, so a change here is seen by the roll under
    // test.
    glimmerkey::prefs::Preferences& p = glimmerkey::prefs::Preferences::instance();
    float simplify = p.brushSimplify;
    bool snap = p.brushSnapStart2;
    juce::uint32 colour = p.brushColour;
    std::vector<juce::uint32> recent = p.brushRecentColours;

    // By the time this body runs the member initialisers have already taken their copies, so
    // overwriting the live values loses nothing.
    BrushPrefs()
    {
        p.brushSimplify = 0.3f;
        p.brushSnapStart2 = false;
        // Zero stands for no colour of the brush's own, the value the auto chip sets as well.
        p.brushColour = 0;
        p.brushRecentColours.clear();
    }
    // Runs also when an ASSERT leaves the test early, so a failing test does not pass its settings
    // on to the next one.
    ~BrushPrefs()
    {
        p.brushSimplify = simplify;
        p.brushSnapStart2 = snap;
        p.brushColour = colour;
        p.brushRecentColours = recent;
        p.save(); // the settings file ends as it began: the controls under test save it
    }
};

// A roll with the Brush or Cut tool chosen. The order of the members matters: prefs is built
// before the bench, so the roll starts with the test's settings, and it is destroyed after the
// bench, so the old settings come back once the roll is gone.
struct BrushRoll
{
    BrushPrefs prefs;
    RollBench bench;

    // The tests that read posted MIDI ask for a processor; the others run without one.
    explicit BrushRoll (int tool = pr::toolBrush, bool withProcessor = false) : bench ({ 1000, 600, 1.0f, withProcessor })
    {
        bench.state().tool.tool = tool;
        bench.showAround (0.5, 62.0);
    }

    // A reference to the roll's live state, so a test sees the change a press makes without
    // fetching it again.
    pr::BrushState& brush() { return bench.roll().registries().folderStates.get<pr::BrushState>(); }
    // Worked out afresh from the view, the brush state and the preferences. A layout kept in a
    // variable does not follow a later drag of the panel or change of colours.
    pr::BrushPanelLayout panel() { return pr::brushpanel::layOut (bench.state(), bench.geometry(), brush(), prefs.p); }

    void pressPanelAt (juce::Point<float> p) { bench.pressAt (p.roundToInt()); bench.release(); }

    // Hands out copies, which stay valid and can be sorted after the sequence changes. The tests
    // that need the notes in time order sort them by themselves.
    std::vector<glimmerkey::model::NoteData> notes()
    {
        std::vector<glimmerkey::model::NoteData> out;
        for (const auto& n : bench.sequence().copyNotes())
            out.push_back (n);
        return out;
    }
};

TEST (BrushStroke, AStraightStrokeBecomesOneSelectedNoteAsOneUndoStep)
{
    BrushRoll roll;
    roll.bench.pressOnGrid (2.0, 62.0);
    roll.bench.dragTo (5.0, 62.0, left, 30);
    roll.bench.release();
    const auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 1u);
    const auto& n = notes[0];
    EXPECT_EQ (n.noteNumber, 62);
    // The stroke goes through screen positions on its way to beats, so its ends are compared
    // within 0.05.
    EXPECT_NEAR (n.startBeat, 2.0, 0.05);
    EXPECT_NEAR (n.startBeat + n.lengthBeats, 5.0, 0.05);
    ASSERT_EQ (n.pitchPoints.size(), 2u);
    EXPECT_EQ (n.pitchPoints.front().time, 0.0);
    EXPECT_EQ (n.pitchPoints.back().time, 1.0);
    EXPECT_EQ (roll.bench.state().selection.primaryId, n.id);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_FALSE (roll.brush().strokeActive);

    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (roll.notes().empty()) << "one undo takes the whole stroke away";
}

TEST (BrushStroke, AZigzagMakesOneNotePerLegAndTheNotesFollowTheStroke)
{
    BrushRoll roll;
    roll.bench.pressOnGrid (1.0, 60.0);
    // The three drags belong to one press with no release between them. Time turns at beats 4 and
    // 2, which gives the legs 1 to 4, 4 to 2 and 2 to 6.
    roll.bench.dragTo (4.0, 63.0, left, 30);
    roll.bench.dragTo (2.0, 63.0, left, 20);
    roll.bench.dragTo (6.0, 60.0, left, 40);
    roll.bench.release();
    const auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (roll.bench.state().selection.notes.size(), 3u);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    // The first leg rises three semitones from its start to its end, as drawn.
    const auto& first = notes[0].startBeat < notes[1].startBeat ? notes[0] : notes[1];
    // Point pitches are offsets from the note number, so both are added to get what sounds. With a
    // note number of 62, for instance, a leg from 60 to 63 has offsets near -2 and 1.
    const double begin = first.noteNumber + glimmerkey::model::evaluatePitchCurve (first.pitchPoints, 0.0);
    const double end = first.noteNumber + glimmerkey::model::evaluatePitchCurve (first.pitchPoints, 1.0);
    EXPECT_NEAR (begin, 60.0, 0.6);
    EXPECT_NEAR (end, 63.0, 0.6);
}

TEST (BrushStroke, ShiftHoldsThePitchOfTheLastSampleAndEscapeDropsTheStroke)
{
    {
        BrushRoll roll;
        roll.bench.pressOnGrid (2.0, 62.0);
        roll.bench.dragTo (3.0, 62.0, left, 10);
        // The pointer climbs to 67 with Shift held from beat 3 on, while the stroke has to stay at
        // 62.
        roll.bench.dragTo (5.0, 67.0, shiftLeft, 20);
        roll.bench.release();
        const auto notes = roll.notes();
        ASSERT_EQ (notes.size(), 1u);
        // 0.95 of a note from beat 2 to 5 is beat 4.85, deep in the locked part. Without the lock
        // the pitch there would be about 66.6.
        const double late = notes[0].noteNumber + glimmerkey::model::evaluatePitchCurve (notes[0].pitchPoints, 0.95);
        EXPECT_NEAR (late, 62.0, 0.51) << "the locked part stays on the semitone it started at";
    }
    {
        BrushRoll roll;
        roll.bench.pressOnGrid (2.0, 62.0);
        roll.bench.dragTo (5.0, 62.0, left, 10);
        // Escape comes while the button is still down, so the release after it must find no stroke
        // left to turn into a note.
        roll.bench.typeKey ("Escape");
        roll.bench.release();
        EXPECT_TRUE (roll.notes().empty());
        EXPECT_EQ (roll.bench.undoDepth(), 0);
        EXPECT_FALSE (roll.brush().strokeActive);
    }
}

TEST (BrushStroke, TheBrushColourAndSnapStartApply)
{
    BrushRoll roll;
    // Set after the roll was built: the stroke has to take the colour and the snap setting as they
    // are when it is drawn.
    roll.prefs.p.brushColour = 0xffff8800;
    roll.prefs.p.brushSnapStart2 = true;
    // Beat 2.1 lies between the quarter lines at 2.0 and 2.25, so an unsnapped start would leave a
    // remainder near 0.1 below.
    roll.bench.pressOnGrid (2.1, 62.0);
    roll.bench.dragTo (5.0, 62.0, left, 30);
    roll.bench.release();
    const auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_TRUE (notes[0].hasCustomColours);
    EXPECT_EQ (notes[0].colourA, 0xffff8800u);
    EXPECT_EQ (notes[0].colourB, 0xffff8800u);
    EXPECT_FALSE (notes[0].designDefault);
    EXPECT_NEAR (std::fmod (notes[0].startBeat, 0.25), 0.0, 1e-9) << "the start is on the grid";
}

TEST (BrushStroke, HighlightSelectTogglesNotesInsteadOfPainting)
{
    BrushRoll roll;
    const int id = roll.bench.addNote (62, 3.0, 1.0);
    roll.bench.pressOnNote (3.5, 62.0, ctrlLeft);
    roll.bench.release();
    EXPECT_TRUE (roll.bench.state().selection.notes.contains (id));
    EXPECT_EQ (roll.bench.state().selection.primaryId, id);
    // The same press a second time takes the note out of the selection again, and the primary id
    // goes back to -1, meaning none.
    roll.bench.pressOnNote (3.5, 62.0, ctrlLeft);
    roll.bench.release();
    EXPECT_FALSE (roll.bench.state().selection.notes.contains (id));
    EXPECT_EQ (roll.bench.state().selection.primaryId, -1);
    EXPECT_EQ (roll.notes().size(), 1u);
    // Selecting is no edit, and the note put in by the bench does not count as an undo step
    // either.
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (BrushStroke, TheStrokeSoundsOnThePreviewChannelAndTheReleaseSilencesIt)
{
    BrushRoll roll (pr::toolBrush, true);
    // The result is dropped on purpose: this takes away what was posted so far, so the loop below
    // sees the messages of the press.
    roll.bench.postedMidi();
    roll.bench.pressOnGrid (2.0, 62.0);
    bool noteOn = false;
    for (const auto& m : roll.bench.postedMidi())
        if (m.getChannel() == 16 && m.isNoteOn())
        {
            EXPECT_EQ (m.getNoteNumber(), 62);
            EXPECT_EQ (m.getVelocity(), 80);
            noteOn = true;
        }
    EXPECT_TRUE (noteOn);
    roll.bench.dragTo (4.0, 63.0, left, 8);
    bool bent = false;
    // 8192 is the centre of the 14-bit pitch wheel. The stroke climbs from 62 to 63, so the wheel
    // must go above it.
    for (const auto& m : roll.bench.postedMidi())
        bent = bent || (m.getChannel() == 16 && m.isPitchWheel() && m.getPitchWheelValue() > 8192);
    EXPECT_TRUE (bent);
    roll.bench.release();
    // The note-off has to name 62, the note that was started, although the pointer now stands at
    // 63 and the difference was made by bending.
    bool noteOff = false;
    for (const auto& m : roll.bench.postedMidi())
        noteOff = noteOff || (m.getChannel() == 16 && m.isNoteOff() && m.getNoteNumber() == 62);
    EXPECT_TRUE (noteOff);
}

TEST (BrushStroke, APressOnAPitchPointEditsThePointInsteadOfPainting)
{
    BrushRoll roll;
    const int id = roll.bench.addNote (62, 2.0, 4.0);
    // `a` keeps its default time and pitch as the first point; `b` is the one in the middle that
    // gets pressed.
    glimmerkey::model::PitchPoint a, b, c;
    b.time = 0.5;
    b.pitch = 1.0;
    c.time = 1.0;
    roll.bench.sequence().setPitchPoints (id, { a, b, c });
    // The points were written straight to the sequence, so the roll has to take up the change
    // before the press looks for a point.
    roll.bench.roll().syncModelSnapshot();
    const auto at = pr::curveGeometry::pointOnScreen (roll.bench.geometry(), *roll.bench.note (id), 1).roundToInt();
    roll.bench.pressAt (at);
    // Screen y grows downwards, so minus one row height is up one semitone: the point goes from
    // 1.0 to about 2.0, clear of the 1.5 asked for below.
    roll.bench.dragToPoint (at.translated (0, -(int) roll.bench.geometry().rowHeight()), left, 4);
    roll.bench.release();
    EXPECT_EQ (roll.notes().size(), 1u) << "no stroke";
    EXPECT_GT (roll.bench.note (id)->pitchPoints[1].pitch, 1.5) << "the point moved up";
}

TEST (BrushStroke, StrokesLeavingTheWindowStillMakeNotesInsideTheRanges)
{
    struct Case
    {
        const char* name;
        juce::Point<int> to;
    } cases[] = {
        { "past the left edge and above the top", { -200, -300 } },
        { "past the right edge and below the bottom", { 5000, 4000 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrushRoll roll;
        // Scrolled so that the view begins before beat 0; a stroke to the left can then reach
        // negative beats, which no note may start at.
        roll.bench.state().view.scrollX = -2.0f;
        roll.bench.pressOnGrid (0.5, 62.0);
        roll.bench.dragToPoint (c.to, left, 20);
        roll.bench.release();
        // How many notes come out is left open. Whatever is made has to lie in range, and none at
        // all passes too.
        for (const auto& n : roll.notes())
        {
            EXPECT_GE (n.startBeat, 0.0);
            EXPECT_GE (n.noteNumber, 0);
            EXPECT_LE (n.noteNumber, 127);
            // The finite check matters because infinity would pass the comparison with zero on its
            // own.
            EXPECT_TRUE (std::isfinite (n.lengthBeats) && n.lengthBeats > 0.0);
            for (const auto& p : n.pitchPoints)
                EXPECT_TRUE (std::isfinite (p.pitch) && p.time >= 0.0 && p.time <= 1.0);
        }
        // A stroke that leaves no note may add no undo step, but one stroke never adds two.
        EXPECT_LE (roll.bench.undoDepth(), 1);
    }
}

TEST (BrushStroke, AStrokeHeldAtTheGridsRightEdgeScrollsOnAndPaintsPastTheOldEdge)
{
    // A phrase longer than the view is painted in one stroke: the pointer held at the edge moves
    // the view on, and the stroke follows the content under the still pointer.
    BrushRoll roll;
    const auto grid = roll.bench.geometry().noteGridArea();
    // Taken before the drag, as the view's edge stands for a later beat once it has scrolled.
    const double oldEdge = roll.bench.geometry().xToBeat (grid.getRight());
    // Fixed as a screen height before the press, so the stroke runs level towards the edge.
    const float y = roll.bench.pointAt (2.0, 62.0).toFloat().y;
    roll.bench.pressOnGrid (2.0, 62.0);
    const juce::Point<int> atEdge (juce::roundToInt (grid.getRight() - 8.0f), juce::roundToInt (y));
    roll.bench.dragToPoint (atEdge, left, 20);
    // The pointer does not move in these 40 events. Repeating the same position is what stands in
    // for holding it at the edge.
    for (int held = 0; held < 40; ++held)
        roll.bench.dragToPoint (atEdge, left, 1);
    EXPECT_GT (roll.bench.geometry().xToBeat (grid.getRight()), oldEdge + 2.0) << "the view did not scroll on";
    roll.bench.release();
    const auto notes = roll.notes();
    ASSERT_FALSE (notes.empty());
    double end = 0.0;
    // Takes the furthest end of all notes, since the order in which they come back is not relied
    // on.
    for (const auto& n : notes)
        end = std::max (end, n.startBeat + n.lengthBeats);
    EXPECT_GT (end, oldEdge + 2.0) << "the stroke stopped where the view first ended";
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (BrushStroke, LettingGoOfTheRightButtonEndsTheSoundButTheStrokeGoesOn)
{
    BrushRoll roll (pr::toolBrush, true);
    const juce::ModifierKeys both (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);
    roll.bench.pressOnGrid (2.0, 62.0);
    roll.bench.dragTo (3.0, 62.0, both, 6);
    // Empties the posted messages while both buttons are down, so a note-off found below was sent
    // after the right button was let go.
    roll.bench.postedMidi();
    // The same drag goes on with the left button alone, which is how the roll learns that the
    // right one is up.
    roll.bench.dragTo (5.0, 64.0, left, 10);
    // Looked for before the release, since the release would end the note anyway.
    bool silenced = false;
    for (const auto& m : roll.bench.postedMidi())
        silenced = silenced || (m.getChannel() == 16 && m.isNoteOff() && m.getNoteNumber() == 62);
    EXPECT_TRUE (silenced);
    roll.bench.release();
    ASSERT_EQ (roll.notes().size(), 1u);
    EXPECT_NEAR (roll.notes()[0].startBeat + roll.notes()[0].lengthBeats, 5.0, 0.1) << "the stroke went on to the end";
}

TEST (BrushPanel, TheSliderTheToggleAndTheColoursSetTheirPreferences)
{
    BrushRoll roll;
    auto l = roll.panel();
    ASSERT_TRUE (l.shown());
    // The left end of the track stands for 0.05 and not for zero, so the slider can't switch the
    // simplification off.
    roll.pressPanelAt ({ l.sliderTrack.getX(), l.sliderTrack.getCentreY() });
    EXPECT_FLOAT_EQ (roll.prefs.p.brushSimplify, 0.05f);
    roll.bench.pressAt (l.sliderTrack.getCentre().roundToInt());
    // 400 px to the right of the centre lies past the track; the value has to stop at 1.0.
    roll.bench.dragToPoint (l.sliderTrack.getCentre().roundToInt().translated (400, 0));
    roll.bench.release();
    EXPECT_FLOAT_EQ (roll.prefs.p.brushSimplify, 1.0f) << "dragged past the right end";

    roll.pressPanelAt (l.snapRow.getCentre());
    EXPECT_TRUE (roll.prefs.p.brushSnapStart2);

    roll.prefs.p.brushRecentColours = { 0xff112233, 0xff445566 };
    roll.prefs.p.brushColour = 0xff112233;
    // The layout is fetched again because the recent colours it was built from have just changed.
    l = roll.panel();
    roll.pressPanelAt (l.recentSlots[1].getCentre());
    EXPECT_EQ (roll.prefs.p.brushColour, 0xff445566u);
    EXPECT_EQ (roll.prefs.p.brushRecentColours, (std::vector<juce::uint32> { 0xff445566, 0xff112233 })) << "moved to the front, not doubled";
    // Two colours are in the list, so slot 4 is drawn without one and has nothing to set.
    roll.pressPanelAt (l.recentSlots[4].getCentre());
    EXPECT_EQ (roll.prefs.p.brushColour, 0xff445566u) << "an empty slot changes nothing";
    roll.pressPanelAt (l.autoChip.getCentre());
    EXPECT_EQ (roll.prefs.p.brushColour, 0u);
}

TEST (BrushPanel, ThePickedColourSwatchOpensTheRollsPickerOnTheBrushColour)
{
    // The picker's starting colour is chosen in this order: the brush's own, then the first recent
    // one, then the theme's. The three cases stop at one stage each.
    struct Case
    {
        juce::uint32 brush;
        std::vector<juce::uint32> recent;
        bool themeColour; ///< neither is set: the picker starts on the theme's note colour
    };
    for (const auto& c : { Case { 0xff112233, { 0xff445566 }, false }, Case { 0, { 0xff445566, 0xff778899 }, false },
                           Case { 0, {}, true } })
    {
        SCOPED_TRACE (c.brush);
        BrushRoll roll;
        roll.prefs.p.brushColour = c.brush;
        roll.prefs.p.brushRecentColours = c.recent;
        const auto& context = roll.bench.roll().context();
        auto& picker = pr::notedesign::pickerOf (context);
        // Remembered because the note design picker is borrowed for the brush; cancelling has to
        // bring back the tab it was on.
        const auto designTab = picker.tab;
        roll.pressPanelAt (roll.panel().colourChip.getCentre());
        ASSERT_TRUE (picker.open);
        EXPECT_TRUE (picker.brushMode);
        // With brush 0 and the recent colours 0xff445566 and 0xff778899 the start is 0xff445566.
        // The theme is tested first, as its case has no recent colour for front() to read.
        const auto start = c.themeColour ? context.services.themes->currentNoteColour().getARGB()
                                         : c.brush != 0 ? c.brush : c.recent.front();
        EXPECT_EQ (picker.colourA, start);
        EXPECT_EQ (picker.colourB, start);

        // Cancel closes it alone; Apply keeps the picker's colour as the brush colour.
        roll.pressPanelAt (pr::notedesign::boxesOf (context).cancel.getCentre());
        EXPECT_FALSE (picker.open);
        EXPECT_FALSE (picker.brushMode);
        EXPECT_EQ (picker.tab, designTab);
        EXPECT_EQ (roll.prefs.p.brushColour, c.brush);
        roll.pressPanelAt (roll.panel().colourChip.getCentre());
        ASSERT_TRUE (picker.open);
        // Writes the picker's colour directly in place of working its controls; Apply must then
        // carry it over to the preference.
        picker.colourA = 0xffaa5500;
        roll.pressPanelAt (pr::notedesign::boxesOf (context).apply.getCentre());
        EXPECT_FALSE (picker.open);
        EXPECT_EQ (roll.prefs.p.brushColour, 0xffaa5500u);
        // Stops the test if the list is empty, because front() on an empty vector is undefined.
        ASSERT_FALSE (roll.prefs.p.brushRecentColours.empty());
        EXPECT_EQ (roll.prefs.p.brushRecentColours.front(), 0xffaa5500u);
    }
}

TEST (BrushPanel, APressInsideThePanelNeverPaintsAndItsTitleDragsIt)
{
    BrushRoll roll;
    const auto l = roll.panel();
    // A spot just under the separator, inside the panel. The drag to the left must not turn into a
    // stroke on the grid below.
    roll.bench.pressAt (l.separator.getCentre().roundToInt().translated (0, 4));
    roll.bench.dragToPoint (l.separator.getCentre().roundToInt().translated (-80, 4));
    roll.bench.release();
    EXPECT_TRUE (roll.notes().empty());
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    roll.bench.pressAt (l.title.getCentre().roundToInt());
    roll.bench.dragToPoint (l.title.getCentre().roundToInt().translated (-100, 30));
    roll.bench.release();
    // Asks for the layout again: `l` still holds the place before the drag and serves as the
    // starting point to compare with.
    EXPECT_NEAR (roll.panel().panel.getX(), l.panel.getX() - 100.0f, 1.0f);
    EXPECT_NEAR (roll.panel().panel.getY(), l.panel.getY() + 30.0f, 1.0f);
    // It can go left of its place but never right of it.
    roll.bench.pressAt (roll.panel().title.getCentre().roundToInt());
    // The panel stands 100 px left of its place, so a 400 px pull to the right would overshoot by
    // 300. It has to stop where it began.
    roll.bench.dragToPoint (roll.panel().title.getCentre().roundToInt().translated (400, 0));
    roll.bench.release();
    EXPECT_NEAR (roll.panel().panel.getX(), l.panel.getX(), 1.0f);
}

TEST (BrushPanel, ThePanelAndThePreviewAreDrawn)
{
    BrushRoll roll;
    const auto l = roll.panel();
    const auto image = roll.bench.render();
    // The report tells which drawing routines ran in the last render. It is asserted here because
    // the next line asks for this routine's bounds.
    ASSERT_TRUE (roll.bench.paintReport().contains ("drawBrushPanel"));
    EXPECT_TRUE (roll.bench.paintReport().boundsOf ("drawBrushPanel").contains (l.panel.toNearestInt()));
    // The panel's body is the dark card, not the grid below it.
    const auto body = image.getPixelAt ((int) l.separator.getCentreX(), (int) l.separator.getY() + 30);
    EXPECT_LT (body.getBrightness(), 0.15f);

    roll.bench.pressOnGrid (1.0, 60.0);
    roll.bench.dragTo (3.0, 60.0, left, 10);
    // Rendered with the button still down: the preview belongs to the stroke under way and must be
    // gone once the release has made the notes.
    roll.bench.render();
    EXPECT_TRUE (roll.bench.paintReport().contains ("drawBrushPreview"));
    roll.bench.release();
    roll.bench.render();
    EXPECT_FALSE (roll.bench.paintReport().contains ("drawBrushPreview"));

    roll.bench.state().tool.tool = pr::toolPencil;
    roll.bench.render();
    EXPECT_FALSE (roll.bench.paintReport().contains ("drawBrushPanel")) << "only the Brush tool shows it";
}

TEST (CutTool, ALineAcrossANoteCutsItInTwoAsOneUndoStep)
{
    BrushRoll roll (pr::toolCut);
    const int id = roll.bench.addNote (62, 2.0, 4.0);
    // The line runs from above the note to below it, so it crosses pitch 62 about halfway. Without
    // snapping the cut would fall near 3.95, outside the 0.02 allowed below.
    roll.bench.pressOnGrid (3.9, 64.0);
    roll.bench.dragTo (4.0, 60.0, left, 6);
    // The razor line is drawn during the drag, so it has to be rendered before the release ends
    // it.
    roll.bench.render();
    EXPECT_TRUE (roll.bench.paintReport().contains ("drawRazorLine"));
    roll.bench.release();
    auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 2u);
    // Sorted by start so that index 0 is the left piece, whichever one the cut added to the
    // sequence last.
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    EXPECT_NEAR (notes[0].startBeat, 2.0, 1e-9);
    EXPECT_NEAR (notes[0].lengthBeats, 2.0, 0.02) << "the start snapped to beat 4";
    EXPECT_NEAR (notes[1].startBeat, 4.0, 0.02);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    EXPECT_FALSE (roll.brush().razorActive);
    roll.bench.typeKey ("Ctrl+Z");
    ASSERT_EQ (roll.notes().size(), 1u);
    // The undo has to bring the note back under its old id, or whatever still refers to it by that
    // id would miss it.
    EXPECT_TRUE (roll.bench.note (id).has_value());
}

TEST (CutTool, AltCutsWhereTheMouseIsAndALineOverNothingCutsNothing)
{
    BrushRoll roll (pr::toolCut);
    roll.bench.addNote (62, 2.0, 4.0);
    roll.bench.pressOnGrid (3.9, 64.0, altLeft);
    EXPECT_TRUE (roll.brush().razorActive) << "armed even with no note under it";
    roll.bench.dragTo (3.9, 60.0, altLeft, 6);
    roll.bench.release();
    auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 2u);
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    // Snapped to the grid the cut would be at 4.0, more than the 0.03 allowed away from 3.9.
    EXPECT_NEAR (notes[1].startBeat, 3.9, 0.03);

    // A line far from the note. It must add no note and no undo step, so the depth stays at the 1
    // of the first cut.
    roll.bench.pressOnGrid (10.0, 70.0);
    roll.bench.dragTo (10.0, 68.0, left, 4);
    roll.bench.release();
    EXPECT_EQ (roll.notes().size(), 2u);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}
TEST (CutTool, BothEndsOfASteepLineSnapSoItCutsOnTheBeat)
{
    // Drawn by hand a line is never quite vertical: from a little before beat 6 to a little after,
    // both ends land on beat 6 and so does the cut.
    BrushRoll roll (pr::toolCut);
    roll.bench.addNote (62, 4.0, 4.0);
    // Unsnapped, the line would cross pitch 62 near 6.005. The checks allow 1e-9, so both ends
    // must really land on beat 6.
    roll.bench.pressOnGrid (5.97, 64.0);
    roll.bench.dragTo (6.04, 60.0, left, 6);
    roll.bench.release();
    auto notes = roll.notes();
    ASSERT_EQ (notes.size(), 2u);
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
    EXPECT_NEAR (notes[0].lengthBeats, 2.0, 1e-9);
    EXPECT_NEAR (notes[1].startBeat, 6.0, 1e-9);
}

TEST (CutTool, CtrlDropsThePiecesAfterTheCutShiftThoseBeforeItAndTheyFlashAsTheyGo)
{
    // Kept as plain ints so that the cases can combine them and the left button can be added
    // further down.
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    const struct
    {
        const char* name;
        int held;
        std::vector<double> keptStarts, flashedStarts;
    } cases[] = {
        { "no key: both pieces stay", 0, { 2.0, 4.0 }, {} },
        { "Shift: the piece before the cut goes", shift, { 4.0 }, { 2.0 } },
        { "Ctrl: the piece after the cut goes", ctrl, { 2.0 }, { 4.0 } },
        { "Ctrl+Shift: as Ctrl", ctrl | shift, { 2.0 }, { 4.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrushRoll roll (pr::toolCut);
        roll.bench.addNote (62, 2.0, 4.0);
        // The flash draws only in a window on screen: what the roll held of each note asked to
        // flash is what the bench can see.
        std::vector<double> flashed;
        // A reference to the roll's own hook, so that assigning to it replaces what the cut calls.
        auto& flash = roll.bench.roll().context().hooks.flashNotes;
        // The capture copies the old hook into `drawn` before the assignment replaces it, and the
        // new one calls it at the end, so the roll still does its own work. Capturing a reference
        // instead would make the hook call itself.
        flash = [&roll, &flashed, drawn = flash] (const std::vector<int>& ids) {
            // The ids are looked up as the hook is called. The roll must therefore flash a piece
            // while its model still holds it; if it removed the piece first, findById would give
            // null and the list would stay empty.
            for (const int id : ids)
                if (const auto* n = roll.bench.roll().context().model.notes().findById (id))
                    flashed.push_back (n->startBeat);
            drawn (ids);
        };
        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | c.held);
        roll.bench.pressOnGrid (4.0, 64.0, mods);
        roll.bench.dragTo (4.0, 60.0, mods, 6);
        // Sent straight to the input, because the keys must still be down as the left button goes
        // up. bench.release() takes no keys here.
        roll.bench.input().mouseUp (roll.bench.pointAt (4.0, 60.0), juce::ModifierKeys (c.held));
        std::vector<double> starts;
        for (const auto& n : roll.notes())
            starts.push_back (n.startBeat);
        // Sorted because the comparison below is element by element, while the order in the
        // sequence is open.
        std::sort (starts.begin(), starts.end());
        EXPECT_EQ (starts, c.keptStarts);
        EXPECT_EQ (flashed, c.flashedStarts);
        // Cutting and dropping a piece count as one step: a single undo has to bring back the
        // whole note, not a half.
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (roll.notes().size(), 1u);
    }
}
} // namespace brushtool
