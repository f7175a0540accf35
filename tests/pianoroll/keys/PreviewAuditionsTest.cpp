/*
 * Checks the three kinds of chord preview: scrubbing over the song's notes, hovering a stamp, and
 * playing a stamp along with the song. Most tests call the preview functions directly with a beat
 * or a chord, while two go through the mouse or Space. The previews remember what sounds between
 * calls, so a call sends only the difference: note-offs for what has ended and note-ons for what
 * is new. Scrubbing takes channels from 2 upwards and the stamp previews from 15 downwards, out of
 * one shared range. Posted MIDI is emptied by each read, so every check sees just what came since
 * the last one.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
RollBench::Options previewBench()
{
    RollBench::Options o;
    o.withProcessor = true;
    return o;
}

/** (key, channel, velocity) of each note-on, and (key, channel) of each note-off, in order. */
struct HeardPreviews
{
    std::vector<std::tuple<int, int, int>> ons;
    std::vector<std::pair<int, int>> offs;
    int bendsToCentre = 0;
};

// Empties the posted MIDI and sorts it by kind, so calling it twice in a row gives an empty second
// result. JUCE treats a note-on with velocity 0 as a note-off, so such a message lands in offs. A
// pitch wheel value of 8192 is the middle of the 14-bit range, meaning no bend.
HeardPreviews heardPreviews (RollBench& bench)
{
    HeardPreviews h;
    for (const auto& m : bench.postedMidi())
    {
        if (m.isNoteOn())
            h.ons.emplace_back (m.getNoteNumber(), m.getChannel(), m.getVelocity());
        else if (m.isNoteOff())
            h.offs.emplace_back (m.getNoteNumber(), m.getChannel());
        else if (m.isPitchWheel() && m.getPitchWheelValue() == 8192)
            ++h.bendsToCentre;
    }
    return h;
}

// Leaves start beat and velocity at the model's defaults; tests that depend on when a note falls
// set startBeat themselves.
glimmerkey::model::NoteData ghostNote (int key)
{
    glimmerkey::model::NoteData n;
    n.noteNumber = key;
    n.lengthBeats = 1.0;
    return n;
}
} // namespace

TEST (PreviewAuditions, ScrubbingSoundsTheNotesUnderTheBeatOnTheLowestFreeChannels)
{
    RollBench bench (previewBench());
    bench.addNote (60, 0.0, 4.0);
    bench.addNote (64, 1.0, 1.0);
    bench.addNote (67, 2.0, 2.0);
    const auto& context = bench.roll().context();
    bench.postedMidi();

    // Beat 1.5 lies inside 60 (0 to 4) and 64 (1 to 2), but before 67, which starts at 2.
    pr::previews::auditionAtBeat (context, 1.5);
    auto h = heardPreviews (bench);
    EXPECT_EQ (h.ons, (std::vector<std::tuple<int, int, int>> { { 60, 2, 90 }, { 64, 3, 90 } }));
    EXPECT_TRUE (h.offs.empty());

    // 60 sounds on, 64 ends, 67 takes the channel 64 left.
    pr::previews::auditionAtBeat (context, 2.5);
    h = heardPreviews (bench);
    EXPECT_EQ (h.ons, (std::vector<std::tuple<int, int, int>> { { 67, 3, 90 } }));
    EXPECT_EQ (h.offs, (std::vector<std::pair<int, int>> { { 64, 3 } }));

    pr::previews::stopPreview (context);
    h = heardPreviews (bench);
    // The two notes still sounding are 60 and 67; each is ended, and each channel's pitch bend is
    // put back to the centre.
    EXPECT_EQ (h.offs.size(), 2u);
    EXPECT_EQ (h.bendsToCentre, 2);
    pr::previews::stopPreview (context); // twice: nothing more to end
    EXPECT_TRUE (heardPreviews (bench).offs.empty());
}

TEST (PreviewAuditions, AScrubSoundsAtMostTwelveNotesAndNothingFarOrWithoutAProcessor)
{
    RollBench bench (previewBench());
    for (int i = 0; i < 20; ++i)
        bench.addNote (40 + i, 0.0, 2.0);
    const auto& context = bench.roll().context();
    bench.postedMidi();
    pr::previews::auditionAtBeat (context, 1.0);
    const auto h = heardPreviews (bench);
    // Channels 2 to 15 would allow fourteen notes, so it is the limit of twelve that cuts the
    // twenty down, not a lack of channels.
    EXPECT_EQ (h.ons.size(), 12u);
    for (const auto& [key, channel, velocity] : h.ons)
    {
        EXPECT_GE (channel, 2);
        EXPECT_LE (channel, 15);
    }
    // Frees all twelve voices first, so the silence below is due to the beat and not to the limit
    // being reached already.
    pr::previews::stopPreview (context);
    bench.postedMidi();
    // NaN compares false with every number, so it would slip through a check that only asks
    // whether the beat is too small or too large.
    for (double beat : { -1.0, 1.0e6, std::numeric_limits<double>::quiet_NaN() })
    {
        pr::previews::auditionAtBeat (context, beat);
        EXPECT_TRUE (heardPreviews (bench).ons.empty());
    }

    RollBench silent; // no processor: nothing sounds and nothing breaks
    silent.addNote (60, 0.0, 1.0);
    pr::previews::auditionAtBeat (silent.roll().context(), 0.5);
    pr::previews::stopPreview (silent.roll().context());
}

TEST (PreviewAuditions, AScrubReleaseStopsTheScrub)
{
    RollBench bench (previewBench());
    bench.addNote (60, 0.0, 8.0);
    bench.showAround (1.5, 60.0);
    auto& audition = bench.state().audition;
    bench.postedMidi();
    // The press is on row 72 while the note is on 60: a scrub sounds what lies under the beat,
    // whichever row the pointer is on.
    bench.pressOnGrid (2.0, 72.0, juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::altModifier);
    EXPECT_TRUE (audition.scrubActive); // the Alt+right press starts it
    bench.dragTo (3.0, 72.0, juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::altModifier);
    // The note spans beats 0 to 8, so moving from 2 to 3 stays inside it and it is struck only
    // once.
    EXPECT_EQ (heardPreviews (bench).ons.size(), 1u);
    bench.release();
    const auto h = heardPreviews (bench);
    EXPECT_EQ (h.offs, (std::vector<std::pair<int, int>> { { 60, 2 } }));
    EXPECT_FALSE (audition.scrubActive);
    // Scrubbing only listens: it adds or removes no note and leaves nothing to undo.
    EXPECT_EQ (bench.sequence().noteCount(), 1);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (PreviewAuditions, TheStampHoverSoundsEachChordOnceFromTheTopChannelsDown)
{
    RollBench bench (previewBench());
    bench.state().tool.tool = pr::toolStamp;
    const auto& context = bench.roll().context();
    bench.postedMidi();

    // 64 appears twice on purpose: a pitch sounds once per chord, so four notes take only three
    // channels.
    const std::vector<glimmerkey::model::NoteData> chord { ghostNote (60), ghostNote (64), ghostNote (64), ghostNote (67) };
    pr::previews::updateStampAudition (context, chord);
    auto h = heardPreviews (bench);
    EXPECT_EQ (h.ons, (std::vector<std::tuple<int, int, int>> { { 60, 15, 80 }, { 64, 14, 80 }, { 67, 13, 80 } }));

    pr::previews::updateStampAudition (context, chord); // the same chord: it keeps sounding
    EXPECT_TRUE (heardPreviews (bench).ons.empty());

    pr::previews::updateStampAudition (context, { ghostNote (62) });
    h = heardPreviews (bench);
    EXPECT_EQ (h.offs.size(), 3u);
    // The old chord ends before the new one starts, which is why 62 gets channel 15 again and not
    // 12.
    EXPECT_EQ (h.ons, (std::vector<std::tuple<int, int, int>> { { 62, 15, 80 } }));

    // An empty chord is how the hover ends: it silences the last note and starts nothing.
    pr::previews::updateStampAudition (context, {});
    EXPECT_EQ (heardPreviews (bench).offs, (std::vector<std::pair<int, int>> { { 62, 15 } }));

    // Only the Stamp tool on its chords tab hovers a chord.
    pr::stampStateOf (bench.roll().context()).panelTab = 1;
    pr::previews::updateStampAudition (context, chord);
    // The tab goes back to 0 before the tool changes, so each of the two conditions is tried on
    // its own.
    pr::stampStateOf (bench.roll().context()).panelTab = 0;
    bench.state().tool.tool = pr::toolPencil;
    pr::previews::updateStampAudition (context, chord);
    // Covers both calls above, since nothing was read between them; a note from either one would
    // fail it.
    EXPECT_TRUE (heardPreviews (bench).ons.empty());
}

TEST (PreviewAuditions, ScrubAndStampHoverNeverShareAChannel)
{
    RollBench bench (previewBench());
    bench.state().tool.tool = pr::toolStamp;
    for (int i = 0; i < 12; ++i)
        bench.addNote (40 + i, 0.0, 2.0);
    const auto& context = bench.roll().context();
    pr::previews::updateStampAudition (context, { ghostNote (80), ghostNote (84), ghostNote (87) }); // 15, 14, 13
    // Drops the hover's own note-ons on channels 13 to 15, which would otherwise break the bound
    // checked below.
    bench.postedMidi();
    pr::previews::auditionAtBeat (context, 1.0);
    const auto h = heardPreviews (bench);
    EXPECT_EQ (h.ons.size(), 11u); // channels 2..12: the twelfth note finds none free
    for (const auto& [key, channel, velocity] : h.ons)
        EXPECT_LE (channel, 12);
}

TEST (PreviewAuditions, ThePlayAlongSoundsTheChordNotesTheSongCrosses)
{
    RollBench bench (previewBench());
    bench.state().tool.tool = pr::toolStamp;
    const auto& context = bench.roll().context();
    bench.postedMidi();
    // The two notes overlap: early covers beats 4 to 6 and late 5 to 7, so the beats below meet
    // none, one, both, one and none of them.
    auto early = ghostNote (60), late = ghostNote (64);
    early.startBeat = 4.0;
    early.lengthBeats = 2.0;
    early.velocity = 70;
    late.startBeat = 5.0;
    late.lengthBeats = 2.0;
    late.velocity = 200; // held to 127
    const std::vector<glimmerkey::model::NoteData> chord { early, late };

    pr::previews::playAlongAtBeat (context, chord, 3.0);
    EXPECT_TRUE (heardPreviews (bench).ons.empty()) << "before the chord nothing sounds";
    pr::previews::playAlongAtBeat (context, chord, 4.5);
    EXPECT_EQ (heardPreviews (bench).ons, (std::vector<std::tuple<int, int, int>> { { 60, 15, 70 } }));
    pr::previews::playAlongAtBeat (context, chord, 5.5);
    auto h = heardPreviews (bench);
    // The first note still holds channel 15, so the second takes the next one down.
    EXPECT_EQ (h.ons, (std::vector<std::tuple<int, int, int>> { { 64, 14, 127 } })) << "the first note is not struck again";
    EXPECT_TRUE (h.offs.empty());
    pr::previews::playAlongAtBeat (context, chord, 6.5);
    EXPECT_EQ (heardPreviews (bench).offs, (std::vector<std::pair<int, int>> { { 60, 15 } }));
    pr::previews::playAlongAtBeat (context, chord, 7.5);
    EXPECT_EQ (heardPreviews (bench).offs, (std::vector<std::pair<int, int>> { { 64, 14 } }));
}

TEST (PreviewAuditions, EveryChordNoteOfThePlayAlongHasItsOwnVoiceAndAChangedChordStartsOver)
{
    RollBench bench (previewBench());
    bench.state().tool.tool = pr::toolStamp;
    const auto& context = bench.roll().context();
    bench.postedMidi();
    // An arpeggio that repeats a pitch: each step is struck, not held through.
    auto first = ghostNote (60), again = ghostNote (60), top = ghostNote (67);
    // The steps on 60 cover beats 4 to 5 and 5 to 6, while 67 is held from 4 to 7 beneath them.
    first.startBeat = 4.0;
    again.startBeat = 5.0;
    top.startBeat = 4.0;
    top.lengthBeats = 3.0;
    const std::vector<glimmerkey::model::NoteData> arpeggio { first, again, top };
    pr::previews::playAlongAtBeat (context, arpeggio, 4.5);
    EXPECT_EQ (heardPreviews (bench).ons, (std::vector<std::tuple<int, int, int>> { { 60, 15, 100 }, { 67, 14, 100 } }));
    pr::previews::playAlongAtBeat (context, arpeggio, 5.5);
    auto h = heardPreviews (bench);
    // Voices belong to chord notes and not to pitches: the first 60 is over at 5.5, so it ends and
    // the second is struck on the channel just freed. 67 sounds on untouched.
    EXPECT_EQ (h.offs, (std::vector<std::pair<int, int>> { { 60, 15 } }));
    EXPECT_EQ (h.ons, (std::vector<std::tuple<int, int, int>> { { 60, 15, 100 } })) << "the repeated step sounds again";

    // Another chord under the playhead: what still sounds of the old one is struck anew too.
    auto moved = arpeggio;
    // Only the middle note changes, yet the whole chord counts as new: 60 and 67 end, then 62 and
    // 67 are struck.
    moved[1].noteNumber = 62;
    pr::previews::playAlongAtBeat (context, moved, 5.6);
    h = heardPreviews (bench);
    EXPECT_EQ (h.offs.size(), 2u);
    EXPECT_EQ (h.ons.size(), 2u);
    // Searched for instead of compared at a fixed place, so the order of the two new note-ons does
    // not matter.
    EXPECT_NE (std::find (h.ons.begin(), h.ons.end(), std::tuple<int, int, int> { 67, 14, 100 }), h.ons.end())
        << "the kept pitch is struck again with the new chord";
}

TEST (PreviewAuditions, StampSpaceStartsThePlayAlongUntilTheNextSpace)
{
    RollBench bench (previewBench());
    bench.state().tool.tool = pr::toolStamp;
    auto& audition = bench.state().audition;
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_TRUE (audition.spaceHeld);
    // The call carries no key, only that some key changed; the roll then finds Space no longer
    // down and clears spaceHeld.
    bench.roll().keyStateChanged (false); // Space let go
    EXPECT_FALSE (audition.spaceHeld);
    EXPECT_TRUE (audition.mouseAudition) << "a tap leaves the play-along on";
    // Moves well past the 200 ms in which a second Space counts as a bounce, so the next one
    // really ends the play-along.
    bench.clock().ms += 500;
    EXPECT_TRUE (bench.typeKey ("Space"));
    EXPECT_FALSE (audition.mouseAudition) << "the next Space ends it";
    bench.roll().keyStateChanged (false);

    // With the chord preview switched off, Space only plays and stops.
    bench.clock().ms += 500;
    pr::stampStateOf (bench.roll().context()).chordPreviewOn = false;
    EXPECT_TRUE (bench.typeKey ("Space"));
    // Space is still taken, but with no preview to sound there is no hold to follow, so spaceHeld
    // stays false even before the key is let go.
    EXPECT_FALSE (audition.spaceHeld);
}
