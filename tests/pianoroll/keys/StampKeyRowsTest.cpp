/*
 * Types Escape, Return and the audition key and turns the wheel, mostly with the stamp tool
 * chosen, then reads the stamp, stroke and audition state the roll keeps. Tool, root note and
 * selection are written straight into that state before a key is typed, and references taken
 * earlier are read again afterwards to see what the key did. Return is the one key here expected
 * to add an undo step.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
RollBench::Options stampKeysBench()
{
    RollBench::Options o;
    o.withProcessor = true;
    return o;
}
} // namespace

TEST (StampKeyRows, EscapeDismissesTheRechordOfferBeforeItStopsAllNotes)
{
    RollBench bench (stampKeysBench());
    auto& stamp = pr::stampStateOf (bench.roll().context());
    bench.state().tool.tool = pr::toolStamp;
    stamp.rootNoteId = bench.state().selection.primaryId = bench.addNote (60, 1.0, 1.0); // the note clicked
    bench.state().audition.chordAuditionActive = true;
    EXPECT_TRUE (bench.typeKey ("Escape"));
    const auto& stroke = bench.roll().registries().folderStates.get<pr::StampStrokeState>();
    // What was dismissed is recorded as the root's id plus a hash of the stamp settings, while the
    // live root goes back to -1, the value for none.
    EXPECT_EQ (stroke.chordRootId, bench.sequence().copyNotes()[0].id);
    EXPECT_EQ (stroke.chordHash, pr::stampSettingsHash (stamp));
    EXPECT_EQ (stamp.rootNoteId, -1);
    EXPECT_FALSE (bench.state().audition.chordAuditionActive);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (StampKeyRows, ReturnIsTakenOnlyWithTheStampToolAndARootNote)
{
    struct Case
    {
        const char* name;
        int tool;
        bool root, taken;
    };
    const Case cases[] = {
        { "Stamp with a root", pr::toolStamp, true, true },
        { "Stamp without a root", pr::toolStamp, false, false },
        { "Pencil with a root", pr::toolPencil, true, false },
        { "Stamp after Deselect All", pr::toolStamp, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new bench for each case, so the undo depth checked below counts from 0.
        RollBench bench (stampKeysBench());
        bench.state().tool.tool = c.tool;
        // The root is the note last clicked.
        const int root = c.root ? bench.addNote (60, 1.0, 1.0) : -1;
        pr::stampStateOf (bench.roll().context()).rootNoteId = bench.state().selection.primaryId = root;
        // This step hangs on the case's name. The first and last rows set up the same tool and
        // root, so without the word "Deselect" in its name the last would keep its root and Return
        // would be taken.
        if (juce::String (c.name).contains ("Deselect"))
            EXPECT_TRUE (bench.typeKey ("Ctrl+D"));
        EXPECT_EQ (bench.typeKey ("Return"), c.taken);
        // With a root, Return builds the chord around it: one undo step.
        EXPECT_EQ (bench.undoDepth(), c.taken ? 1 : 0);
    }
}

TEST (StampKeyRows, TheAuditionKeyHoldsThePreviewUntilItIsLetGo)
{
    RollBench bench (stampKeysBench());
    bench.state().tool.tool = pr::toolStamp;
    auto& audition = bench.state().audition;
    // The default audition key is Shift+Space; plain Space is play and stop.
    EXPECT_TRUE (bench.typeKey ("Shift+Space"));
    EXPECT_TRUE (audition.keyPreview);
    EXPECT_TRUE (bench.typeKey ("Shift+Space")); // held: taken, nothing more
    // JUCE calls this with false when a key goes up. typeKey sends no such release, as the preview
    // is still on after the first press.
    bench.roll().keyStateChanged (false);
    EXPECT_FALSE (audition.keyPreview);

    // Other tools, or no processor, leave the key to later rows.
    bench.state().tool.tool = pr::toolPencil;
    // The result is not checked, as a later row may take the key; only the preview flag matters.
    bench.typeKey ("Shift+Space");
    EXPECT_FALSE (audition.keyPreview);
    // Built with default options, the one bench here without a processor.
    RollBench silent;
    silent.state().tool.tool = pr::toolStamp;
    silent.typeKey ("Shift+Space");
    EXPECT_FALSE (silent.state().audition.keyPreview);
}

TEST (StampKeyRows, TheWheelReSoundsTheHeldChordAsItChangesIt)
{
    RollBench bench (stampKeysBench());
    bench.showAround (2.0, 60.0);
    bench.state().tool.tool = pr::toolStamp;
    bench.moveTo (4.0, 60.0);
    EXPECT_TRUE (bench.typeKey ("Shift+Space"));
    ASSERT_TRUE (bench.state().audition.keyPreview);
    // A reference, so the checks after the wheel read the live state. pitches() copies the note
    // numbers out, so the list taken before the wheel keeps the old chord.
    const auto& a = bench.roll().context().registries.folderStates.get<pr::StampAuditionState>();
    ASSERT_TRUE (a.previewActive);
    const auto pitches = [&a] {
        std::vector<int> out;
        for (const auto& n : a.notes)
            out.push_back (n.noteNumber);
        return out;
    };
    const auto before = pitches();
    // One wheel step brings the chord index to 1 with no key event in between, so the hold has to
    // outlast the change of chord.
    bench.input().wheel (bench.pointAt (4.0, 60.0), glimmerkey::test::wheelOf (0.0f, 1.0f));
    EXPECT_EQ (pr::stampStateOf (bench.roll().context()).chordIndex, 1);
    EXPECT_TRUE (a.previewActive) << "the new chord plays as the held preview, curves and all";
    EXPECT_TRUE (a.keyHeld);
    EXPECT_NE (pitches(), before) << "the new chord sounds while the key is held";
    bench.roll().keyStateChanged (false);
}
