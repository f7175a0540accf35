// The host hears that the sketch changed: every edit that changes the saved state is announced
// once, on the message thread; a host's own restore and plain playback are not edits.
#include "RichSketch.h"
#include "StateTestSupport.h"
#include "../ProcessorHarness.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/SavedStateWatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <thread>

using namespace glimmerkey;

namespace
{
/** Counts the processor's announcements that the saved state changed. */
struct DirtyListener : juce::AudioProcessorListener
{
    explicit DirtyListener (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~DirtyListener() override { processor.removeListener (this); }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
        {
            ++announcements;
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    juce::AudioProcessor& processor;
    int announcements = 0;
    bool onMessageThread = true;
};
} // namespace

TEST (SavedStateWatcher, EachEditIsAnnouncedOnceAndNothingElseIs)
{
    GlimmerkeyAudioProcessor p;
    DirtyListener host (p);

    const struct
    {
        const char* edit;
        std::function<void (GlimmerkeyAudioProcessor&)> make;
    } edits[] = {
        { "a note added", [] (auto& q) { q.getMainSequence().addNote (testsupport::richNote (60, 0.0)); } },
        // The notes are compared by their version, not by a hash of what they hold: an edit that
        // keeps their count must still be seen.
        { "a note's velocity changed",
          [] (auto& q) { q.getMainSequence().setNoteVelocity (q.getMainSequence().copyNotes().front().id, 17); } },
        { "a CC lane added", [] (auto& q) { q.getMainSequence().addCCLane (74, "Bright"); } },
        { "a sketch state logged", [] (auto& q) { q.getMainSequence().logCurrentAsState ("A"); } },
        { "the instrument changed", [] (auto& q) { q.setInstrumentMode (3); } },
        { "the output mode changed", [] (auto& q) { q.processorSettings().midiOutputMode.store (1); } },
        { "a macro mapped", [] (auto& q) { q.parameters().assignParameterMapping (20, 1, "Res", -1); } },
        { "the window's own list changed", [] (auto& q) { q.markStateChanged(); } },
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.edit);
        const int before = host.announcements;
        p.checkSavedStateChanged();
        EXPECT_EQ (host.announcements, before) << "announced without an edit";
        e.make (p);
        p.checkSavedStateChanged();
        p.checkSavedStateChanged();
        EXPECT_EQ (host.announcements, before + 1);
    }
    EXPECT_TRUE (host.onMessageThread);
}

TEST (SavedStateWatcher, AHostsRestoreIsNoEditButTheWindowOpeningASketchIs)
{
    GlimmerkeyAudioProcessor donor;
    donor.getMainSequence().addNote (testsupport::richNote (62, 1.0));
    donor.setInstrumentMode (2);
    const auto state = testsupport::saveState (donor).block;

    GlimmerkeyAudioProcessor p;
    DirtyListener host (p);
    testsupport::restoreState (p, state);
    p.checkSavedStateChanged();
    EXPECT_EQ (host.announcements, 0);

    // From a host thread: applied later on the message thread, still no edit.
    GlimmerkeyAudioProcessor q;
    DirtyListener otherHost (q);
    std::thread hostThread ([&] { testsupport::restoreState (q, state); });
    hostThread.join();
    testsupport::runPostedMessages();
    q.checkSavedStateChanged();
    EXPECT_EQ (otherHost.announcements, 0);
    EXPECT_EQ (q.getMainSequence().noteCount(), 1);

    p.restoreState (state.getData(), (int) state.getSize());
    p.checkSavedStateChanged();
    EXPECT_EQ (host.announcements, 1);
}

// The window follows the playlist on every tick; while nothing plays the arrangement, its changed
// flag stays set (only the playback feed clears it), and each look announced the sketch again:
// the host saw an untouched project as edited, and the app rewrote it every few seconds.
TEST (SavedStateWatcher, AnUntouchedArrangementIsNoEditOnEveryTickOfTheWindow)
{
    GlimmerkeyAudioProcessor donor;
    donor.getMainSequence().addNote (testsupport::richNote (62, 1.0));
    const auto state = testsupport::saveState (donor).block;

    const struct
    {
        const char* start;
        std::function<void (GlimmerkeyAudioProcessor&)> make;
    } starts[] = {
        { "a new sketch", [] (auto&) {} },
        { "a host's restore", [&state] (auto& q) { testsupport::restoreState (q, state); } },
    };
    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.start);
        GlimmerkeyAudioProcessor p;
        start.make (p);
        DirtyListener host (p);
        const auto windowTicks = [&p] (int n) {
            for (int i = 0; i < n; ++i)
            {
                p.updatePlaylistPlayback();
                p.checkSavedStateChanged();
            }
        };
        windowTicks (10);
        EXPECT_EQ (host.announcements, 0);
        const auto kept = p.keptGenerations().sketch; // what the app keeps again when it moves
        windowTicks (10);
        EXPECT_EQ (p.keptGenerations().sketch, kept);

        // An edit of the arrangement is still announced, once.
        p.arrangement().addMarker ({});
        windowTicks (10);
        EXPECT_EQ (host.announcements, 1);
        EXPECT_EQ (p.keptGenerations().sketch, kept + 1);
    }
}

TEST (SavedStateWatcher, PlayingWithAMovingHostTransportIsNoEdit)
{
    testsupport::ProcessorHarness harness;
    auto& p = harness.processor;
    p.getMainSequence().addNote (testsupport::richNote (60, 0.0));
    p.checkSavedStateChanged();
    DirtyListener host (p);
    harness.head.playing = true;
    for (int block = 0; block < 100; ++block)
    {
        harness.head.bpm = 90.0 + block;
        harness.runBlock();
    }
    p.checkSavedStateChanged();
    EXPECT_EQ (host.announcements, 0);
}

TEST (SavedStateWatcher, TheMessageThreadAnnouncesAnEditWithinAFewChecks)
{
    GlimmerkeyAudioProcessor p;
    DirtyListener host (p);
    p.getMainSequence().addNote (testsupport::richNote (64, 0.0));
    for (int waited = 0; waited < 3000 && host.announcements == 0; waited += 5)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
    EXPECT_EQ (host.announcements, 1);
}

// The looks run from the message loop, where an exception would end the app with every unsaved
// change: a look without the memory for its summary is skipped, and the next one announces the
// edit it would have seen.
TEST (SavedStateWatcher, ALookWithoutTheMemoryForItsSummaryIsSkippedAndTheNextOneAnnouncesTheEdit)
{
    using Watcher = processor::state::SavedStateWatcher;
    int looks = 0, announcements = 0;
    std::uint64_t notesVersion = 1;
    Watcher watcher (
        [&] {
            if (++looks == 2)
                throw std::bad_alloc();
            Watcher::Summary summary;
            summary.notesVersion = notesVersion;
            return summary;
        },
        [&] { ++announcements; });
    watcher.start(); // the first look learns the state
    notesVersion = 2; // an edit, which the second look has no memory to see
    bool escaped = false;
    for (int waited = 0; waited < 3000 && announcements == 0 && ! escaped; waited += 5)
    {
        try
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (5);
        }
        catch (const std::bad_alloc&)
        {
            escaped = true;
        }
    }
    EXPECT_FALSE (escaped) << "the look's exception left the message loop";
    EXPECT_GE (looks, 3);
    EXPECT_EQ (announcements, 1);
    watcher.stop();
}

// The window stores its values on every tick; the summary writes their text only when one of them
// changed. A scroll must still reach the host and the app's kept view at the next look, and only
// as a change of the window's values.
TEST (SavedStateWatcher, TheWindowsUnchangedValuesAreNoEditAndAChangedOneIsSeenAtTheNextLook)
{
    namespace viewkeys = processor::state::viewkeys;
    GlimmerkeyAudioProcessor p;
    DirtyListener host (p);
    const auto windowTick = [&p] (float zoom) {
        p.editViewValues ([zoom] (processor::state::ViewStateValues& values) {
            values.set (viewkeys::viewZoomX, zoom);
            values.set (viewkeys::editorW, 1400);
        });
        p.checkSavedStateChanged();
    };
    for (int tick = 0; tick < 10; ++tick)
        windowTick (2.0f);
    const auto kept = p.keptGenerations();
    EXPECT_EQ (host.announcements, 0);

    for (const float zoom : { 3.0f, 2.0f, 6.5f })
    {
        SCOPED_TRACE (zoom);
        const int before = host.announcements;
        const auto keptBefore = p.keptGenerations();
        windowTick (zoom);
        EXPECT_EQ (host.announcements, before + 1);
        EXPECT_EQ (p.keptGenerations().view, keptBefore.view + 1);
        EXPECT_EQ (p.keptGenerations().sketch, kept.sketch);
        windowTick (zoom);
        EXPECT_EQ (host.announcements, before + 1);
    }

    // A host's restore of another view is no edit, and the next change from there is one.
    GlimmerkeyAudioProcessor donor;
    donor.viewState().set (viewkeys::viewZoomX, 9.0f);
    testsupport::restoreState (p, testsupport::saveState (donor).block);
    p.checkSavedStateChanged();
    const int afterRestore = host.announcements;
    windowTick (9.0f);
    EXPECT_EQ (host.announcements, afterRestore);
    windowTick (6.5f);
    EXPECT_EQ (host.announcements, afterRestore + 1);
}
