// The Set Pitch panel as a user drives it: it opens on points or notes showing their pitch, a
// typed pitch (name, cents, step name or frequency) is applied as one undo step, and text that
// is not a pitch is said to be so while nothing changes.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;
namespace setPitchPanel = glimmerkey::pianoroll::setPitchPanel;

namespace setpitchtest
{
// Builds a curve point from a time and a pitch, leaving its other fields at their defaults. The
// pitch counts in semitones from the key of the note that owns the point, so 0.25 on key 57 sounds
// at 57.25.
PitchPoint pointAt (double time, double pitch)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

// Fixture with its own roll and two notes: `curved` on key 57 carries a pitch curve, `plain` on
// key 60 has none. Building it adds nothing to the undo history, so the tests can compare
// undoDepth() with 0 or 1 directly.
struct Panel
{
    // layout() repeats this 1000 by 600 size. The two must agree, or the presses computed from the
    // layout would miss the panel's buttons.
    RollBench bench { { 1000, 600 } };
    int curved = -1, plain = -1;

    Panel()
    {
        bench.showAround (3.0, 60.0);
        curved = bench.addNote (57, 4.0, 2.0);
        // The three points sound at 57.25, 58.0 and 57.0. The middle offset of 1.0 is the value
        // that the refusal and cancel tests look for afterwards to show the note was left as it
        // was.
        bench.sequence().setPitchPoints (curved, { pointAt (0, 0.25), pointAt (0.5, 1.0), pointAt (1, 0) });
        plain = bench.addNote (60, 8.0, 1.0);
        bench.tick();
    }
    bool isOpen() { return isModalOpen (bench.state(), "setPitch"); }
    // Opens the panel on points of the curved note, given by their index in its curve. The last
    // argument, the list of whole notes, stays empty here; the whole-note tests fill it and leave
    // the points empty.
    void openOnPoints (std::initializer_list<int> indexes)
    {
        glimmerkey::pianoroll::PointSelection points;
        for (const int i : indexes)
            points.insert (curved, i);
        setPitchPanel::open (bench.roll().context(), points, {});
    }
    /** Clears the focused field and types `text` into it. */
    void type (const juce::String& text)
    {
        // Eighty backspaces empty whatever the field shows, whether its text is selected or the
        // caret stands at the end. A text longer than 80 characters would need more, or its start
        // would stay in front of the new one.
        for (int i = 0; i < 80; ++i)
            bench.input().pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
        // Sends one key press per character, with the character itself as the key's text, so the
        // cent sign gets in the same way as letters do.
        for (const auto c : text)
            bench.input().pressKey (juce::KeyPress ((int) c, {}, c));
    }
    void pressReturn() { bench.input().pressKey (juce::KeyPress (juce::KeyPress::returnKey)); }
    juce::Point<int> centreOf (juce::Rectangle<float> r) { return r.getCentre().roundToInt(); }
    setPitchPanel::Layout layout() { return setPitchPanel::layoutFor (1000, 600, bench.geometry().uiScale()); }
};

// Point 0 sounds at 57 + 0.25 = 57.25. Octaves count from C5 = 60, which makes key 57 A4 and gives
// "A4 +25". The frequency is 440 * 2^((57.25 - 69) / 12) = 223.20 Hz, since the reference belongs
// to key 69. The texts are in the order note, frequency, reference.
TEST (SetPitchPanel, OpensOnAPointWithItsNameAndFrequency)
{
    Panel p;
    p.openOnPoints ({ 0 });
    ASSERT_TRUE (p.isOpen());
    const auto& state = p.bench.roll().context().registries.folderStates.get<glimmerkey::pianoroll::SetPitchState>();
    EXPECT_EQ (state.texts[0], juce::String (juce::CharPointer_UTF8 ("A4 +25\xc2\xa2")));
    EXPECT_EQ (state.texts[1], "223.20");
    EXPECT_EQ (state.texts[2], "440.0");
}

TEST (SetPitchPanel, TypedPitchesTable)
{
    struct Case
    {
        const char* what;
        int edo;
        int mode; // 0 name, 1 frequency
        juce::String text;
        // The absolute pitch both points must reach, with C5 as 60. "880" gives 69 + 12 * log2(880
        // / 440) = 81. "C +40" has no octave, so it is no step name of the 19-step division; it
        // falls back on note names, where a bare C means C5, and gives 60.4.
        double pitch;
    };
    const Case cases[] = {
        { "name with cents", 12, 0, "C4 +40", 48.4 },
        { "frequency", 12, 1, "880", 81.0 },
        { "step name on 19-EDO", 19, 0, "C5 +10", 60.1 },
        { "a step name first on 19-EDO", 19, 0, "C4 +40", 48.4 },
        { "a note name without octave on 19-EDO", 19, 0, "C +40", 60.4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Panel p;
        p.bench.state().grid.edo = c.edo;
        // The two points start at different pitches, 57.25 and 58.0, and must both end on the
        // typed one. Point 2 is left out of the selection and has to keep its offset of 0.
        p.openOnPoints ({ 0, 1 });
        if (c.mode == 1)
            p.bench.pressAt (p.centreOf (p.layout().frequencyMode));
        p.type (c.text);
        p.pressReturn();
        EXPECT_FALSE (p.isOpen());
        const auto note = *p.bench.note (p.curved);
        // Points store offsets, so the key is added back before comparing. With the note on key
        // 57, "C4 +40" is stored as 48.4 - 57 = -8.6.
        EXPECT_NEAR (note.noteNumber + note.pitchPoints[0].pitch, c.pitch, 1e-6);
        EXPECT_NEAR (note.noteNumber + note.pitchPoints[1].pitch, c.pitch, 1e-6);
        EXPECT_NEAR (note.pitchPoints[2].pitch, 0.0, 1e-9);
        // Two points moved by one Apply must come back with a single undo.
        EXPECT_EQ (p.bench.undoDepth(), 1);
    }
}

// The typed 60.7 splits by kind of note. The plain one takes the nearest key, 61, and the rest as
// fine pitch, 60.7 - 61 = -0.3. The one with a curve has its points all set to sound at 60.7,
// which flattens the curve. Both changes share one undo step.
TEST (SetPitchPanel, WholeNotesTakeTheKeyAndFinePitchOrAFlatCurve)
{
    Panel p;
    setPitchPanel::open (p.bench.roll().context(), {}, { p.curved, p.plain });
    p.type (juce::String (juce::CharPointer_UTF8 ("C5 +70\xc2\xa2")));
    p.bench.pressAt (p.centreOf (p.layout().apply));
    EXPECT_FALSE (p.isOpen());
    const auto plain = *p.bench.note (p.plain);
    EXPECT_EQ (plain.noteNumber, 61);
    EXPECT_NEAR (plain.microPitch, -0.3, 1e-9);
    const auto curved = *p.bench.note (p.curved);
    for (const auto& point : curved.pitchPoints)
        EXPECT_NEAR (curved.noteNumber + point.pitch, 60.7, 1e-9);
    EXPECT_EQ (p.bench.undoDepth(), 1);
}

TEST (SetPitchPanel, APlainNoteKeepsAtMostHalfASemitoneOfFinePitch)
{
    struct Case
    {
        const char* text;
        int key;
        double micro;
    };
    // G9 is 115. "+1180" makes 126.8, so key 127 with -0.2. "+1280" makes 127.8, which would round
    // to 128; the key stops at 127 and the remaining 0.8 is held at 0.5.
    const Case cases[] = { { "C4 +40", 48, 0.4 }, { "G9 +1180", 127, -0.2 }, { "G9 +1280", 127, 0.5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        Panel p;
        setPitchPanel::open (p.bench.roll().context(), {}, { p.plain });
        p.type (c.text);
        p.pressReturn();
        EXPECT_FALSE (p.isOpen());
        EXPECT_EQ (p.bench.note (p.plain)->noteNumber, c.key);
        EXPECT_NEAR (p.bench.note (p.plain)->microPitch, c.micro, 1e-9);
    }
}

TEST (SetPitchPanel, BadInputSaysWhyAndChangesNothing)
{
    // "C-1", "C#-1" and "G9 +5000" do read as names, at -12, -11 and 165, but lie outside the
    // roll's keys, so they are refused just like text that is no pitch.
    for (const auto& text : { juce::String(), juce::String ("H4"), juce::String ("NaN"), juce::String (",,,"),
                                     juce::String ("C-1"), juce::String ("C#-1"), juce::String ("G9 +5000"), juce::String::repeatedString ("x", 10000) })
    {
        SCOPED_TRACE (text.substring (0, 12));
        Panel p;
        p.openOnPoints ({ 1 });
        p.type (text);
        p.pressReturn();
        EXPECT_TRUE (p.isOpen());
        EXPECT_TRUE (p.bench.toast().startsWith ("Set Pitch:")) << p.bench.toast();
        EXPECT_NEAR (p.bench.note (p.curved)->pitchPoints[1].pitch, 1.0, 1e-9);
        // A refused Apply must not leave an empty step in the history either.
        EXPECT_EQ (p.bench.undoDepth(), 0);
    }
    {
        // A name followed by anything reads as that name: 10,000 C's are a C5.
        Panel p;
        p.openOnPoints ({ 1 });
        p.type (juce::String::repeatedString ("C", 10000));
        p.pressReturn();
        EXPECT_FALSE (p.isOpen());
        const auto note = *p.bench.note (p.curved);
        EXPECT_NEAR (note.noteNumber + note.pitchPoints[1].pitch, 60.0, 1e-9);
    }
    Panel p;
    p.openOnPoints ({ 1 });
    p.bench.pressAt (p.centreOf (p.layout().frequencyMode));
    // A frequency becomes a pitch through a logarithm, so zero or less has no pitch to give.
    p.type ("-5");
    p.pressReturn();
    EXPECT_TRUE (p.isOpen());
    EXPECT_EQ (p.bench.undoDepth(), 0);
}

TEST (SetPitchPanel, CancelCloseOutsideAndEscapeLeaveEverything)
{
    for (int way = 0; way < 4; ++way)
    {
        SCOPED_TRACE (way);
        Panel p;
        p.openOnPoints ({ 1 });
        // C4 is a valid pitch on purpose. If one of the ways out applied the text, the point would
        // drop from 58 to 48 and the undo depth would be 1, and the checks below would show it.
        p.type ("C4");
        const auto l = p.layout();
        if (way == 0)
            p.bench.pressAt (p.centreOf (l.cancel));
        else if (way == 1)
            p.bench.pressAt (p.centreOf (l.close));
        else if (way == 2)
            p.bench.pressAt ({ 5, 5 });
        else
            p.bench.typeKey ("Escape");
        EXPECT_FALSE (p.isOpen());
        EXPECT_NEAR (p.bench.note (p.curved)->pitchPoints[1].pitch, 1.0, 1e-9);
        EXPECT_EQ (p.bench.undoDepth(), 0);
    }
}

TEST (SetPitchPanel, TheModeButtonsMoveTheTypingAndKeepBothTextsWhileTheTitleTakesNothing)
{
    Panel p;
    p.openOnPoints ({ 1 });
    // This is a reference to the live panel state, so the later checks see what each press and key
    // has changed without fetching it again.
    const auto& state = p.bench.roll().context().registries.folderStates.get<glimmerkey::pianoroll::SetPitchState>();
    const auto l = p.layout();
    p.type ("C4 +40");
    p.bench.pressAt (p.centreOf (l.frequencyMode));
    EXPECT_EQ (state.mode, 1);
    // No field is clicked between the mode button and this typing: the button itself has to move
    // the focus.
    p.type ("300");
    EXPECT_EQ (state.texts[0], "C4 +40") << "switching keeps the typed pitch";
    EXPECT_EQ (state.texts[1], "300") << "and the typing now goes to the frequency";
    p.bench.pressAt (p.centreOf (l.noteMode));
    EXPECT_EQ (state.mode, 0);
    p.type ("D4");
    EXPECT_EQ (state.texts[0], "D4");
    EXPECT_EQ (state.texts[1], "300");

    // The title bar, left of the close button, swallows the press.
    p.bench.pressAt ({ (int) l.panel.getX() + 30, (int) l.panel.getY() + 20 });
    EXPECT_TRUE (p.isOpen());
    EXPECT_EQ (state.texts[0], "D4");
    EXPECT_EQ (p.bench.undoDepth(), 0);

    // Apply writes the mode's text, the note pitch here, as one step.
    p.bench.pressAt (p.centreOf (l.apply));
    EXPECT_FALSE (p.isOpen());
    const auto note = *p.bench.note (p.curved);
    EXPECT_NEAR (note.noteNumber + note.pitchPoints[1].pitch, 50.0, 1e-9);
    EXPECT_EQ (p.bench.undoDepth(), 1);
}

// The frequency is measured against the reference typed beside it, so 432 Hz against 432 Hz is
// exactly 69. Against the former 440 it would be about 68.68. The new reference also has to reach
// the roll's tuning.
TEST (SetPitchPanel, ANewReferenceIsKeptWithAValidTarget)
{
    Panel p;
    p.openOnPoints ({ 1 });
    p.bench.pressAt (p.centreOf (p.layout().frequencyMode));
    p.type ("432");
    p.bench.input().pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    p.type ("432");
    // The second Tab takes the focus off the reference field, because Return pressed in that field
    // applies nothing.
    p.bench.input().pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    p.pressReturn();
    EXPECT_FALSE (p.isOpen());
    EXPECT_NEAR (p.bench.state().grid.tuningReferenceHz, 432.0, 1e-9);
    const auto note = *p.bench.note (p.curved);
    EXPECT_NEAR (note.noteNumber + note.pitchPoints[1].pitch, 69.0, 1e-9);
}

// The roll's tuning holds its reference A between 380 and 480 Hz: another one is refused with
// the reason, and nothing changes.
TEST (SetPitchPanel, AReferenceOutsideTheTuningsRangeIsRefused)
{
    for (const char* reference : { "200", "1000", "0", "x" })
    {
        SCOPED_TRACE (reference);
        Panel p;
        p.openOnPoints ({ 1 });
        // The pitch is valid, so a refusal can come from the reference alone.
        p.type ("C4");
        p.bench.input().pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        p.type (reference);
        p.bench.input().pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        p.pressReturn();
        EXPECT_TRUE (p.isOpen());
        EXPECT_EQ (p.bench.toast(), "Set Pitch: the A4 reference must lie between 380 and 480 Hz");
        EXPECT_NEAR (p.bench.note (p.curved)->pitchPoints[1].pitch, 1.0, 1e-9);
        EXPECT_EQ (p.bench.undoDepth(), 0);
    }
}

// A field's text is all selected when it gets the focus, so what the user types replaces the
// pitch shown instead of landing after it; a click in the focused field puts the caret at its end.
TEST (SetPitchPanel, TypingOverTheShownPitchReplacesIt)
{
    // Types without clearing first, unlike Panel::type, whose backspaces would hide a field that
    // did not select its text on focus.
    const auto typeRaw = [] (Panel& p, const juce::String& text) {
        for (const auto c : text)
            p.bench.input().pressKey (juce::KeyPress ((int) c, {}, c));
    };
    {
        SCOPED_TRACE ("typed at once");
        Panel p;
        p.openOnPoints ({ 1 });
        typeRaw (p, "C4 +40");
        p.pressReturn();
        EXPECT_FALSE (p.isOpen());
        const auto note = *p.bench.note (p.curved);
        EXPECT_NEAR (note.noteNumber + note.pitchPoints[1].pitch, 48.4, 1e-9);
    }
    {
        SCOPED_TRACE ("after a click in the field, the text goes on");
        Panel p;
        p.openOnPoints ({ 1 });
        p.type ("C4");
        // The click drops the selection and puts the caret after "C4", so the added " +40"
        // completes it to "C4 +40", 48.4, instead of replacing it.
        p.bench.pressAt (p.centreOf (p.layout().fields[glimmerkey::pianoroll::SetPitchState::noteField]));
        p.bench.release();
        typeRaw (p, " +40");
        p.pressReturn();
        const auto note = *p.bench.note (p.curved);
        EXPECT_NEAR (note.noteNumber + note.pitchPoints[1].pitch, 48.4, 1e-9);
    }
    {
        SCOPED_TRACE ("Tab selects the reference");
        Panel p;
        p.openOnPoints ({ 1 });
        typeRaw (p, "A5");
        p.bench.input().pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        typeRaw (p, "432");
        p.pressReturn(); // Return in the reference field applies nothing
        p.bench.input().pressKey (juce::KeyPress (juce::KeyPress::tabKey));
        p.pressReturn();
        EXPECT_FALSE (p.isOpen());
        EXPECT_NEAR (p.bench.state().grid.tuningReferenceHz, 432.0, 1e-9);
    }
}

// The buttons light up under the pointer.
TEST (SetPitchPanel, TheButtonUnderThePointerLightsUp)
{
    Panel p;
    p.openOnPoints ({ 1 });
    const auto l = p.layout();
    // One pixel near the button's left edge and above its middle line, read before and after the
    // pointer arrives, so the two brightness values compare the same spot.
    const juce::Point<int> inCancel ((int) l.cancel.getX() + 6, (int) l.cancel.getCentreY() - 8);
    const auto plain = p.bench.render().getPixelAt (inCancel.x, inCancel.y);
    // The pointer moves without pressing. A press here would cancel and close the panel, which the
    // last check rules out.
    p.bench.moveToPoint (p.centreOf (l.cancel));
    const auto lit = p.bench.render().getPixelAt (inCancel.x, inCancel.y);
    EXPECT_GT (lit.getBrightness(), plain.getBrightness());
    EXPECT_TRUE (p.isOpen());
}

TEST (SetPitchPanel, PaintsOverTheRoll)
{
    Panel p;
    p.openOnPoints ({ 0 });
    const auto image = p.bench.render();
    const auto l = p.layout();
    // The panel's body is dark over the dimmed roll; the Apply button carries the accent.
    const auto body = image.getPixelAt ((int) l.panel.getX() + 5, (int) l.panel.getCentreY());
    EXPECT_LT (body.getBrightness(), 0.2f);
    const auto apply = image.getPixelAt ((int) l.apply.getX() + 10, (int) l.apply.getCentreY());
    EXPECT_GT (apply.getSaturation() + apply.getBrightness(), 0.3f);
}
} // namespace setpitchtest
