// A note that sounds while the host plays keeps sounding when the user moves or resizes it, even
// when the drag takes it away from the playhead: the engine holds its voice until the drag ends.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"

#include "support/PlayingTransport.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace notedragplaying
{
constexpr double blockBeats = 0.02; // 480 samples at 48 kHz and 120 BPM

struct PlayingRoll
{
    RollBench bench { RollBench::Options { 1000, 600, 1.0f, true } };
    glimmerkey::test::PlayingTransport head;

    PlayingRoll()
    {
        bench.showAround (0.0, 60.0);
        bench.state().grid.gridSetting = 4; // eighths
        head.ppq = 5.0;
        bench.processor()->setPlayHead (&head);
    }
    ~PlayingRoll() { bench.processor()->setPlayHead (nullptr); }

    /** Plays on for `beats`; what went out on the note's voice channel once it is known (the
        presses' auditions sound on others). */
    std::vector<juce::MidiMessage> play (double beats)
    {
        std::vector<juce::MidiMessage> out;
        for (int i = 0; i < (int) std::lround (beats / blockBeats); ++i)
        {
            for (const auto& m : bench.midiOut())
                if (channel == 0 || m.getChannel() == channel)
                    out.push_back (m);
            head.ppq += blockBeats;
        }
        return out;
    }
    int channel = 0;
};

int voiceChannel (const std::vector<juce::MidiMessage>& sent, int noteNumber)
{
    for (const auto& m : sent)
        if (m.isNoteOn() && m.getNoteNumber() == noteNumber)
            return m.getChannel();
    return 0;
}

int notesOn (const std::vector<juce::MidiMessage>& sent, int noteNumber)
{
    int n = 0;
    for (const auto& m : sent)
        n += m.isNoteOn() && m.getNoteNumber() == noteNumber ? 1 : 0;
    return n;
}

int notesOff (const std::vector<juce::MidiMessage>& sent, int noteNumber)
{
    int n = 0;
    for (const auto& m : sent)
        n += m.isNoteOff() && m.getNoteNumber() == noteNumber ? 1 : 0;
    return n;
}

TEST (NoteDragWhilePlaying, ASoundingNoteDraggedAwayFromThePlayheadKeepsSoundingUntilTheRelease)
{
    struct Case
    {
        const char* name;
        /** The press and the end of the drag, as beats on the note's row, and a pixel nudge that
            puts the press on the note's edge. */
        double pressBeat, dragToBeat;
        int nudgePx;
        double startAfter, endAfter;
    };
    const Case cases[] = {
        { "the body moved two beats later", 5.5, 7.5, 0, 7.0, 9.0 },
        { "the start pulled past the playhead", 5.0, 6.5, 1, 6.5, 7.0 },
    };
    for (const int outputMode : { 0, 1 })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + (outputMode == 0 ? ", MPE" : ", one channel with a pitch wheel"));
        PlayingRoll roll;
        auto& bench = roll.bench;
        bench.processor()->processorSettings().midiOutputMode = outputMode;
        const int id = bench.addNote (60, 5.0, 2.0); // sounding at the playhead, beat 6
        const auto before = roll.play (1.0);
        ASSERT_EQ (notesOn (before, 60), 1);
        ASSERT_EQ (notesOff (before, 60), 0);
        roll.channel = voiceChannel (before, 60);

        const juce::Point<int> nudge { c.nudgePx, 0 };
        bench.pressAt (bench.pointAt (c.pressBeat, 60.0) + nudge);
        bench.dragToPoint (bench.pointAt (c.dragToBeat, 60.0) + nudge);
        ASSERT_NEAR (bench.note (id)->startBeat, c.startAfter, 1e-6);
        ASSERT_NEAR (bench.note (id)->startBeat + bench.note (id)->lengthBeats, c.endAfter, 1e-6);

        const auto during = roll.play (0.2);
        EXPECT_EQ (notesOff (during, 60), 0) << "the drag cut the sounding note";
        EXPECT_EQ (notesOn (during, 60), 0);

        bench.release();
        const auto after = roll.play (0.2);
        EXPECT_EQ (notesOff (after, 60), 0) << "nor once the drag was over";
        EXPECT_EQ (notesOn (after, 60), 0);
    }
}

TEST (NoteDragWhilePlaying, APitchPointDragHoldsNothingAndAPlainDragStillEndsTheNoteOnTime)
{
    // A drag of the first pitch point past the playhead shortens the note from the left: that
    // is a curve edit, not a move, and the note ends as any other edit that leaves the playhead.
    PlayingRoll roll;
    auto& bench = roll.bench;
    const int id = bench.addNote (60, 5.0, 2.0);
    glimmerkey::model::PitchPoint first, last;
    last.time = 1.0;
    bench.sequence().setPitchPoints (id, { first, last });
    bench.tick();
    roll.channel = voiceChannel (roll.play (1.0), 60);
    bench.pressAt (bench.pointAt (5.0, 60.0) + juce::Point<int> { 1, 0 });
    bench.dragTo (6.5, 60.0);
    ASSERT_GT (bench.note (id)->startBeat, 6.0);
    EXPECT_EQ (notesOff (roll.play (blockBeats * 2), 60), 1);
    bench.release();

    // After a move, the note that moved ends at its new end.
    PlayingRoll moved;
    const int other = moved.bench.addNote (62, 5.0, 2.0);
    moved.channel = voiceChannel (moved.play (1.0), 62);
    moved.bench.pressOnNote (5.5, 62);
    moved.bench.dragTo (6.0, 62);
    moved.bench.release();
    ASSERT_NEAR (moved.bench.note (other)->startBeat + moved.bench.note (other)->lengthBeats, 7.5, 1e-6);
    EXPECT_EQ (notesOff (moved.play (1.4), 62), 0);
    EXPECT_EQ (notesOff (moved.play (0.2), 62), 1);
}
} // namespace notedragplaying
