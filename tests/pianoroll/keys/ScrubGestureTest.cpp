// Alt with the right button scrubs the audition over the note grid: what sounds under the pointer,
// the speaker cursor, the release that silences it, and presses the scrub leaves to others.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
const juce::ModifierKeys altRight (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::altModifier);

struct ScrubRoll
{
    // The options have to be filled in before the bench is built, hence the lambda called in the
    // initialiser.
    RollBench bench { [] {
        RollBench::Options o;
        o.withProcessor = true;
        return o;
    }() };
    ScrubRoll() { bench.showAround (0.0, 62.0); }

    /** Takes what the roll sent since the last look. */
    void look() { lastMidi = bench.postedMidi(); }
    /** Keys of the note-ons looked at, at one velocity: 90 the scrub's, 80 the stamp chord's. */
    std::set<int> ons (int velocity) const
    {
        // A set drops order and repeats: two note-ons for key 60 still read as { 60 }. JUCE's
        // isNoteOn() is false for a note-on of velocity 0.
        std::set<int> keys;
        for (const auto& m : lastMidi)
            if (m.isNoteOn() && m.getVelocity() == velocity)
                keys.insert (m.getNoteNumber());
        return keys;
    }
    int offs() const
    {
        // Counts messages, not keys, and does not tell the scrub's from the chord's. JUCE's
        // isNoteOff() also accepts a note-on of velocity 0, so either form of release counts.
        return (int) std::count_if (lastMidi.begin(), lastMidi.end(), [] (const auto& m) { return m.isNoteOff(); });
    }
    // The speaker the roll should show, sounding or muted, in the theme's current accent.
    // MouseCursor compares handles, not pictures, so the expected cursor has to come from the
    // roll's own context.
    const juce::MouseCursor& speaker (bool sound)
    {
        const auto& context = bench.roll().context();
        return pr::rollcursors::of (context).themedCursor (sound, context.services.themes->accent());
    }
    // Replaced by each look(), so counts cover only the span between two looks.
    std::vector<juce::MidiMessage> lastMidi;
};
} // namespace

TEST (ScrubGesture, AnAltRightDragSoundsTheNotesItCrossesAndTheReleaseSilencesThem)
{
    ScrubRoll roll;
    auto& bench = roll.bench;
    bench.addNote (60, 1.0, 2.0);
    bench.addNote (64, 5.0, 2.0);
    // Discards whatever the setup posted, so the next look() holds only the scrub's messages.
    bench.postedMidi();

    // The scrub picks by beat, not by the pointer's pitch of 64. Note 60 spans beats 1 to 3 and
    // note 64 beats 5 to 7, so beat 2 hits the first, beat 4 neither and beat 6 the second.
    bench.pressOnGrid (2.0, 64.0, altRight);
    roll.look();
    EXPECT_TRUE (bench.state().audition.scrubActive);
    EXPECT_EQ (roll.ons (90), std::set<int> { 60 });
    EXPECT_EQ (bench.roll().getMouseCursor(), roll.speaker (true));

    bench.dragTo (4.0, 64.0, altRight); // between the notes: silence and the muted speaker
    roll.look();
    EXPECT_EQ (roll.offs(), 1);
    EXPECT_EQ (bench.roll().getMouseCursor(), roll.speaker (false));

    bench.dragTo (6.0, 64.0, altRight);
    roll.look();
    EXPECT_EQ (roll.ons (90), std::set<int> { 64 });
    EXPECT_EQ (bench.roll().getMouseCursor(), roll.speaker (true));

    bench.release();
    roll.look();
    EXPECT_EQ (roll.offs(), 1);
    EXPECT_FALSE (bench.state().audition.scrubActive);
    EXPECT_NE (bench.roll().getMouseCursor(), roll.speaker (true));
    // Scrubbing only listens: no note is added or removed and no undo step is made.
    EXPECT_EQ (bench.sequence().noteCount(), 2);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (ScrubGesture, ARollClosedWhileScrubbingLeavesNoNoteSounding)
{
    ScrubRoll roll;
    auto& bench = roll.bench;
    bench.addNote (60, 0.0, 4.0);
    bench.addNote (62, 0.0, 4.0);
    bench.postedMidi();
    bench.pressOnGrid (1.0, 64.0, altRight);
    roll.look();
    // Both notes cover beat 1 and sound together. Without two held notes here, the two note-offs
    // expected below would prove nothing.
    ASSERT_EQ (roll.ons (90).size(), 2u);
    // No button release comes first, so closing has to send the note-offs itself.
    bench.closeRoll();
    roll.look();
    EXPECT_EQ (roll.offs(), 2);
}

TEST (ScrubGesture, AModalOutsideTheGridOrAnotherButtonKeepsThePress)
{
    ScrubRoll roll;
    auto& bench = roll.bench;
    // Lies under beat 4, so silence below means the press was refused, not that there was nothing
    // to hear.
    bench.addNote (60, 0.0, 16.0);
    const struct
    {
        const char* name;
        bool modalOpen;
        juce::Point<int> at;
        juce::ModifierKeys mods;
    } cases[] = {
        { "an open modal takes the press", true, bench.pointAt (4.0, 60.0), altRight },
        { "the piano keys are outside the grid", false, { 4, bench.pointAt (4.0, 60.0).y }, altRight },
        { "Alt with the left button", false, bench.pointAt (4.0, 60.0),
          juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one bench, so the modal is set for each and closed again after it.
        setModalOpen (bench.state(), "preferences", c.modalOpen);
        bench.postedMidi();
        bench.pressAt (c.at, c.mods);
        roll.look();
        EXPECT_FALSE (bench.state().audition.scrubActive);
        EXPECT_TRUE (roll.ons (90).empty());
        bench.release();
        setModalOpen (bench.state(), "preferences", false);
    }
}

TEST (ScrubGesture, WithTheStampToolTheChordUnderThePointerSoundsAndFollowsIt)
{
    ScrubRoll roll;
    auto& bench = roll.bench;
    bench.state().tool.tool = pr::toolStamp;
    // Spans beats 0 to 16, so at beat 4 the scrub holds this one note while the chord moves from
    // 60 to 65.
    bench.addNote (50, 0.0, 16.0);
    bench.postedMidi();

    bench.pressOnGrid (4.0, 60.0, altRight);
    roll.look();
    EXPECT_EQ (roll.ons (90), std::set<int> { 50 }); // the scrub goes on under the chord
    const auto firstChord = roll.ons (80);
    EXPECT_GE (firstChord.size(), 3u);
    EXPECT_TRUE (firstChord.count (60));

    bench.dragTo (4.0, 65.0, altRight, 1); // one step: one chord change
    roll.look();
    const auto secondChord = roll.ons (80);
    EXPECT_TRUE (secondChord.count (65));
    EXPECT_EQ (secondChord.size(), firstChord.size());
    // Note 50 is still held and not counted. With chords of three notes this is 3, and the release
    // at the end gives 3 + 1 = 4.
    EXPECT_EQ (roll.offs(), (int) firstChord.size()); // the old chord let go

    bench.release();
    roll.look();
    EXPECT_EQ (roll.offs(), (int) secondChord.size() + 1); // the chord and the scrubbed note
    EXPECT_EQ (bench.sequence().noteCount(), 1);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (ScrubGesture, TheGridAndTheKeysMarkTheBentNoteHeardUnderThePointerUntilTheRelease)
{
    ScrubRoll roll;
    auto& bench = roll.bench;
    const int id = bench.addNote (62, 1.0, 2.0);
    std::vector<glimmerkey::model::PitchPoint> bend (2);
    // Time 1.0 is the note's end, beat 3, so the bend rises from 0 to 2 semitones over beats 1 to
    // 3.
    bend[1].time = 1.0;
    bend[1].pitch = 2.0;
    bench.sequence().setPitchPoints (id, bend);
    bench.tick();

    const auto g = bench.geometry();
    const juce::Point<int> key62 (g.keyboardWidth() / 3, bench.pointAt (2.0, 62.0).y);
    // Taken before the press, since the lit key is judged only by a change at this one pixel.
    const auto keyBefore = bench.render().getPixelAt (key62.x, key62.y);

    bench.pressOnGrid (1.5, 64.0, altRight);
    bench.dragTo (2.0, 64.0, altRight);
    const auto& report = bench.paintReport();
    EXPECT_TRUE (report.contains ("scrubMarkersGrid"));
    EXPECT_TRUE (report.contains ("scrubMarkersKeys"));

    // Halfway through the note its curve is one semitone up: the white dot stands there.
    const auto image = bench.render();
    glimmerkey::test::writeReviewPicture (image, "scrub-markers.png");
    EXPECT_NE (image.getPixelAt (key62.x, key62.y), keyBefore) << "the heard note's key lights";
    // The row's top plus half its height is the centre of row 62, and the bend's offset is added
    // to that. Screen y grows downward, so a rise of one semitone has to come as a negative
    // offset.
    const float y = g.pitchToY (62.0) + g.rowHeight() * 0.5f + g.semitonesToPixelsAt (62.0, 1.0);
    const auto dot = image.getPixelAt ((int) std::lround (g.beatToX (2.0)), (int) y);
    EXPECT_GT (dot.getBrightness(), 0.9f) << dot.toDisplayString (true);

    bench.release();
    EXPECT_FALSE (bench.paintReport().contains ("scrubMarkersGrid"));
    EXPECT_FALSE (bench.paintReport().contains ("scrubMarkersKeys"));
}
