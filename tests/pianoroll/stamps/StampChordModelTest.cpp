/*
 * Checks how the chord settings in a StampState turn into notes. One path builds extra notes
 * around an existing root note, another makes a complete chord or arpeggio for a key, start and
 * length, and a predicate decides whether the result stands in for the root. The settings hash is
 * tested separately, by changing one setting at a time against a default state. Tests that build
 * notes use the state of a real roll, the others a bare StampState.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

namespace
{
/** A roll on the Triads' major chord, as a fresh roll starts. */
struct ChordModelRoll
{
    RollBench bench;
    // Bound to state inside the bench's roll, so it must stay declared after the bench: members
    // are initialised in order of declaration.
    pr::StampState& stamp = pr::stampStateOf (bench.roll().context());

    ChordModelRoll()
    {
        stamp.chordFamily = 2;
        stamp.chordIndex = 0;
    }
    // Reduces notes to ascending keys, so tests can compare chords without depending on the order
    // in which the notes are built.
    static std::vector<int> sortedKeys (const std::vector<model::NoteData>& notes)
    {
        std::vector<int> keys;
        for (const auto& n : notes)
            keys.push_back (n.noteNumber);
        std::sort (keys.begin(), keys.end());
        return keys;
    }
};

// The id, group and micro pitch are set to values that the built notes must not carry, so a plain
// copy that forgets to reset one of them fails the test.
model::NoteData rootNote (int key)
{
    model::NoteData n;
    n.id = 7;
    n.groupId = 3;
    n.noteNumber = key;
    n.microPitch = 0.25;
    n.startBeat = 2.0;
    n.lengthBeats = 1.5;
    n.velocity = 90;
    return n;
}
} // namespace

TEST (StampChordModel, ABuildAroundANoteAddsTheChordAsTheBassModeSays)
{
    struct Case
    {
        const char* name;
        bool bassOn, bassBelow;
        std::vector<int> added;
    };
    // Worked from root 60, whose major triad is 60, 64, 67. Without a bass, 60 is left out because
    // the root already sounds there. A bass below adds 60 - 12 = 48. When the root itself is the
    // bass, the whole triad moves up by 12 to 72, 76, 79, and its lowest note is kept because it
    // no longer coincides with the root.
    const Case cases[] = {
        { "no bass: the triad without the root's own key", false, true, { 64, 67 } },
        { "bass below: the triad and the octave under the root", true, true, { 48, 64, 67 } },
        { "root is bass: the triad an octave higher", true, false, { 72, 76, 79 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChordModelRoll r;
        r.stamp.bassOn = c.bassOn;
        r.stamp.bassBelow = c.bassBelow;
        const auto root = rootNote (60);
        const auto built = pr::buildChordNotesForRoot (r.bench.state(), r.stamp, root);
        EXPECT_EQ (ChordModelRoll::sortedKeys (built), c.added);
        for (const auto& n : built)
        {
            // Copies of the root: its timing and velocity, no id, no group, no micro pitch.
            EXPECT_DOUBLE_EQ (n.startBeat, 2.0);
            EXPECT_DOUBLE_EQ (n.lengthBeats, 1.5);
            EXPECT_EQ (n.velocity, 90);
            EXPECT_EQ (n.id, -1);
            EXPECT_EQ (n.groupId, 0);
            EXPECT_DOUBLE_EQ (n.microPitch, 0.0);
        }
    }
}

TEST (StampChordModel, TheArpeggioStandsInForTheRootUnlessTheRootIsAHeldBass)
{
    struct Case
    {
        const char* name;
        int family;
        // The last flag is the expected answer, the four before it are inputs.
        bool arpOn, bassOn, bassBelow, bassInArp, replaces;
    };
    // The arpeggio takes the root's place when it is on and the chord has more than one note,
    // except when the root is itself the bass and stays out of the arpeggio: then it has to go on
    // sounding as a held note.
    const Case cases[] = {
        { "no arpeggio", 2, false, false, true, false, false },
        { "an arpeggio of a triad", 2, true, false, true, false, true },
        { "an arpeggio over a bass below", 2, true, true, true, false, true },
        { "root is bass, kept out of the arpeggio", 2, true, true, false, false, false },
        { "root is bass, inside the arpeggio", 2, true, true, false, true, true },
        { "a single note has no arpeggio", 0, true, false, true, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pr::StampState s;
        s.chordFamily = c.family;
        s.chordIndex = 0;
        s.arpOn = c.arpOn;
        s.bassOn = c.bassOn;
        s.bassBelow = c.bassBelow;
        s.bassInArp = c.bassInArp;
        EXPECT_EQ (pr::stampReplacesRoot (s), c.replaces);
    }
}

TEST (StampChordModel, ArpeggiatedChordsStepThroughTheChordWithTheBassHeldApart)
{
    ChordModelRoll r;
    auto& s = r.stamp;
    s.arpOn = true;
    s.arpRate = 3; // eighths: 0.5 beat
    s.arpGate = 0.8;
    s.bassOn = true; // bass below, outside the arpeggio
    // Key 60, from beat 4 for 2 beats. At half a beat per step there is room for four steps,
    // ending at beat 6; a gate of 0.8 shortens a step to about 0.4 beats.
    const auto notes = pr::makeStampChordNotes (r.bench.state(), r.stamp, 60, 4.0, 2.0);
    // Two notes at least, so that back() is valid and the loop over the notes before the bass
    // checks something.
    ASSERT_GE (notes.size(), 2u);
    const auto& bass = notes.back();
    EXPECT_EQ (bass.noteNumber, 48) << "the bass comes last";
    EXPECT_DOUBLE_EQ (bass.startBeat, 4.0);
    EXPECT_DOUBLE_EQ (bass.lengthBeats, 2.0) << "the bass holds the whole length";
    // Stops before the last note, which is the held bass.
    for (size_t i = 0; i + 1 < notes.size(); ++i)
    {
        const auto& n = notes[i];
        EXPECT_TRUE (n.noteNumber == 60 || n.noteNumber == 64 || n.noteNumber == 67) << n.noteNumber;
        EXPECT_GE (n.startBeat, 4.0);
        EXPECT_LT (n.startBeat, 6.0);
        // The small tolerance allows for rounding in the step length.
        EXPECT_LT (n.lengthBeats, 0.5 + 1.0e-9) << "a step is at most one eighth";
    }
    // New notes carry the new-note expression as flat, hand-edited curves.
    for (const auto& n : notes)
    {
        // Two points of equal value make a flat curve.
        ASSERT_EQ (n.pressurePoints.size(), 2u);
        EXPECT_DOUBLE_EQ (n.pressurePoints[0].value, n.pressurePoints[1].value);
        EXPECT_TRUE (n.pressureEdited && n.slideEdited && n.panEdited);
    }

    // The random direction repeats: the same chord gives the same notes.
    s.arpPattern = 5;
    // Both calls get identical arguments, so the "random" order has to follow from them and not
    // from a generator that runs on between calls.
    const auto once = pr::makeStampChordNotes (r.bench.state(), r.stamp, 60, 0.0, 4.0);
    const auto again = pr::makeStampChordNotes (r.bench.state(), r.stamp, 60, 0.0, 4.0);
    ASSERT_EQ (once.size(), again.size());
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ (once[i].noteNumber, again[i].noteNumber);
}

TEST (StampChordModel, EverySettingThatShapesTheChordMovesTheSettingsHash)
{
    using Change = std::function<void (pr::StampState&)>;
    // Each change must differ from the default of its field, otherwise the hash cannot move; this
    // is why the bass mode is set to false. A new setting that affects the chord needs a row here
    // as well.
    const std::pair<const char*, Change> changes[] = {
        { "family", [] (pr::StampState& s) { s.chordFamily = 3; } },
        { "chord", [] (pr::StampState& s) { s.chordIndex = 1; } },
        { "inversion", [] (pr::StampState& s) { s.inversion = 1; } },
        { "arp", [] (pr::StampState& s) { s.arpOn = true; } },
        { "rate", [] (pr::StampState& s) { s.arpRate = 4; } },
        { "timing", [] (pr::StampState& s) { s.arpTiming = 1; } },
        { "gate", [] (pr::StampState& s) { s.arpGate = 0.5; } },
        { "direction", [] (pr::StampState& s) { s.arpPattern = 2; } },
        { "octaves", [] (pr::StampState& s) { s.arpOctaves = 2; } },
        { "bass", [] (pr::StampState& s) { s.bassOn = true; } },
        { "bass in arp", [] (pr::StampState& s) { s.bassInArp = true; } },
        { "bass mode", [] (pr::StampState& s) { s.bassBelow = false; } },
    };
    pr::StampState plain;
    const auto base = pr::stampSettingsHash (plain);
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        // A fresh state per row keeps changes from adding up, so a setting missing from the hash
        // cannot hide behind an earlier one.
        pr::StampState changed;
        change (changed);
        EXPECT_NE (pr::stampSettingsHash (changed), base);
    }
    EXPECT_EQ (pr::stampSettingsHash (pr::StampState()), base) << "the hash reads nothing else";
}
