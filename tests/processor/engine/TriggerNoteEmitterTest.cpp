/*
 * Checks that note id, lane and pass survive being packed into one playback id, that trigger notes
 * land on the expected beats or are rejected, and that emitted notes sound and stop by lane. A
 * context gives positions within the section, the window start shifts them to playback beats, and
 * accepted notes are collected in a ViewNoteSet. The last test renders such a set through the
 * engine and compares the MIDI bytes.
 */
#include "EngineTestSupport.h"

#include "processor/engine/PlaybackId.h"
#include "processor/engine/TriggerNoteEmitter.h"

#include <gtest/gtest.h>

#include <climits>

using namespace glimmerkey;
using namespace glimmerkey::processor;

TEST (PlaybackIdentity, LaneAndPassNeverTouchTheNoteId)
{
    // Sequence ids, expanded-note ids (negative), merge ids (0x10000000 up) and the extremes.
    for (const int id : { 1, 0xFFFFF, 0x100000, 0x10000000, INT_MAX, -1, -(1 << 19), INT_MIN })
        for (const int lane : { 0, 3, 7 })
            for (const int pass : { 0, 1, 5 })
            {
                SCOPED_TRACE (testing::Message() << id << " lane " << lane << " pass " << pass);
                const auto packed = PlaybackId::make (id, lane, pass);
                EXPECT_EQ (PlaybackId::noteId (packed), id);
                EXPECT_EQ (PlaybackId::lane (packed), lane);
                EXPECT_EQ (PlaybackId::pass (packed), pass);
                EXPECT_NE (packed, PlaybackId::none);
                // Lane 0 with pass 0 is excused: only a non-zero lane or pass has to differ from
                // the id made without them.
                if (lane != 0 || pass != 0)
                {
                    EXPECT_NE (packed, PlaybackId::make (id));
                }
            }
    // A note past 2^20 in one lane is not the note below it in another.
    EXPECT_NE (PlaybackId::make (0x100001, 0), PlaybackId::make (1, 1));
}

TEST (TriggerNoteEmitter, PlacesGatesAndNamesTheNote)
{
    const auto note = test::makeNote (42, 60, 0.0, 1.0);
    TriggerNoteContext base;
    // Held by pointer and shared by the contexts copied from base below, so the note must outlive
    // them.
    base.note = &note;
    base.noteStart = 1.0;
    base.noteEnd = 2.0;
    base.sectionEnd = 4.0;
    base.sectionLength = 4.0;
    base.slot = 3;
    base.blockStart = 10.0;
    base.blockEnd = 12.0;

    struct Case
    {
        const char* name;
        TriggerNoteContext context;
        int pass;
        double loopBack, windowStart, windowEnd;
        bool emitted;
        // Expected beats; origin is where the note's curves begin, which can lie before the
        // audible start.
        double start, end, origin;
    };
    // With 0.5 beats clipped off the front, the note sounds from 10.0, its curves begin at 9.5,
    // and its 1.0-beat length ends it at 10.5.
    auto clipped = base;
    clipped.noteStart = 0.0;
    clipped.clip = 0.5;
    auto tied = base;
    tied.looping = true;
    tied.keyTied = true;
    tied.noteStart = 0.0;
    // Window start 10.0 plus 3.0 gives 13.0. The note's end meets keyLoopBackEnd at 4.0, so the
    // expected end is the far-off 1.0e9 instead of 14.0.
    auto held = base;
    held.looping = true;
    held.noteStart = 3.0;
    held.noteEnd = 4.0;
    held.keyLoopBackEnd = 4.0;
    held.blockStart = 13.0;
    held.blockEnd = 14.0;
    // Falls inside the note's 11.0 to 12.0: the start moves to 11.5 while the curve origin stays
    // at 11.0, so the curves are not shifted.
    auto late = base;
    late.earliestStart = 11.5;

    const Case cases[] = {
        { "first pass", base, 0, 0.0, 10.0, 14.0, true, 11.0, 12.0, 11.0 },
        { "clipped at the range start", clipped, 0, 0.0, 10.0, 14.0, true, 10.0, 10.5, 9.5 },
        { "ends before the loop-back point", base, 1, 2.5, 10.0, 14.0, false, 0, 0, 0 },
        { "tied note on a later pass", tied, 1, 0.0, 10.0, 14.0, false, 0, 0, 0 },
        { "reaches the seam: held", held, 0, 0.0, 10.0, 14.0, true, 13.0, 1.0e9, 13.0 },
        { "after the block", base, 0, 0.0, 12.0, 16.0, false, 0, 0, 0 },
        { "not before the slot's earliest start", late, 0, 0.0, 10.0, 14.0, true, 11.5, 12.0, 11.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ViewNoteSet out;
        out.reserve (4);
        EXPECT_EQ (emitTriggerNote (c.context, c.pass, c.loopBack, c.windowStart, c.windowEnd, out), c.emitted);
        ASSERT_EQ (out.size(), c.emitted ? 1 : 0);
        // Rejected rows carry zeros as placeholders, and there is no view to read.
        if (! c.emitted)
            continue;
        const auto view = out.at (0);
        EXPECT_DOUBLE_EQ (view.start, c.start);
        EXPECT_DOUBLE_EQ (view.end(), c.end);
        EXPECT_DOUBLE_EQ (view.curveOrigin, c.origin);
        EXPECT_EQ (view.id, PlaybackId::make (42, 3, c.pass));
        EXPECT_EQ (out.indexOf (view.id), 0);
    }
}

TEST (TriggerNoteEmitter, EmittedNotesPlayInTheirLane)
{
    // Two passes of one note play at once on separate voices, and lane release ends only them.
    const auto note = test::makeNote (7, 60, 0.0, 2.0);
    ViewNoteSet notes;
    notes.reserve (8);
    TriggerNoteContext c;
    c.note = &note;
    c.noteEnd = 2.0;
    c.sectionEnd = 1.0e9;
    c.slot = 2;
    c.blockStart = 0.0;
    c.blockEnd = 1.0;
    ASSERT_TRUE (emitTriggerNote (c, 0, 0.0, 0.25, 8.0, notes));
    ASSERT_TRUE (emitTriggerNote (c, 1, 0.0, 0.5, 8.0, notes));

    test::EngineRig rig;
    rig.engine.setLanesEnabled (true);
    rig.engine.laneModulation (2).velocityOverride = true;
    rig.engine.laneModulation (2).velocityOverrideValue = 33.0f;
    rig.block (notes, 0.0, 1.0, 512);
    // A block of 1.0 beat spans 512 samples, so starts at 0.25 and 0.5 fall on samples 128 and
    // 256. Velocity 0x21 is the lane's override of 33, and the differing channels show two voices.
    EXPECT_EQ (test::dumpOnly (rig.midi, "9"), (std::vector<std::string> { "128: 91 3C 21", "256: 92 3C 21" }));

    juce::MidiBuffer release;
    rig.engine.releaseLaneVoices (release, 10, 2);
    EXPECT_EQ (test::dump (release), (std::vector<std::string> { "10: 81 3C 00", "10: 82 3C 00" }));
    EXPECT_EQ (rig.engine.activeVoiceCount(), 0);
}
