// What a move of several selected notes sounds when it begins: the selected notes under the
// pointer, each on its own channel, bent to its pitch there; the release or Escape silences them.
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/SelectionAudition.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace sa = glimmerkey::pianoroll::selectionAudition;

namespace selectionaudition
{
// One note-on as the tests compare it. noteOns makes these from the messages the bench hands back
// after a press, and noteOffChannels reads the other half, what a release or Escape silences. A
// bend of -1 means that no bend came before the note on its channel; bends run from 0 to 16383, so
// it cannot pass for a real one.
struct Sounded
{
    int channel, note, bend;
};

/** Each note-on with the bend sent before it on its channel. */
std::vector<Sounded> noteOns (const std::vector<juce::MidiMessage>& messages)
{
    // The last bend seen so far on each channel. As the messages are read in order, a bend sent
    // after its note-on is not credited to that note, so a sender that bends too late shows up as
    // -1 or as an older value.
    std::map<int, int> bends;
    std::vector<Sounded> out;
    for (const auto& m : messages)
    {
        if (m.isPitchWheel())
            bends[m.getChannel()] = m.getPitchWheelValue();
        if (m.isNoteOn())
            out.push_back ({ m.getChannel(), m.getNoteNumber(), bends.count (m.getChannel()) ? bends[m.getChannel()] : -1 });
    }
    return out;
}

// Gives one entry for each note-off, in the order sent and with repeats kept, so a channel
// silenced twice makes the list differ from the expected one.
std::vector<int> noteOffChannels (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<int> out;
    for (const auto& m : messages)
        if (m.isNoteOff())
            out.push_back (m.getChannel());
    return out;
}

// Writes the ids straight into the selection, with no key or pointer event, so no MIDI comes of it
// here. It sees only the notes the model holds at the call: notes must be added, and synced where
// a test edits them directly, before it.
void selectAll (RollBench& bench)
{
    auto& selection = bench.state().selection;
    for (const auto& n : bench.roll().context().model.notes())
        selection.notes.insert (n.id);
}

TEST (SelectionAudition, TheBendFollowsTheRangeKeptBetweenOneAndNinetySix)
{
    struct Case
    {
        double semitones;
        int range, expected;
    };
    // The values follow 8192 + 8192 x semitones / range, rounded and kept within 0 to 16383. One
    // semitone over 48 is 8192 + 170.67, so 8363; over 400, taken as 96, it is 8192 + 85.33, so
    // 8277. Over a range of 1 it would be 16384, one too many, hence 16383. A pitch that is not a
    // number gives the centre.
    const Case cases[] = {
        { 1.0, 48, 8363 }, { 0.0, 48, 8192 }, { -1.0, 48, 8021 }, { 1.0, 2, 12288 }, { 1.0, 0, 16383 }, // not positive: 1
        { 1.0, -5, 16383 }, { 1.0, 400, 8277 },                                                           // at most 96
        { 200.0, 48, 16383 }, { -200.0, 48, 0 }, { std::nan (""), 48, 8192 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sa::bendFor (c.semitones, c.range), c.expected) << c.semitones << " over " << c.range;
}

TEST (SelectionAudition, NineSelectedNotesUnderThePointerSoundTheFirstEightOnChannelsTwoToNine)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (4.0, 64.0);
    for (int k = 0; k < 9; ++k)
        bench.addNote (60 + k, 4.0, 2.0);
    bench.addNote (72, 8.0, 1.0); // selected, but not under the pointer
    selectAll (bench);
    // The expected keys are read in the model's own order, not assumed to be 60 to 67. The start
    // beat drops the note at beat 8, and the cap leaves out the ninth of the stacked notes.
    std::vector<int> expectedNotes;
    for (const auto& n : bench.roll().context().model.notes())
        if (n.startBeat == 4.0 && expectedNotes.size() < 8)
            expectedNotes.push_back (n.noteNumber);
    bench.postedMidi();

    bench.pressOnNote (4.5, 60.0);
    const auto sounded = noteOns (bench.postedMidi());
    // Stops the test here on a wrong count, since the loop below indexes expectedNotes, which
    // holds at most eight.
    ASSERT_EQ (sounded.size(), 8u);
    for (size_t k = 0; k < sounded.size(); ++k)
    {
        EXPECT_EQ (sounded[k].channel, 2 + (int) k);
        EXPECT_EQ (sounded[k].note, expectedNotes[k]);
        EXPECT_EQ (sounded[k].bend, 8192);
    }
    bench.release();
    auto offs = noteOffChannels (bench.postedMidi());
    // The order of the note-offs is left open; sorted, they must still name each channel exactly
    // once.
    std::sort (offs.begin(), offs.end());
    EXPECT_EQ (offs, (std::vector<int> { 2, 3, 4, 5, 6, 7, 8, 9 }));
}

TEST (SelectionAudition, ANoteBentByItsCurveSoundsWithThatBend)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (4.0, 64.0);
    const int bent = bench.addNote (60, 4.0, 2.0);
    bench.addNote (64, 4.0, 2.0);
    std::vector<glimmerkey::model::PitchPoint> points (2);
    // Both points lie one semitone up, so the expected bend does not hang on where along the note
    // the pointer stands.
    points[0].pitch = points[1].pitch = 1.0;
    points[1].time = 1.0;
    bench.sequence().setPitchPoints (bent, points);
    // The points were set on the sequence; the sync brings them into the model's notes, which
    // selectAll reads next.
    bench.roll().context().model.syncNotes();
    selectAll (bench);
    bench.postedMidi();

    // The press is on key 64, yet the note at 60 must sound too: being under the pointer is a
    // matter of the beat, not of the key.
    bench.pressOnNote (4.5, 64.0);
    const auto sounded = noteOns (bench.postedMidi());
    ASSERT_EQ (sounded.size(), 2u);
    const auto& first = sounded[0].note == 60 ? sounded[0] : sounded[1];
    EXPECT_EQ (first.bend, sa::bendFor (1.0, bench.processor()->pitchBendRange()));
    const auto& plain = sounded[0].note == 64 ? sounded[0] : sounded[1];
    EXPECT_EQ (plain.bend, 8192);
}

TEST (SelectionAudition, TheKeysOfTheHeardSelectionLightUntilTheRelease)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (4.0, 64.0);
    bench.addNote (60, 4.0, 2.0);
    bench.addNote (64, 4.0, 2.0);
    selectAll (bench);
    // The other selected note's key: the pressed one lights as the dragged note's audition anyway.
    const juce::Point<int> key64 (bench.geometry().keyboardWidth() / 3, bench.pointAt (4.0, 64.0).y);
    // The key's colour at rest, taken before the press; the two later readings of the same pixel
    // are held against it.
    const auto quiet = bench.render().getPixelAt (key64.x, key64.y);

    bench.pressOnNote (4.5, 60.0);
    ASSERT_FALSE (bench.state().audition.heldNotes.empty());
    EXPECT_NE (bench.render().getPixelAt (key64.x, key64.y), quiet) << "a held audition note lights its key";
    bench.release();
    EXPECT_EQ (bench.render().getPixelAt (key64.x, key64.y), quiet);
}

TEST (SelectionAudition, EscapeDuringTheMoveSilencesTheSelection)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (4.0, 64.0);
    bench.addNote (60, 4.0, 2.0);
    bench.addNote (64, 4.0, 2.0);
    selectAll (bench);
    bench.pressOnNote (4.5, 60.0);
    bench.dragNoteBodyTo (62.0);
    // Takes what the press and the drag have sent, so the note-offs read below are those that
    // follow Escape.
    bench.postedMidi();
    bench.typeKey ("Escape");
    auto offs = noteOffChannels (bench.postedMidi());
    std::sort (offs.begin(), offs.end());
    EXPECT_EQ (offs, (std::vector<int> { 2, 3 }));
}

TEST (SelectionAudition, OneSelectedNoteOrNoProcessorSoundsNoSelection)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (4.0, 64.0);
    bench.addNote (60, 4.0, 2.0);
    bench.addNote (64, 4.0, 2.0);
    bench.postedMidi();
    bench.pressOnNote (4.5, 60.0); // selects it alone: the single preview on channel 16 instead
    // A selection sounds from channel 2 upwards, so a note-on there would mean that a press on an
    // unselected note had played a group.
    for (const auto& s : noteOns (bench.postedMidi()))
        EXPECT_EQ (s.channel, 16);
    bench.release();

    // The same two notes, both selected this time, on a bench opened without the last two
    // settings: the case with no processor. The press must then leave no held notes behind.
    RollBench silent ({ 1000, 600 });
    silent.showAround (4.0, 64.0);
    silent.addNote (60, 4.0, 2.0);
    silent.addNote (64, 4.0, 2.0);
    selectAll (silent);
    silent.pressOnNote (4.5, 60.0);
    EXPECT_TRUE (silent.state().audition.heldNotes.empty());
    silent.release();
}
} // namespace selectionaudition
