// With a pitch LFO open on a selected note, a press on the note's end grip closes the LFO and goes
// on to the grip (a drag out of it draws the next note). Where the repeat span's Duplicate button
// lies over the grip, the button takes the press first and the LFO stays open.
#include "engines/FactoryLfoShapes.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/RepeatSpan.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace lfoendgrip
{
/** The vibrato note (64, beats 2..6) selected as a box of whole notes (as Ctrl+A leaves it, so the
    Pencil shows the repeat span) with its LFO open for editing. */
struct OpenLfoOnSelectedNote
{
    RollBench bench { { 1200, 700 } };
    int id = -1;

    OpenLfoOnSelectedNote()
    {
        bench.showAround (1.0, 64.0);
        auto note = glimmerkey::test::vibratoNote();
        note.pitchLfos[0].shapePoints = glimmerkey::engines::lfoShapeSine();
        id = bench.addNote (64, 2.0, 4.0);
        note.id = id;
        bench.sequence().replaceNote (id, note);
        bench.state().lfo.envelopeEdit = { id, 0 };
        bench.state().selection.primaryId = id;
        bench.state().selection.notes.insert (id);
        bench.state().selection.wholeNoteSelection = true;
        bench.state().layoutStale = true;
        bench.tick();
    }
    juce::Rectangle<float> grip()
    {
        const auto& context = bench.roll().context();
        return pr::hits::noteEndGripBounds (context.surface.geometry(), *context.model.notes().findById (id), bench.state().selection)
            .square;
    }
    juce::Rectangle<float> duplicateButton()
    {
        const auto& context = bench.roll().context();
        return pr::repeatSpanView (context.state, context.surface.geometry(), context.model.notes(), context.surface.layout().grid)
            .duplicateButton;
    }
    bool lfoOpen() { return bench.state().lfo.envelopeEdit.isSet(); }
};

TEST (LfoEndGripPress, TheGripClosesTheLfoAndDrawsOnUnlessTheDuplicateButtonLiesOverIt)
{
    {
        OpenLfoOnSelectedNote r;
        ASSERT_FALSE (r.grip().isEmpty());
        ASSERT_TRUE (r.duplicateButton().contains (r.grip().getCentre())) << "one selected note: the button covers its grip";
        r.bench.pressAt (r.grip().getCentre().roundToInt());
        r.bench.release();
        EXPECT_TRUE (r.lfoOpen()) << "the button took the press before the LFO saw it";
        EXPECT_EQ (r.bench.sequence().noteCount(), 2) << "one copy after the span";
    }
    {
        OpenLfoOnSelectedNote r;
        const int later = r.bench.addNote (60, 10.0, 1.0);
        r.bench.state().selection.notes.insert (later);
        r.bench.tick();
        ASSERT_FALSE (r.duplicateButton().intersects (r.grip())) << "the span now ends at the later note";
        r.bench.pressAt (r.grip().getCentre().roundToInt());
        EXPECT_FALSE (r.lfoOpen());
        r.bench.dragTo (8.0, 67.0);
        r.bench.release();
        ASSERT_EQ (r.bench.sequence().noteCount(), 3);
        bool drawn = false;
        for (const auto& n : r.bench.sequence().copyNotes())
            drawn = drawn || (n.noteNumber == 67 && std::abs (n.startBeat - 6.0) < 1.0e-9);
        EXPECT_TRUE (drawn) << "the grip drew the next note from the end";
        EXPECT_EQ (r.bench.undoDepth(), 1);
    }
}
} // namespace lfoendgrip
