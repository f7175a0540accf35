/*
 * Checks how the playback feed decides which notes are played: the main sequence directly, or a
 * separate playlist model that it fills from a bound pattern or from the flattened arrangement.
 * The tests change the arrangement, the playlist switch or the bound pattern, call
 * updatePlaylistPlayback and then look at the target, the rebuild count and the notes. Trigger
 * clips go to a model of their own. The fixture's first pattern shares the main sequence, which is
 * what lets a plain arrangement play without a copy.
 */
#include "processor/PlaybackFeed.h"
#include "model/NoteSequence.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;
using namespace glimmerkey::processor;

namespace
{
NoteData noteAt (double start, double length)
{
    NoteData n;
    n.startBeat = start;
    n.lengthBeats = length;
    return n;
}

// The feed is built from the main sequence and the arrangement, and members are initialised in the
// order they are declared, so feed has to stay last.
struct FeedFixture : ::testing::Test
{
    std::shared_ptr<NoteSequence> main = std::make_shared<NoteSequence>();
    Arrangement arr;
    PlaybackFeed feed { *main, arr };

    void SetUp() override
    {
        arr.reset (16.0);
        // Pattern and main model are one sequence from here on, so the note added next is seen
        // through both.
        arr.patterns()[0]->shareSequence (main);
        main->addNote (noteAt (0.0, 4.0));
    }

    // A clip of pattern 1 from beat 0 over the arrangement's 16 beats, the plain case that the
    // tests then vary.
    ArrangementClip& mainClip() { return *arr.addClip (arr.tracks()[0], 1, 0.0, 16.0); }
};
} // namespace

TEST_F (FeedFixture, SingleClipDetection)
{
    EXPECT_TRUE (feed.isSingleClipArrangement()); // no clip at all

    struct Case
    {
        const char* name;
        std::function<void (ArrangementClip&)> change;
        bool single;
    };
    // Each case changes one property of the plain clip, so a wrong answer points at that property.
    // The last one cuts the clip to 2 beats while the note lasts until beat 4.
    const Case cases[] = {
        { "plain", [] (ArrangementClip&) {}, true },
        { "later", [] (ArrangementClip& c) { c.start = 4.0; }, false },
        { "looped", [] (ArrangementClip& c) { c.loop = 2; }, false },
        { "muted", [] (ArrangementClip& c) { c.muted = true; }, false },
        { "offset", [] (ArrangementClip& c) { c.patternOffset = 1.0; }, false },
        { "trigger", [] (ArrangementClip& c) { c.kind = 1; }, false },
        { "too short for the notes", [] (ArrangementClip& c) { c.length = 2.0; }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this the clips of earlier cases would pile up, and the count alone would decide
        // the answer.
        arr.tracks()[0].clips.clear();
        c.change (mainClip());
        EXPECT_EQ (feed.isSingleClipArrangement(), c.single);
    }

    // A clip of a pattern with its own model is not the main model.
    arr.tracks()[0].clips.clear();
    auto& own = arr.addPattern ("Own", 16.0);
    arr.addClip (arr.tracks()[0], own.id, 0.0, 16.0);
    EXPECT_FALSE (feed.isSingleClipArrangement());

    // A muted track does not count its clips; a second clip elsewhere does.
    arr.tracks()[0].clips.clear();
    mainClip();
    auto& muted = arr.addTrack ("Muted");
    muted.mute = true;
    arr.addClip (muted, 1, 0.0, 4.0);
    EXPECT_TRUE (feed.isSingleClipArrangement());
    // This clip is itself muted and still counts: muting a track takes its clips out of the
    // decision, muting a clip does not.
    arr.addClip (arr.addTrack ("Other"), 1, 8.0, 4.0)->muted = true;
    EXPECT_FALSE (feed.isSingleClipArrangement());
}

TEST_F (FeedFixture, RebuildsOnlyWhenSomethingChanged)
{
    auto& twice = mainClip();
    twice.loop = 2;
    // Two passes of the 16-beat pattern: the note at beat 0 is flattened to two notes. With a
    // second note in the pattern the rebuild below gives four.
    twice.length = 32.0;
    feed.setPlaylistPlaybackOn (true);

    feed.updatePlaylistPlayback();
    EXPECT_TRUE (feed.shouldPlayFromPlaylistModel());
    // With the playlist as the source the target reads -1; with a bound pattern it is that
    // pattern's id.
    EXPECT_EQ (feed.lastTarget(), -1);
    EXPECT_EQ (feed.rebuildCount(), 1);
    const auto ids = feed.playlistModel().copyNotes();
    ASSERT_EQ (ids.size(), 2u);

    // Nothing has changed since the last update, so the count must stay at 1.
    feed.updatePlaylistPlayback();
    EXPECT_EQ (feed.rebuildCount(), 1);

    main->addNote (noteAt (8.0, 1.0)); // any pattern's version moving rebuilds
    feed.updatePlaylistPlayback();
    EXPECT_EQ (feed.rebuildCount(), 2);
    const auto rebuilt = feed.playlistModel().copyNotes();
    ASSERT_EQ (rebuilt.size(), 4u);
    // A rebuild keeps the id of a note that was there before, so the same note can be recognised
    // across versions.
    EXPECT_EQ (rebuilt[0].id, ids[0].id);
    EXPECT_FALSE (feed.hasTriggerNotes());
}

TEST_F (FeedFixture, TriggerClipsFillTheTriggerModel)
{
    // The loop takes the arrangement out of the single-clip case.
    mainClip().loop = 2;
    auto& trig = arr.addPattern ("Triggers", 4.0);
    trig.triggerPattern = true;
    trig.sequence()->addNote (noteAt (0.0, 1.0));
    arr.addClip (arr.addTrack ("T"), trig.id, 0.0, 4.0);

    feed.setPlaylistPlaybackOn (true);
    feed.updatePlaylistPlayback();
    EXPECT_TRUE (feed.hasTriggerNotes());
    EXPECT_EQ (feed.triggerModel().noteCount(), 1);

    // Updating with the playlist off has to empty the trigger model too, or its note would remain
    // from the earlier state.
    feed.setPlaylistPlaybackOn (false);
    feed.updatePlaylistPlayback();
    EXPECT_FALSE (feed.hasTriggerNotes());
    EXPECT_EQ (feed.triggerModel().noteCount(), 0);
}

TEST_F (FeedFixture, BoundPatternPlaysAndExportsItsOwnNotes)
{
    auto& own = arr.addPattern ("Own", 8.0);
    own.sequence()->addNote (noteAt (2.0, 1.0));
    own.sequence()->addNote (noteAt (3.0, 1.0));

    // Bound to the main model's pattern: nothing copied.
    feed.updatePlaylistPlayback();
    EXPECT_FALSE (feed.shouldPlayFromPlaylistModel());
    EXPECT_EQ (feed.rebuildCount(), 0);

    // A bound pattern is played from the playlist model even though the playlist is switched off.
    feed.setBoundPatternId (own.id);
    feed.updatePlaylistPlayback();
    EXPECT_TRUE (feed.shouldPlayFromPlaylistModel());
    EXPECT_EQ (feed.lastTarget(), own.id);
    EXPECT_EQ (feed.playlistModel().noteCount(), 2);

    // The export takes what plays: the bound pattern, not the main model.
    std::vector<NoteData> exported;
    feed.collectPlaybackNotes (exported);
    ASSERT_EQ (exported.size(), 2u);
    EXPECT_EQ (exported[0].startBeat, 2.0);

    // With the playlist on, the export is the flattened arrangement without trigger clips.
    arr.addClip (arr.tracks()[0], own.id, 4.0, 8.0);
    // The note at beat 2 of the pattern lands on 4 + 2 = 6. No update is called in between, so the
    // export reflects the switch by itself, and the size of 2 shows that the vector's earlier
    // contents are replaced.
    feed.setPlaylistPlaybackOn (true);
    feed.collectPlaybackNotes (exported);
    EXPECT_EQ (exported.size(), 2u);
    EXPECT_EQ (exported[0].startBeat, 6.0);
}
