/*
 * Checks the edits that create, replace, move, resize, group and solo notes in a sequence. The
 * tests follow one pattern: set up notes, apply an edit by id, then read back copies and compare.
 * Curve times are fractions of a note's length, so many expected numbers come from turning a
 * fraction into beats at the old length and back at the new one. The version number shows how
 * often an edit published, and the shared note cells show which notes were left untouched.
 */
#include "model/NoteSequence.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace glimmerkey::model;

namespace
{
struct SequenceWithNote : ::testing::Test
{
    NoteSequence seq;
    int id = 0;

    void SetUp() override { id = seq.createNote (60, 4.0, 4.0); }
    NoteData note() const { return *seq.findNote (id); }

    // Edits a copy and writes it back whole. This allows states that the single edits would not
    // produce, such as a length of 1e-5 beats.
    template <typename Edit>
    void change (Edit&& edit)
    {
        auto n = note();
        edit (n);
        seq.replaceNote (id, n);
    }
};
} // namespace

TEST_F (SequenceWithNote, CreateKeepsGivenValuesButAPlayableLength)
{
    // A negative start is kept as given, while a length of zero is raised to the minimum. The new
    // note also gets a two-point pressure curve.
    const int other = seq.createNote (70, -2.0, 0.0);
    const auto n = *seq.findNote (other);
    EXPECT_DOUBLE_EQ (n.startBeat, -2.0);
    EXPECT_DOUBLE_EQ (n.lengthBeats, NoteData::minimumLength);
    EXPECT_EQ (n.pressurePoints.size(), 2u);
}

TEST_F (SequenceWithNote, RemoveAndReplace)
{
    const auto v = seq.version();
    seq.removeNote (999);
    EXPECT_EQ (seq.version(), v + 1); // publishes even when nothing matched

    // The replacement's own id 77 is ignored: the note keeps the id it was addressed by.
    NoteData replacement;
    replacement.id = 77;
    replacement.noteNumber = 40;
    seq.replaceNote (id, replacement);
    EXPECT_EQ (note().noteNumber, 40);
    EXPECT_FALSE (seq.findNote (77).has_value());

    // The new notes take the next ids. The removed note's id is not handed out again.
    const auto added = seq.replaceNotesWithNew ({ id }, { NoteData {}, NoteData {} });
    EXPECT_EQ (added, (std::set<int> { id + 1, id + 2 }));
    EXPECT_EQ (seq.noteCount(), 2);
}

TEST (NoteSequenceReplaceNotes, WritesCopiesByIdInOnePublishSkippingMissingAndUnchangedNotes)
{
    NoteSequence seq;
    const int a = seq.createNote (60, 0.0, 1.0);
    const int b = seq.createNote (62, 1.0, 1.0);
    const int c = seq.createNote (64, 2.0, 1.0);
    // Kept for comparing cells by identity later: an equal entry means the very same note object,
    // not just equal contents.
    const auto cellsBefore = seq.shareNoteCells();
    auto copyA = *seq.findNote (a);
    auto copyB = *seq.findNote (b);
    copyA.velocity = 11;
    copyA.startBeat = 5.0;
    auto gone = copyB;
    gone.id = 999;
    gone.velocity = 1;
    const auto version = seq.version();

    // The list runs against the order of the notes and holds one missing, one unchanged and one
    // changed note, so a match by position would show up.
    seq.replaceNotes ({ gone, copyB, copyA });
    EXPECT_EQ (seq.version(), version + 1) << "one publish for the list";
    EXPECT_EQ (seq.noteCount(), 3) << "a copy of a missing note adds nothing";
    EXPECT_TRUE (*seq.findNote (a) == copyA);
    EXPECT_EQ (seq.findNote (a)->id, a);
    const auto cellsAfter = seq.shareNoteCells();
    ASSERT_EQ (cellsAfter->size(), 3u);
    EXPECT_EQ ((*cellsAfter)[1], (*cellsBefore)[1]) << "an equal copy leaves the note shared";
    EXPECT_EQ ((*cellsAfter)[2], (*cellsBefore)[2]);
    EXPECT_EQ (seq.findNote (c)->noteNumber, 64);

    seq.replaceNotes ({ copyB, gone });
    seq.replaceNotes ({});
    EXPECT_EQ (seq.version(), version + 1) << "nothing changed: nothing published";
    EXPECT_EQ (seq.undoDepth(), 0);
}

TEST (NoteSequenceReplaceNotes, ALongListIsWrittenAsInListOrderWhenAnIdComesTwice)
{
    // Long enough for the copies to be shared out: a note listed twice is compared with, and
    // written over, what its first copy left, so the second copy always wins; every other note
    // takes its own copy.
    struct Case
    {
        std::size_t gap;       ///< how far down the list the id comes again
        bool secondIsAsStored; ///< the second copy is the note as it is now
    };
    // The repeated id sits either right behind its first copy or 700 places further on. The list
    // has 1001 entries in each case.
    for (const auto& c : { Case { 1, true }, Case { 700, true }, Case { 700, false } })
    {
        SCOPED_TRACE (std::to_string (c.gap) + (c.secondIsAsStored ? ", back as stored" : ", changed again"));
        NoteSequence seq;
        NoteSequence::NoteList notes (1000);
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            notes[i].noteNumber = 30 + (int) (i % 60);
            notes[i].startBeat = (double) i;
            notes[i].pitchPoints = { { 0.0, 0.0 }, { 1.0, (double) i * 0.01 } };
        }
        seq.replaceAllNotesWithNewIds (std::move (notes));
        const auto stored = seq.copyNotes();
        auto copies = stored;
        for (std::size_t i = 0; i < copies.size(); ++i)
            copies[i].velocity = 1 + (int) (i % 120);
        const std::size_t twice = 10;
        // When the second copy equals the stored note, comparing it with the state before the call
        // would make it look unchanged and skip it. The first copy's velocity would then wrongly
        // remain.
        auto second = c.secondIsAsStored ? stored[twice] : copies[twice];
        if (! c.secondIsAsStored)
            second.startBeat += 0.5;
        copies.insert (copies.begin() + (std::ptrdiff_t) (twice + c.gap), second);
        const auto version = seq.version();

        seq.replaceNotes (copies);
        EXPECT_EQ (seq.version(), version + 1);
        const auto after = seq.copyNotes();
        ASSERT_EQ (after.size(), stored.size());
        EXPECT_EQ (after[twice], second) << "the later copy of the note is the one kept";
        for (std::size_t i = 0; i < after.size(); ++i)
            if (i != twice)
                EXPECT_EQ (after[i].velocity, 1 + (int) (i % 120)) << i;
        // The published cells and the copied notes are two views of the same list and must agree.
        const auto cells = seq.shareNoteCells();
        ASSERT_EQ (cells->size(), after.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE (*(*cells)[i] == after[i]) << "the published note is the stored one: " << i;
    }
}

TEST_F (SequenceWithNote, MoveKeepsTheCurveInsideTheMidiRange)
{
    change ([] (NoteData& n) { n.pitchPoints = { pp (0, -3), pp (0.5, 5), pp (1, 0) }; });
    struct Case
    {
        int requested;
        double start;
        int expectedNote;
        double expectedStart;
    };
    // The curve reaches from 3 below the note to 5 above it, so the note number is held to 3..122:
    // 127 - 5 = 122 and 0 + 3 = 3. A negative or NaN start becomes 0.
    const Case cases[] = { { 200, 1.0, 122, 1.0 }, { -10, -1.5, 3, 0.0 }, { 64, std::nan (""), 64, 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        seq.moveNote (id, c.requested, c.start);
        EXPECT_EQ (note().noteNumber, c.expectedNote);
        EXPECT_DOUBLE_EQ (note().startBeat, c.expectedStart);
    }
}

TEST_F (SequenceWithNote, FieldSettersClamp)
{
    // The lowest velocity is 1, not 0.
    seq.setNoteVelocity (id, 0);
    EXPECT_EQ (note().velocity, 1);
    seq.setNoteVelocity (id, 300);
    EXPECT_EQ (note().velocity, 127);
    seq.setNoteOutputChannel (id, 16);
    EXPECT_EQ (note().outputChannel, 15);
    seq.setMicroPitch (id, 0.9);
    EXPECT_DOUBLE_EQ (note().microPitch, 0.5);
    seq.setReleaseVelocity (id, 200);
    EXPECT_EQ (note().releaseVelocity, 127);

    seq.setNoteColours (id, 1u, 2u);
    seq.setNoteDesignDefault (id, true);
    // Clearing switches the two flags off but leaves the stored colours, so colourA is still 1.
    seq.clearNoteColours (id);
    EXPECT_FALSE (note().hasCustomColours);
    EXPECT_FALSE (note().designDefault);
    EXPECT_EQ (note().colourA, 1u);

    // Giving a note its own gradient stops sets the gradient index to -1.
    seq.setExpressionGradient (id, { GradientStop { 0.5f, 7u } });
    EXPECT_EQ (note().expressionGradient, -1);
}

TEST (NoteGroups, EnsurePropagateAndDissolve)
{
    NoteSequence seq;
    const int a = seq.createNote (60, 0, 1);
    const int b = seq.createNote (62, 1, 1);
    const int c = seq.createNote (64, 2, 1);
    const int group = seq.ensureGroupId (a);
    auto nb = *seq.findNote (b);
    nb.groupId = group;
    seq.replaceNote (b, nb);

    const auto v = seq.version();
    EXPECT_EQ (seq.ensureGroupId (a), group); // unchanged but still publishes
    EXPECT_EQ (seq.version(), v + 1);

    seq.setNoteLength (a, 3.0);
    // The group takes over the length but not the position or pitch: b grows from 1 to 3 beats and
    // stays at beat 1 on note 62.
    seq.propagateToGroup (a);
    EXPECT_DOUBLE_EQ (seq.findNote (b)->lengthBeats, 3.0);
    EXPECT_DOUBLE_EQ (seq.findNote (b)->startBeat, 1.0);
    EXPECT_EQ (seq.findNote (b)->noteNumber, 62);

    const auto before = seq.version();
    seq.propagateToGroup (c); // group 0: nothing
    EXPECT_EQ (seq.version(), before);

    // c is alone in its group and goes back to 0, while a and b still share theirs. The second
    // call finds nothing to dissolve and returns false.
    const int single = seq.ensureGroupId (c);
    EXPECT_NE (single, group);
    EXPECT_TRUE (seq.dissolveSingleNoteGroups());
    EXPECT_EQ (seq.findNote (c)->groupId, 0);
    EXPECT_EQ (seq.findNote (a)->groupId, group);
    EXPECT_FALSE (seq.dissolveSingleNoteGroups());
}

TEST_F (SequenceWithNote, SetNoteLengthKeepsContentInBeats)
{
    // From 4 to 8 beats, fractions halve: the pitch point at 1.0 was beat 4 and becomes 0.5, and
    // the pressure point at 0.5 becomes 0.25. The last pressure point stays at the end.
    change ([] (NoteData& n) {
        n.pitchPoints = { pp (0, 0), pp (1.0, 2) };
        n.pressurePoints = { ap (0, 0.1), ap (0.5, 0.6), ap (1, 0.9) };
        n.pressureEdited = true;
        n.slidePoints = { ap (0, 0.2), ap (0.3, 0.9), ap (1, 0.2) }; // never edited: reset
    });
    seq.setNoteLength (id, 8.0);
    const auto n = note();
    EXPECT_DOUBLE_EQ (n.lengthBeats, 8.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].time, 0.5);
    ASSERT_EQ (n.pressurePoints.size(), 3u);
    EXPECT_DOUBLE_EQ (n.pressurePoints[1].time, 0.25);
    EXPECT_DOUBLE_EQ (n.pressurePoints[2].time, 1.0); // pinned to the end
    ASSERT_EQ (n.slidePoints.size(), 2u);
    EXPECT_DOUBLE_EQ (n.slidePoints[1].value, 0.5);

    seq.setNoteLength (id, 0.0);
    EXPECT_DOUBLE_EQ (note().lengthBeats, 0.015625);
}

TEST_F (SequenceWithNote, HalvingClampsAndLfoAtTheEndUnpinsThePressureCurve)
{
    change ([] (NoteData& n) {
        n.pitchPoints = { pp (0, 0), pp (0.75, 1), pp (1.0, 2) };
        n.pressurePoints = { ap (0, 0.1), ap (1, 0.9) };
        n.pressureEdited = true;
        // An LFO running to the end of the note makes the last pressure point move with the
        // content, from 1.0 to 0.5, where it would otherwise stay at 1.0.
        ExpressionLfo lfo;
        lfo.type = 0;
        lfo.startTime = 0.5;
        lfo.endTime = 1.0;
        n.expressionLfos.push_back (lfo);
    });
    seq.setNoteLength (id, 8.0);
    auto n = note();
    EXPECT_DOUBLE_EQ (n.pressurePoints[1].time, 0.5); // moved in with the content
    // Going from 8 to 2 beats multiplies times by 4. The pitch points, now at 0.375 and 0.5, would
    // land at 1.5 and 2.0 and are both held at 1.0.
    seq.setNoteLength (id, 2.0);
    n = note();
    EXPECT_DOUBLE_EQ (n.pitchPoints[1].time, 1.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[2].time, 1.0);
}

TEST_F (SequenceWithNote, TinyNotesAreOnlyGivenTheirNewLength)
{
    change ([] (NoteData& n) {
        // Scaling from so short a length would squeeze the point at 0.5 to 0.0000025, so the curve
        // is left alone.
        n.lengthBeats = 1e-5;
        n.pitchPoints = { pp (0, 0), pp (0.5, 1) };
    });
    seq.setNoteLength (id, 2.0);
    EXPECT_DOUBLE_EQ (note().pitchPoints[1].time, 0.5);
}

TEST_F (SequenceWithNote, SetNoteTimingMovesTheLeftEdge)
{
    change ([] (NoteData& n) {
        n.pitchPoints = { pp (0.1, 0), pp (0.5, 1) };
        n.chopOn = true;
        n.chop.rangeStart = 0.25;
        n.chop.rangeEnd = 0.75;
    });
    // The note ran from beat 4 to 8 and now runs from 5 to 8. The point at 0.1 was beat 4.4,
    // before the new edge, and is held at 0. The one at 0.5 was beat 6, which is now (6 - 5) / 3.
    seq.setNoteTiming (id, 5.0, 3.0);
    auto n = note();
    EXPECT_DOUBLE_EQ (n.startBeat, 5.0);
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].time, 0.0);
    EXPECT_NEAR (n.pitchPoints[1].time, 1.0 / 3.0, 1e-12); // still beat 6

    seq.setNoteTiming (id, -2.0, 3.0); // same length: curves untouched
    n = note();
    EXPECT_DOUBLE_EQ (n.startBeat, 0.0);
    EXPECT_NEAR (n.pitchPoints[1].time, 1.0 / 3.0, 1e-12);
}

TEST_F (SequenceWithNote, ChopRangeRescalesUnlessAnchored)
{
    change ([] (NoteData& n) {
        n.chopOn = true;
        n.chop.rangeStart = 0.25;
        n.chop.rangeEnd = 0.75;
    });
    // Without anchors the range keeps its beats: 1 to 3 of 4 beats becomes 1 to 3 of 8, or 0.125
    // to 0.375.
    seq.setNoteLength (id, 8.0);
    EXPECT_DOUBLE_EQ (note().chop.rangeStart, 0.125);
    EXPECT_DOUBLE_EQ (note().chop.rangeEnd, 0.375);

    change ([] (NoteData& n) {
        n.pitchPoints = { pp (0, 0), pp (0.5, 0), pp (1, 0) };
        n.chop.rangeStartAnchor = 1;
        n.chop.rangeEndAnchor = 2;
    });
    // The anchored pitch points move from 0.5 and 1.0 to 0.25 and 0.5 and take the range with
    // them. Rescaling the range itself would have given 0.0625 and 0.1875.
    seq.setNoteLength (id, 16.0);
    EXPECT_DOUBLE_EQ (note().chop.rangeStart, 0.25); // follows its pitch point
    EXPECT_DOUBLE_EQ (note().chop.rangeEnd, 0.5);
}

TEST_F (SequenceWithNote, StretchAndSolo)
{
    change ([] (NoteData& n) { n.pitchPoints = { pp (0.5, 1) }; });
    // Stretching keeps the fractions, so the curve shrinks with the note. The length still has its
    // minimum of 1/64 beat.
    seq.setNoteLengthStretched (id, 0.0);
    EXPECT_DOUBLE_EQ (note().lengthBeats, 0.015625);
    EXPECT_DOUBLE_EQ (note().pitchPoints[0].time, 0.5);

    const int other = seq.createNote (61, 0, 1);
    seq.setSoloFromSet ({ other });
    EXPECT_EQ (seq.countSoloNotes(), 1);
    // The set replaces the earlier solo choice, so an empty set clears it.
    seq.setSoloFromSet ({});
    EXPECT_EQ (seq.countSoloNotes(), 0);
}

TEST (NoteSequenceReplaceNotes, ExchangingWritesAsCopyingAndHandsBackWhatItReplaced)
{
    // A short list is written on the caller's thread, a long one shared out: either way the
    // sequence comes out as a copying write leaves it, a copy written comes back as the note it
    // replaced, and one skipped (gone, or equal to the note) comes back as it was.
    for (const std::size_t count : { std::size_t { 3 }, std::size_t { 1000 } })
    {
        SCOPED_TRACE (count);
        NoteSequence::NoteList notes (count);
        for (std::size_t i = 0; i < count; ++i)
        {
            notes[i].startBeat = (double) i;
            notes[i].pitchPoints = { { 0.0, 0.0 }, { 1.0, (double) i * 0.01 } };
        }
        NoteSequence copied, exchanged;
        // The copy has to be taken before the next line moves the list away.
        copied.replaceAllNotesWithNewIds (NoteSequence::NoteList (notes));
        exchanged.replaceAllNotesWithNewIds (std::move (notes));
        const auto stored = exchanged.copyNotes();
        auto copies = stored;
        for (std::size_t i = 0; i < count; i += 2) // every other note changes; the rest are equal
        {
            copies[i].velocity = 1 + (int) (i % 120);
            // The extra point makes each even note differ from the stored one whatever its
            // velocity was, and gives the two curves different sizes.
            copies[i].pitchPoints.push_back ({ 2.0, 1.0 });
        }
        auto gone = copies[0];
        gone.id = 99999;
        copies.push_back (gone);
        // exchangeNotes overwrites the list it is given, so what was sent is kept here for
        // comparison.
        const auto sent = copies;
        const auto version = exchanged.version();

        copied.replaceNotes (sent);
        exchanged.exchangeNotes (copies);
        EXPECT_EQ (exchanged.copyNotes(), copied.copyNotes());
        EXPECT_EQ (exchanged.version(), version + 1);
        ASSERT_EQ (copies.size(), sent.size());
        // The results come back at the positions they were sent from: even entries hold the old
        // notes, odd ones are unchanged.
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ (copies[k], k % 2 == 0 ? stored[k] : sent[k]) << k;
        EXPECT_EQ (copies.back(), gone);
    }
}
