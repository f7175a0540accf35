// Paste Pitch, Set Pitch and Convert to Standard MIDI rewrite all their notes in one pass. Each
// must leave exactly the notes (and, for Convert, the selection) that the note-by-note rule left:
// a fresh copy of each note, then one sequence edit per point or piece. The rule is run on a
// second sequence holding the same notes, over a table of sketches that reach the corners of the
// point edits (automatic end points, LFOs and chop ranges anchored on points, keys at the edges).
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/pitchtext/PitchText.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/NoteFixtures.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace pitchrewritetest
{
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

// Times are fractions of the note's length, from 0 to 1, and pitches are semitones relative to the
// note's key. `automatic` marks an end point that follows the curve.
model::PitchPoint point (double t, double v, bool automatic = false)
{
    model::PitchPoint p;
    p.time = t;
    p.pitch = v;
    p.original = automatic;
    return p;
}

/** A sketch: its notes (ids given by the sequence in order) and which of them the command works on. */
struct Sketch
{
    // Printed in the failure trace, since one test runs through many sketches.
    const char* name;
    // A function, so each Pair builds its own list and no case sees notes another has changed.
    std::function<model::NoteSequence::NoteList()> notes;
    // Positions stand in for ids, which are not known until a sequence has taken the notes. The
    // list must not be empty, because the tests read its front.
    std::vector<int> chosen; ///< positions in `notes`
};

model::NoteData note (int key, double start, double length, std::vector<model::PitchPoint> points = {})
{
    return glimmerkey::test::noteOf (key, start, length, std::move (points));
}

std::vector<Sketch> sketches()
{
    return {
        { "plain notes, some already on the pitch, keys at both edges",
          [] {
              // Key 61 already matches a pasted 61.4, while keys 0 and 127 match 0.2 and 127.6
              // after rounding and clamping. The note on key 64 is not chosen and must come
              // through untouched.
              return model::NoteSequence::NoteList { note (50, 0.0, 1.0), note (61, 1.0, 1.0), note (0, 2.0, 0.5),
                                                     note (127, 3.0, 2.0), note (64, 4.0, 1.0) };
          },
          { 0, 1, 2, 3 } },
        { "bent notes with steep and reversing curves",
          [] {
              // The second note drops ten semitones between times 0.2 and 0.21. The third is level
              // at 0.4, and the last has no points, so both branches of the rules run in one
              // command.
              return model::NoteSequence::NoteList {
                  note (60, 0.0, 1.0, { point (0.0, 0.0), point (0.5, 3.0), point (1.0, -1.0) }),
                  note (72, 1.5, 2.0, { point (0.0, -2.0), point (0.2, 5.0), point (0.21, -5.0), point (1.0, 0.3) }),
                  note (40, 4.0, 0.25, { point (0.0, 0.4), point (1.0, 0.4) }),
                  note (55, 5.0, 1.0) };
          },
          { 0, 1, 2, 3 } },
        { "automatic end points that follow the curve, and micro pitches",
          [] {
              // Both ends are automatic here and only the last one in the next note, so moving an
              // inner point may shift an end before its own turn comes.
              auto a = note (62, 0.0, 2.0, { point (0.0, 0.0, true), point (0.3, 1.0), point (0.7, -0.5), point (1.0, 0.0, true) });
              auto b = note (67, 2.0, 1.0, { point (0.0, 0.5), point (0.5, 1.5), point (1.0, 0.0, true) });
              // Set Pitch takes the micro pitch off its target and Paste Pitch does not. For a
              // pitch of 69 on this note, the points go to 1.7 in the first and to 2 in the
              // second.
              b.microPitch = 0.3;
              auto plain = note (52, 3.0, 1.0);
              plain.microPitch = -0.25;
              return model::NoteSequence::NoteList { a, b, plain };
          },
          { 0, 1, 2 } },
        { "pitch LFOs and a chop anchored on the curve's points",
          [] {
              // An LFO over the middle half, anchored on the second and third points.
              auto a = glimmerkey::test::vibratoNote();
              // The two anchor points get unlike pitches, so flattening has to move at least one
              // of them while the LFO hangs on both.
              a.pitchPoints[1].pitch = 0.5;
              a.pitchPoints[2].pitch = -0.5;
              auto b = note (58, 4.0, 2.0, { point (0.0, 0.0), point (0.4, 1.0), point (0.6, 2.0), point (1.0, 1.0) });
              b.chopOn = true;
              // The anchors are point indexes: 1 and 2 are the points at times 0.4 and 0.6. The
              // chop range is compared with the rest of the note, so it must end up as the single
              // edits leave it.
              b.chop.rangeStartAnchor = 1;
              b.chop.rangeEndAnchor = 2;
              return model::NoteSequence::NoteList { a, b, note (70, 1.0, 1.0) };
          },
          { 0, 1 } },
        { "a selection that leaves notes out, in an order unlike the ids'",
          [] {
              model::NoteSequence::NoteList list;
              // Starts fall from beat 10 to 0.25 as the position rises, so time order runs against
              // list order. Each third note is plain, and the chosen positions mix both kinds.
              for (int i = 0; i < 40; ++i)
                  list.push_back (i % 3 == 0 ? note (36 + i, 0.25 * (40 - i), 1.0)
                                             : note (36 + i, 0.25 * (40 - i), 1.5, { point (0.0, 0.0), point (0.5, 0.1 * i), point (1.0, -1.0) }));
              return list;
          },
          { 1, 2, 5, 9, 12, 13, 20, 33, 39 } },
    };
}

/** The sketch in a roll, and the same notes, ids and all, in a second sequence for the old rule. */
struct Pair
{
    RollBench bench { RollBench::Options { 1200, 700 } };
    model::NoteSequence reference;
    std::vector<int> ids;
    std::vector<int> chosen;

    explicit Pair (const Sketch& sketch)
    {
        // The order matters: the bench sequence hands out the ids, the roll is synced to it, and
        // only then does the reference take a copy with those ids.
        bench.sequence().replaceAllNotesWithNewIds (sketch.notes());
        bench.roll().context().model.syncNotes();
        // Unlike the call above, this one keeps the ids it is given. Both sequences can then be
        // edited by the same id and compared note for note.
        reference.replaceAllNotes (bench.sequence().copyNotes());
        // Fills `ids` in copy order, so turning a position into an id relies on `copyNotes`
        // keeping the order of the sketch.
        for (const auto& n : bench.sequence().copyNotes())
            ids.push_back (n.id);
        for (const int at : sketch.chosen)
            chosen.push_back (ids[(size_t) at]);
    }
    const pr::RollContext& context() { return bench.roll().context(); }
    void selectChosen()
    {
        auto& s = bench.state().selection;
        s.clear();
        for (const int id : chosen)
            s.notes.insert (id);
        // The first chosen note is also the one the tests hand to the command as the note whose
        // menu was used.
        s.primaryId = chosen.front();
    }
    void expectSameNotes()
    {
        // Notes are compared by position, so a rewrite that leaves the right notes in another
        // order fails as well.
        const auto got = bench.sequence().copyNotes(), want = reference.copyNotes();
        // Stops before the loop could index past the shorter list. It leaves only this function,
        // and the calling test goes on.
        ASSERT_EQ (got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE ("note " + std::to_string (i));
            EXPECT_EQ (got[i].id, want[i].id);
            // Compares whole notes; the keys are printed only as a first hint, and equal keys mean
            // that some other field differs.
            EXPECT_TRUE (got[i] == want[i]) << "key " << got[i].noteNumber << " vs " << want[i].noteNumber;
        }
    }
};

// Ascending order, the order in which a std::set yields ids. The input is left alone, since its
// front still names the primary note.
std::vector<int> sortedIds (const std::vector<int>& ids)
{
    auto out = ids;
    std::sort (out.begin(), out.end());
    return out;
}

/** The note-by-note rule: every point of a bent note moved to `value` one sequence edit at a
    time, at the time the point had when the note's turn came. */
void flattenPointByPoint (model::NoteSequence& s, int id, double value)
{
    // The times come from this copy, taken before the first edit, because moving one point may
    // shift another. The note must exist, as the result is read without a check.
    const auto copy = *s.findNote (id);
    for (int i = 0; i < (int) copy.pitchPoints.size(); ++i)
        s.movePitchPoint (id, i, copy.pitchPoints[(size_t) i].time, value);
}

TEST (PitchRewrite, PastePitchLeavesWhatTheNoteByNoteRuleLeft)
{
    // On plain notes 61.4 rounds to key 61, 0.2 to 0 and 64.5 up to 65, while 127.6 rounds to 128
    // and is clamped to 127. Bent notes keep the fraction.
    for (const double pitch : { 61.4, 0.2, 127.6, 64.5 })
        for (const auto& sketch : sketches())
        {
            SCOPED_TRACE (std::string (sketch.name) + ", pitch " + std::to_string (pitch));
            Pair pair (sketch);
            for (const int id : sortedIds (pair.chosen))
            {
                // A copy, so the key used for the new point value is the one from before the
                // edits. Pasting 61.4 on key 60 puts its points at 1.4.
                const auto n = *pair.reference.findNote (id);
                if (n.pitchPoints.empty())
                {
                    const int target = std::clamp ((int) std::round (pitch), 0, 127);
                    // A plain note already on the target key gets no edit at all.
                    if (target != n.noteNumber)
                        pair.reference.moveNote (id, target, n.startBeat);
                }
                else
                    flattenPointByPoint (pair.reference, id, pitch - n.noteNumber);
            }
            pair.selectChosen();
            // Set by hand in place of an earlier Copy Pitch; it must be there before the command
            // runs.
            pair.context().registries.folderStates.get<pr::NoteCommandsState>().copiedPitch = pitch;
            pr::notecommands::run (pair.context(), pr::NoteMenuContext { pair.chosen.front() }, pr::notemenu::pastePitch);
            pair.expectSameNotes();
            // The reference needed many edits, but the command has to fold its rewrite into one
            // step.
            EXPECT_EQ (pair.bench.undoDepth(), 1);
        }
}

TEST (PitchRewrite, SetPitchOnNotesAndPointsLeavesWhatTheNoteByNoteRuleLeft)
{
    for (const char* typed : { "D4 +20", "C0", "G9 +40", "A4" })
        for (const auto& sketch : sketches())
        {
            SCOPED_TRACE (std::string (sketch.name) + ", typed " + typed);
            Pair pair (sketch);
            const double target = pr::pitchText::parseTypedPitch (typed, pair.bench.state().grid.edo);
            // Parsed in the roll's own tuning, so that the rule works with the number the panel
            // should reach from the same text.
            ASSERT_GE (target, 0.0);
            // Points: every other point of the chosen notes, plus one index past the end.
            pr::PointSelection points;
            for (const int id : pair.chosen)
            {
                const auto n = *pair.reference.findNote (id);
                // A note with four points gives indexes 0 and 2, then 7 as the one past the end. A
                // plain note gives only index 3, which must be ignored.
                for (int i = 0; i < (int) n.pitchPoints.size(); i += 2)
                    points.insert (id, i);
                points.insert (id, (int) n.pitchPoints.size() + 3);
            }
            // Whole notes: the chosen ones from the second on (a note may be in both).
            std::set<int> notes (pair.chosen.begin() + std::min<size_t> (1, pair.chosen.size()), pair.chosen.end());

            auto& s = pair.reference;
            // Single points go before whole notes. A note in both sets has some points moved here
            // and then the whole curve flattened.
            for (const auto& [id, index] : points)
            {
                // Read again for each point, because an earlier move may have shifted this point's
                // time. Missing notes and indexes outside the curve are skipped.
                const auto n = s.findNote (id);
                if (! n || index < 0 || index >= (int) n->pitchPoints.size())
                    continue;
                // Points count from the key plus its micro pitch, so a target of 69 on key 67 with
                // micro pitch 0.3 gives 1.7.
                s.movePitchPoint (id, index, n->pitchPoints[(size_t) index].time, target - (n->noteNumber + n->microPitch));
            }
            for (const int id : notes)
            {
                const auto n = *s.findNote (id);
                if (n.pitchPoints.empty())
                {
                    // The target is split into the nearest key and a rest: 62.2 becomes key 62 and
                    // micro pitch 0.2. Above the top key the rest can exceed a half, so 128 gives
                    // key 127 with the micro pitch held at 0.5.
                    const int key = std::clamp ((int) std::round (target), 0, 127);
                    // The old start is passed back in, so that only the key changes.
                    s.moveNote (id, key, n.startBeat);
                    s.setMicroPitch (id, std::clamp (target - key, -0.5, 0.5));
                }
                else
                    flattenPointByPoint (s, id, target - (n.noteNumber + n.microPitch));
            }

            // Follows the steps of a user: open the panel on the targets, type in its note field,
            // then apply.
            pr::setPitchPanel::open (pair.context(), points, notes);
            pair.context().registries.folderStates.get<pr::SetPitchState>().texts[pr::SetPitchState::noteField] = typed;
            pr::setPitchPanel::apply (pair.context());
            pair.expectSameNotes();
            EXPECT_EQ (pair.bench.undoDepth(), 1);
            // A successful apply must also close the panel.
            EXPECT_FALSE (isModalOpen (pair.bench.state(), "setPitch"));
        }
}

/** The note-by-note rule of Convert to Standard MIDI: each bent note in list order removed, then
    its pieces added one by one. Returns the ids made. */
std::vector<int> convertNoteByNote (model::NoteSequence& s, const std::vector<int>& chosen)
{
    // A set for the lookup alone; the notes are taken in the order of the sequence, not of
    // `chosen`. That order decides which ids the pieces get.
    const std::set<int> wanted (chosen.begin(), chosen.end());
    // The bent notes are copied out before anything is removed, so the edits below cannot disturb
    // the walk over them. Chosen plain notes are passed over and stay.
    std::vector<model::NoteData> bent;
    for (const auto& n : s.copyNotes())
        if (wanted.count (n.id) != 0 && ! n.pitchPoints.empty())
            bent.push_back (n);
    std::vector<int> made;
    for (const auto& source : bent)
    {
        s.removeNote (source.id);
        const double start = source.startBeat, end = start + source.lengthBeats;
        // The bend is rounded first, then added to the key and clamped, so key 120 bent up by 12
        // gives 127 and not 132.
        const auto pitchAt = [&source] (double beat) {
            return std::clamp (source.noteNumber + (int) std::round (source.pitchAt (beat)), 0, 127);
        };
        std::vector<std::pair<double, int>> samples;
        // Samples the curve every 0.05 beat, working each time out from the start so that rounding
        // errors do not build up. A one-beat note gives 20 of these.
        for (int k = 0; start + k * 0.05 < end; ++k)
            samples.push_back ({ start + k * 0.05, pitchAt (start + k * 0.05) });
        // The closing sample sits at the note's end but reads the pitch 0.001 beat earlier, just
        // inside the note.
        samples.push_back ({ end, pitchAt (end - 0.001) });
        auto current = samples.front();
        for (size_t k = 1; k < samples.size(); ++k)
        {
            const bool last = k + 1 == samples.size();
            // Samples on the same key lengthen the piece under way. The last one goes through
            // regardless, as it has to close that piece, and it does so with the piece's own key.
            if (samples[k].second == current.second && ! last)
                continue;
            // Drops slivers of 0.01 beat or less. Grid steps are longer, so this matters at the
            // end: a key change at beat 1.0 in a note that ends at 1.0004 would leave a piece of
            // 0.0004.
            if (const double span = samples[k].first - current.first; span > 0.01)
            {
                // Starts from a default note and takes over only velocity, colours and channel, so
                // the pieces have no curve of their own.
                model::NoteData piece;
                piece.noteNumber = current.second;
                piece.startBeat = current.first;
                piece.lengthBeats = span;
                // Clamped from below at 1, so a source note with velocity 0 yields pieces with
                // velocity 1.
                piece.velocity = std::clamp (source.velocity, 1, 127);
                piece.hasCustomColours = source.hasCustomColours;
                piece.colourA = source.colourA;
                piece.colourB = source.colourB;
                piece.outputChannel = source.outputChannel;
                made.push_back (s.addNote (piece));
            }
            // Moves on even when the piece was too short to keep, so the next piece starts here
            // and a dropped sliver leaves a gap.
            if (! last)
                current = samples[k];
        }
    }
    return made;
}

TEST (PitchRewrite, ConvertToStandardMidiLeavesTheNotesAndSelectionOfTheNoteByNoteRule)
{
    auto table = sketches();
    table.push_back ({ "coloured notes on their own channels, a long note and bends past the keys",
                       [] {
                           auto a = note (120, 0.0, 3.0, { point (0.0, 0.0), point (1.0, 12.0) });
                           a.hasCustomColours = true;
                           a.colourA = 0xff336699;
                           a.colourB = 0xff993366;
                           a.outputChannel = 5;
                           a.velocity = 0;
                           // At 0.02 beats it gets one grid sample at its start and the closing
                           // one. That makes a single piece on key 3, just above the 0.01 limit.
                           auto b = note (3, 1.0, 0.02, { point (0.0, 0.0), point (1.0, -9.0) });
                           // Puts the curve on either side of the rounding edge: 0.49 stays on key
                           // 60, 0.51 goes to 61, and -0.5 rounds away from zero to 59. Its 64
                           // beats take about 1280 grid samples.
                           auto c = note (60, 2.0, 64.0, { point (0.0, 0.0), point (0.3, 0.49), point (0.6, 0.51), point (1.0, -0.5) });
                           return model::NoteSequence::NoteList { a, note (70, 0.5, 1.0), b, c };
                       },
                       { 0, 1, 2, 3 } });
    table.push_back ({ "a last sample that falls back before the one on the grid, and a curve whose times fall",
                       [] {
                           // 1.0004 beats: the grid's last sample at 1.0 lies past end - 0.001.
                           auto a = note (60, 0.0, 1.0004, { point (0.0, 0.0), point (0.99, 0.2), point (0.9994, 3.0), point (1.0, 3.0) });
                           auto b = note (64, 2.0, 1.5, { point (0.0, 0.0), point (0.7, 4.0), point (0.4, -3.0), point (1.0, 1.0) });
                           return model::NoteSequence::NoteList { a, b };
                       },
                       { 0, 1 } });
    for (const auto& sketch : table)
    {
        SCOPED_TRACE (sketch.name);
        Pair pair (sketch);
        // The ids made here are compared with those the command makes. It must therefore add its
        // pieces in the same order, and both sequences must count on from the same id.
        const auto made = convertNoteByNote (pair.reference, pair.chosen);
        pair.selectChosen();
        pr::notecommands::run (pair.context(), pr::NoteMenuContext { pair.chosen.front() }, pr::notemenu::convertToMidi);
        pair.expectSameNotes();
        const auto& selection = pair.bench.state().selection;
        // Plain notes that were selected before the command must drop out as well. The made ids
        // are sorted because the selection is expected in ascending order.
        EXPECT_EQ (selection.notes.toVector(), sortedIds (made)) << "the pieces, and only they, are selected";
        EXPECT_EQ (selection.primaryId, made.empty() ? -1 : made.front());
        // The sketch of plain notes has nothing to convert, so it must leave no primary note and
        // no empty undo step.
        EXPECT_EQ (pair.bench.undoDepth(), made.empty() ? 0 : 1);
    }
}
} // namespace pitchrewritetest
