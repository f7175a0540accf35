/*
 * Exercises the arrangement in memory first: how ids, names and minimum lengths are given out, how
 * clips sort, and how lengths follow the notes. The later tests write an arrangement to XML and
 * read it back, feed the reader malformed XML, and bind a main note model to an arrangement. That
 * main model is a shared NoteSequence which the XML only marks as adopted, so the reader has to be
 * handed the same object again.
 */
#include "model/Arrangement.h"
#include "model/ArrangementXml.h"
#include "model/NoteSequence.h"
#include "model/TimeSignature.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
NoteData noteAt (double start, double length, int number = 60)
{
    NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    n.noteNumber = number;
    return n;
}
} // namespace

TEST (Arrangement, PatternsTracksAndCounters)
{
    Arrangement arr;
    arr.reset (16.0);
    ASSERT_EQ (arr.patterns().size(), 1u);
    EXPECT_EQ (arr.patterns()[0]->name, "Pattern 1");
    EXPECT_EQ (arr.patterns()[0]->length, 16.0);
    EXPECT_EQ (arr.tracks()[0].name, "MAIN");

    // The name counts on from the pattern that reset made, and a length of 0.1 is raised to the
    // minimum of 0.25.
    EXPECT_EQ (arr.addPattern ({}, 0.1).name, "Pattern 2");
    EXPECT_EQ (arr.patterns().back()->length, 0.25);

    // A pattern from saved state keeps its id and even an empty name. The next id moves past the
    // highest one seen: 7 makes it 8, and a later 3 does not lower it.
    auto& fromState = arr.addPatternFromState (7, {}, 8.0);
    EXPECT_TRUE (fromState.name.isEmpty());
    EXPECT_EQ (arr.nextPatternId(), 8);
    arr.addPatternFromState (3, "Low", 4.0);
    EXPECT_EQ (arr.nextPatternId(), 8);

    EXPECT_EQ (arr.addTrack ({}).name, "Track 2");
    // Cleared so that the flag checked below can only come from addTrackFromState.
    arr.setChanged (false);
    arr.addTrackFromState (9, "Nine");
    EXPECT_TRUE (arr.isChanged());
    EXPECT_EQ (arr.nextTrackId(), 10);

    // The pattern made by reset has a larger minimum than addPattern's 0.25: 2.0 becomes 4.0.
    Arrangement small;
    small.reset (2.0);
    EXPECT_EQ (small.patterns()[0]->length, 4.0);
}

TEST (Arrangement, RetiredPatternsAreCappedAndSharedModelsOutliveThem)
{
    Arrangement arr;
    std::shared_ptr<NoteSequence> held;
    for (int i = 0; i < 70; ++i)
    {
        auto& p = arr.addPattern ({}, 4.0);
        if (i == 0)
            held = p.sequence();
        // Clearing retires the pattern instead of destroying it at once. Seventy rounds against a
        // cap of 64 push out the six oldest, the held one's pattern among them.
        arr.clearPatterns();
    }
    EXPECT_EQ (arr.retiredPatternCount(), 64u);

    // The first pattern was destroyed long ago, but a view that held its model can still use it.
    held->addNote (noteAt (0.0, 1.0));
    // The shared pointer taken in the first round is what keeps this sequence alive.
    EXPECT_EQ (held->noteCount(), 1);

    arr.releaseRetiredPatterns();
    EXPECT_EQ (arr.retiredPatternCount(), 0u);
}

TEST (Arrangement, ClipsSortStablyAndAddClipAppliesItsRules)
{
    Arrangement arr;
    arr.reset (16.0);
    auto& track = arr.tracks()[0];
    // Two clips share start 4.0, so the sort has to leave id 1 before id 3, the order they were
    // added in, once id 2 at 0.0 has moved to the front.
    for (const auto& [id, start] : { std::pair { 1, 4.0 }, { 2, 0.0 }, { 3, 4.0 } })
        arr.addClipFromState (track, id, 1).start = start;
    track.sortClips();
    EXPECT_EQ (track.clips[0].id, 2);
    EXPECT_EQ (track.clips[1].id, 1);
    EXPECT_EQ (track.clips[2].id, 3);

    auto& triggers = arr.addPattern ("Triggers", 4.0);
    triggers.triggerPattern = true;
    // The start is clamped from -3.0 to 0.0 and the length raised from 0.1 to 0.25. Kind 1 and the
    // name come from the trigger pattern, and id 4 follows the highest id restored from state, 3.
    const auto* clip = arr.addClip (track, triggers.id, -3.0, 0.1);
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (clip->start, 0.0);
    EXPECT_EQ (clip->length, 0.25);
    EXPECT_EQ (clip->kind, 1);
    EXPECT_EQ (clip->name, "Triggers");
    EXPECT_EQ (clip->id, 4);
}

TEST (Arrangement, TimeSignatures)
{
    EXPECT_TRUE (isValidTimeSignature (7, 8));
    // In turn: a numerator below the range, one above it, a denominator that is no power of two,
    // and a power of two that is too large.
    for (const auto& [n, d] : { std::pair { 0, 4 }, { 33, 4 }, { 4, 3 }, { 4, 64 } })
    {
        SCOPED_TRACE (juce::String (n) + "/" + juce::String (d));
        EXPECT_FALSE (isValidTimeSignature (n, d));
    }
    // Beats are quarter notes, so 6/8 lasts 6 * 4 / 8 = 3 beats and one eighth is half a beat.
    EXPECT_EQ (beatsPerBar (6, 8), 3.0);
    EXPECT_EQ (beatUnitLength (8), 0.5);
    const auto packed = packTimeSignature (7, 8);
    // The numerator sits in the upper 16 bits and the denominator in the lower 16.
    EXPECT_EQ (packed, (7u << 16) | 8u);
    EXPECT_EQ (unpackTimeSignature (packed).numerator, 7);
    EXPECT_EQ (unpackTimeSignature (packed).denominator, 8);
}

TEST (Arrangement, LengthsFollowTheNotes)
{
    Arrangement arr;
    auto& p = arr.addPattern ("P", 4.0);
    EXPECT_EQ (p.displayLength (4.0), 4.0);

    p.sequence()->addNote (noteAt (4.0, 1.5)); // starts at the end, ends at 5.5
    // The content end of 5.5 is rounded up to a multiple of the argument: 8.0 for 4.0 and 6.0 for
    // 2.0. With 0.1 it stays at 5.5.
    EXPECT_EQ (p.displayLength (4.0), 8.0);
    EXPECT_EQ (p.displayLength (2.0), 6.0);
    EXPECT_EQ (p.displayLength (0.1), 5.5);

    ArrangementClip once;
    once.loop = 1;
    // With loop at 1 a pass runs to the end of the last note, 5.5; with loop at 0 it is the
    // pattern's own length, 4.0, whatever hangs over.
    EXPECT_EQ (p.passLength (once), 5.5);
    ArrangementClip looped;
    looped.loop = 0;
    EXPECT_EQ (p.passLength (looped), 4.0);
    looped.patternOffset = 9.0;
    // An offset of 9.0 lies past the 4.0 length, so the pass would be negative; it is held at
    // 0.0625, which keeps it above zero.
    EXPECT_EQ (p.passLength (looped), 0.0625);
}

TEST (ArrangementXml, RoundTripKeepsEverything)
{
    auto main = std::make_shared<NoteSequence>();
    Arrangement arr;
    arr.reset (16.0);
    auto& own = arr.addPattern ("Own", 8.0);
    own.colour = (std::int32_t) 0xff123456;
    own.triggerPattern = true;
    own.sequence()->addNote (noteAt (1.0, 2.0, 72));
    own.sequence()->addCCLane (7, "Vol");
    // Pattern 1 now uses the main model, which the writer marks with adopt="1" and the reader
    // replaces with the model passed to it.
    arr.patterns()[0]->shareSequence (main);

    auto& track = arr.addTrack ("Drums");
    track.mute = true;
    auto* clip = arr.addClip (track, own.id, 2.0, 6.0);
    clip->patternOffset = 1.0;
    clip->loop = 0;
    clip->muted = true;
    clip->colour = 5;
    clip->hasTake = true;
    clip->takeSourcePattern = own.id;
    clip->takeLength = 3.0;
    clip->takeCues = { { 2, 0.5, 1.5, 36, 10, 90 } };
    arr.addMarker ({ 8.0, "Bridge", 7, 8 });
    arr.setArmedPattern (own.id);

    const auto e = writeArrangementXml (arr);
    EXPECT_EQ (e->getChildElement (0)->getIntAttribute ("adopt"), 1);

    Arrangement back;
    readArrangementXml (back, *e, main);
    ASSERT_EQ (back.patterns().size(), 2u);
    EXPECT_EQ (back.patterns()[0]->sequence(), main);
    const auto& p = *back.patterns()[1];
    EXPECT_EQ (p.name, "Own");
    EXPECT_EQ ((std::uint32_t) p.colour, 0xff123456u);
    EXPECT_TRUE (p.triggerPattern);
    EXPECT_EQ (p.length, 8.0);
    EXPECT_EQ (p.sequence()->copyNotes().at (0).noteNumber, 72);
    EXPECT_EQ (p.sequence()->copyCCLanes().at (0).name, "Vol");
    ASSERT_EQ (back.tracks().size(), 2u);
    const auto& c = back.tracks()[1].clips.at (0);
    EXPECT_TRUE (back.tracks()[1].mute);
    EXPECT_EQ (c.start, 2.0);
    EXPECT_EQ (c.length, 6.0);
    EXPECT_EQ (c.patternOffset, 1.0);
    EXPECT_EQ (c.loop, 0);
    EXPECT_TRUE (c.muted && c.hasTake);
    EXPECT_EQ (c.kind, 1);
    EXPECT_EQ (c.takeCues.at (0).noteNumber, 36);
    EXPECT_EQ (c.takeCues.at (0).releasePosition, 1.5);
    EXPECT_EQ (back.markers().at (0).timeSigNumerator, 7);
    EXPECT_EQ (back.armedPattern(), own.id);
    // The counter has to survive too, or clips added after loading could take ids already in use.
    EXPECT_EQ (back.nextClipId(), arr.nextClipId());

    // Writing the copy again must give the same text, which also covers written fields that have
    // no check of their own above.
    EXPECT_EQ (writeArrangementXml (back)->toString(), e->toString());
}

TEST (ArrangementXml, ReaderDefaultsAndDistrust)
{
    // Each oddity has a check below: repeated pattern and clip ids, counters that are too low,
    // lengths under the minimum, a negative start, an unknown clip kind, two takes and an
    // impossible time signature.
    const auto e = juce::parseXML (R"(<Arrangement nextPat="0" nextClip="-4">
        <Pattern id="2" len="0.01"/><Pattern id="2" name="dup"/>
        <Track><Clip id="5" kind="2" len="0.1" start="-1"/><Clip id="5"/><Clip id="6" kind="1"><Take/><Take srcPat="9"/></Clip></Track>
        <Track/>
        <Marker tsn="0" tsd="3"/>
      </Arrangement>)");
    Arrangement arr;
    readArrangementXml (arr, *e, std::make_shared<NoteSequence>());
    ASSERT_EQ (arr.patterns().size(), 1u);
    EXPECT_EQ (arr.patterns()[0]->length, 0.25);
    // The stored counter of 0 gives way to one past the highest pattern id, 2.
    EXPECT_EQ (arr.nextPatternId(), 3);
    ASSERT_EQ (arr.tracks().size(), 2u);
    EXPECT_EQ (arr.tracks()[0].id, 1);
    EXPECT_EQ (arr.tracks()[1].id, 2); // a repeated track id is renumbered
    const auto& clips = arr.tracks()[0].clips;
    // The second clip with id 5 is dropped, leaving 5 and 6.
    ASSERT_EQ (clips.size(), 2u);
    EXPECT_EQ (clips[0].kind, 0);
    EXPECT_EQ (clips[0].length, 0.25);
    EXPECT_EQ (clips[0].start, 0.0);
    // A clip without a pattern attribute gets pattern 1, even though this arrangement holds only
    // pattern 2.
    EXPECT_EQ (clips[0].patternId, 1);
    EXPECT_EQ (clips[1].kind, 1);
    EXPECT_EQ (clips[1].takeSourcePattern, 0); // only the first take
    // The stored -4 is ignored in favour of one past the highest clip id, 6.
    EXPECT_EQ (arr.nextClipId(), 7);
    EXPECT_EQ (arr.markers()[0].timeSigNumerator, 4);
    EXPECT_EQ (arr.markers()[0].timeSigDenominator, 4);
}

TEST (ArrangementXml, EnsureArrangementBindsTheMainModel)
{
    auto main = std::make_shared<NoteSequence>();
    Arrangement empty;
    ensureArrangement (empty, main);
    ASSERT_EQ (empty.patterns().size(), 1u);
    EXPECT_EQ (empty.patterns()[0]->sequence(), main);

    Arrangement busy;
    busy.reset (16.0);
    busy.patterns()[0]->sequence()->addNote (noteAt (0.0, 1.0));
    // The existing pattern already holds a note, so it is left alone and the main model gets a
    // second pattern.
    ensureArrangement (busy, main);
    ASSERT_EQ (busy.patterns().size(), 2u);
    EXPECT_EQ (busy.patterns()[1]->name, "Pattern 2");
    EXPECT_EQ (busy.patterns()[1]->length, 16.0);
    EXPECT_EQ (busy.patterns()[1]->sequence(), main);

    busy.setChanged (false);
    // The main model is bound by now, so a repeated call adds no pattern, yet it still marks the
    // arrangement as changed.
    ensureArrangement (busy, main);
    EXPECT_EQ (busy.patterns().size(), 2u);
    EXPECT_TRUE (busy.isChanged());
}
