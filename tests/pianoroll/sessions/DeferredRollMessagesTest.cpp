/*
 * Checks work that finishes some time after it was asked for: the note menu of a long press, the
 * overview of an audio file and the answer to the scan range prompt. The tests hold back the last
 * step of each, be it a posted message, a job's completion or a modal callback, and change the
 * world before letting it go. A result should take effect only if its roll, its note or its prompt
 * still exists and no newer request has replaced it. Time comes from the bench's clock, which
 * steps 33 ms a tick, so durations are counted in ticks.
 */
#include "pianoroll/core/DeferredCallbacks.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/panels/ScanRangePrompt.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanJobResults.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "pianoroll/support/RollBench.h"
#include "platform/JobRegistry.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** Arms the long-press menu on a note the way a press on it does. */
void armLongPress (test::RollBench& bench, int noteId)
{
    // Sets the gesture state directly, without a mouse press; the stamp comes from the bench's
    // clock, the same one the ticks move on.
    auto& hold = bench.state().gesture.holdMenu;
    hold.armed = true;
    hold.noteId = noteId;
    hold.stampMs = bench.clock().ms;
}

/** A job registry that keeps each completion until the test runs it. */
struct HeldJobs : platform::JobRegistry
{
    // In order of start; a test may reorder them before running them, which is how late and early
    // arrivals are staged.
    std::vector<std::function<void()>> done;
    void start (const juce::String&, Job job, Completion completion) override
    {
        // The job itself runs at once on the calling thread; only the delivery of its result
        // waits.
        const auto result = job();
        // Both are captured by value, since the held call runs long after this function has
        // returned.
        done.push_back ([completion, result] { completion (result); });
    }
};

// Writes a mono 16-bit file at 1000 Hz, so the sample count is also the length in milliseconds. It
// is silent but for one sample of 0.5 in the middle, which gives an overview a single peak to
// find.
juce::File writeSilence (const juce::File& file, int samples)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 1000.0, 1, 16, {}, 0));
    EXPECT_NE (writer, nullptr);
    out.release(); // the writer owns the stream now
    juce::AudioBuffer<float> buffer (1, samples);
    buffer.clear();
    buffer.setSample (0, samples / 2, 0.5f);
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}
} // namespace

TEST (DeferredRollMessages, ALongPressOpensTheNoteMenuOnceAfter249Ms)
{
    test::RollBench bench;
    const int id = bench.sequence().createNote (60, 0.0, 1.0);
    bench.tick();
    int menus = 0;
    bench.roll().context().hooks.showNoteContextMenu = [&menus] { ++menus; };

    // Released after 198 ms: disarmed before the timer saw it old enough.
    armLongPress (bench, id);
    // Six ticks of 33 ms make 198 ms, short of the 249 ms limit.
    bench.tick (6);
    bench.state().gesture.holdMenu.armed = false;
    bench.tick (4);
    test::runPostedMessages();
    EXPECT_EQ (menus, 0);

    // Still held after 264 ms: the menu opens once, for that note.
    armLongPress (bench, id);
    // Seven ticks would be 231 ms, still too early; the eighth brings 264 ms and passes the limit.
    bench.tick (8);
    EXPECT_FALSE (bench.state().gesture.holdMenu.armed);
    EXPECT_EQ (menus, 0) << "opened by the posted message, not inside the tick";
    test::runPostedMessages();
    // Ten more ticks without a new press: the hold was disarmed when it fired, so no second menu
    // follows.
    bench.tick (10);
    test::runPostedMessages();
    EXPECT_EQ (menus, 1);
    // The hook takes no argument, so the note is passed on through the gesture state.
    EXPECT_EQ (bench.state().gesture.contextMenuTargetId, id);
}

TEST (DeferredRollMessages, ALongPressFindingItsNoteOrRollGoneOpensNothing)
{
    // Outside the inner block, because the last messages are pumped after the bench holding the
    // hook has gone.
    int menus = 0;
    {
        test::RollBench bench;
        const int id = bench.sequence().createNote (60, 0.0, 1.0);
        bench.tick();
        bench.roll().context().hooks.showNoteContextMenu = [&menus] { ++menus; };
        armLongPress (bench, id);
        bench.tick (8);
        // Removed between the tick that posted the message and its delivery, so the note has to be
        // looked up again on arrival.
        bench.sequence().removeNote (id);
        test::runPostedMessages();
        EXPECT_EQ (menus, 0);

        const int other = bench.sequence().createNote (62, 0.0, 1.0);
        armLongPress (bench, other);
        // The block ends with this message still queued; it is delivered below, when the roll no
        // longer exists.
        bench.tick (8);
    }
    test::runPostedMessages();
    EXPECT_EQ (menus, 0);
}

TEST (DeferredRollMessages, OnlyTheLatestOverviewRequestIsKept)
{
    test::TempFolder folder;
    const auto shorter = writeSilence (folder / "short.wav", 1000);
    const auto longer = writeSilence (folder / "long.wav", 3000);
    // Both orders of arrival must end with the longer file, the one asked for last: neither
    // arriving first nor arriving last may decide it.
    for (bool laterArrivesFirst : { false, true })
    {
        SCOPED_TRACE (laterArrivesFirst);
        test::RollBench bench;
        HeldJobs jobs;
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.jobs = &jobs;
        bench.roll().linkServices (services);
        const auto& context = bench.roll().context();

        pianoroll::deferred::startFileOverview (context, shorter);
        pianoroll::deferred::startFileOverview (context, longer);
        // Both results are already computed here and wait only for their completions to be run.
        ASSERT_EQ (jobs.done.size(), 2u);
        if (laterArrivesFirst)
            std::swap (jobs.done[0], jobs.done[1]);
        for (auto& finish : jobs.done)
            finish();
        const auto& modal = pianoroll::scanAudioCard::stateOf (bench.roll().context()).file;
        // 3000 samples at 1000 Hz; the shorter file would give 1.0.
        EXPECT_DOUBLE_EQ (modal.durationSeconds, 3.0);
        ASSERT_EQ (modal.peaks.size(), 600u);
        // 3000 samples over 600 peaks are 5 samples each, so the raised sample 1500 falls in peak
        // 300.
        EXPECT_FLOAT_EQ (modal.peaks[300], 0.5f);
    }

    // Finished after the roll closed: nothing happens.
    HeldJobs jobs;
    {
        test::RollBench bench;
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.jobs = &jobs;
        bench.roll().linkServices (services);
        pianoroll::deferred::startFileOverview (bench.roll().context(), longer);
    }
    ASSERT_EQ (jobs.done.size(), 1u);
    // Called by hand after the bench was destroyed; the completion has to notice that before it
    // touches the roll's state.
    jobs.done[0]();
}

TEST (DeferredRollMessages, TheScanRangePromptTakesOnlyASoundRange)
{
    // One row per answer: the button's result, the two texts as typed, the source's Nyquist, then
    // the range and the banner expected.
    struct Case
    {
        int result;
        const char* min;
        const char* max;
        double nyquist;
        double low, high;   ///< the range after (it starts at 50..60)
        const char* title;  ///< "" when no banner shows
        const char* detail;
    };
    const char* refusedTitle = "Range not applied";
    const char* refused = "Needs 1 Hz <= min < max <= 22050 Hz (the source's Nyquist)";
    // Only result 1 applies anything. Two blank fields clear the range to 0..0, but one blank
    // alone is refused. The bounds are inclusive, so 1 and 22050 pass while 0.5 and 22050.01 do
    // not, and min has to be below max. Text after a number, infinities and NaN are refused, also
    // for the Nyquist itself. Note names round to the nearest pitch, with 440 Hz as pitch 69 and
    // the octave as pitch / 12: 69 is A5, 1 Hz is about -36.4 and gives C-3, 22050 Hz is about
    // 136.8 and gives F11.
    const Case cases[] = {
        { 0, "100", "200", 22050.0, 50.0, 60.0, "", "" },
        { 2, "100", "200", 22050.0, 50.0, 60.0, "", "" },
        { 1, "  ", "", 22050.0, 0.0, 0.0, "", "" },
        { 1, " 440 ", "880", 22050.0, 440.0, 880.0, "Scan range 440.0 Hz (A5) to 880.0 Hz (A6)",
          "Display only - clipped on the keyboard's own pitch mapping" },
        { 1, "1", "22050", 22050.0, 1.0, 22050.0, "Scan range 1.0 Hz (C-3) to 22050.0 Hz (F11)",
          "Display only - clipped on the keyboard's own pitch mapping" },
        { 1, "0.5", "200", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "100", "100", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "100", "22050.01", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "abc", "200", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "100", "", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "12abc", "200", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "inf", "200", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "100", "nan", 22050.0, 50.0, 60.0, refusedTitle, refused },
        { 1, "100", "30000", 22050.5, 50.0, 60.0, refusedTitle, "Needs 1 Hz <= min < max <= 22050.5 Hz (the source's Nyquist)" },
        { 1, "100", "200", std::nan (""), 50.0, 60.0, refusedTitle, "Needs 1 Hz <= min < max <= nan Hz (the source's Nyquist)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.result) + " [" + c.min + "] [" + c.max + "] " + juce::String (c.nyquist));
        test::RollBench bench;
        auto& panels = bench.state().panels;
        auto& range = pianoroll::scanPanel::stateOf (bench.roll().context()).range;
        // A start that no accepted row ends on, so a range left alone can be told from one cleared
        // to 0..0.
        range = { 50.0, 60.0 };
        pianoroll::scanRangePrompt::answer (bench.roll().context(), c.result, c.min, c.max, c.nyquist);
        EXPECT_DOUBLE_EQ (range.lowHz, c.low);
        EXPECT_DOUBLE_EQ (range.highHz, c.high);
        // An empty expected title stands for no banner, as with a dismissed prompt or a cleared
        // range.
        EXPECT_EQ (panels.warning.visible, juce::String (c.title).isNotEmpty());
        if (panels.warning.visible)
        {
            EXPECT_EQ (panels.warning.title, juce::String (c.title));
            EXPECT_EQ (panels.warning.detail, juce::String (c.detail));
        }
    }
}

TEST (DeferredRollMessages, TheScanRangePromptReadsItsFieldsWhenItClosesAndOnlyForALiveRoll)
{
    // The prompt's body as an alert window holds it: two text fields known by their names.
    struct Prompt : juce::Component
    {
        // The editors' component names, not these members, are what the callback has to find them
        // by.
        juce::TextEditor min { "min" }, max { "max" };
        Prompt()
        {
            addAndMakeVisible (min);
            addAndMakeVisible (max);
            min.setText ("100");
            max.setText ("200");
        }
    };
    auto makePrompt = [] { return std::make_unique<Prompt>(); };
    {
        test::RollBench bench;
        auto prompt = makePrompt();
        // Not given to JUCE's modal manager, so the test owns the callback and plays the closing
        // of the prompt itself.
        std::unique_ptr<juce::ModalComponentManager::Callback> callback (
            pianoroll::scanRangePrompt::makeCallback (bench.roll().context(), *prompt, 22050.0));
        // Typed after the callback was made: ending at 300 and not 200 shows that the fields are
        // read when the prompt closes.
        prompt->max.setText ("300");
        callback->modalStateFinished (1);
        EXPECT_DOUBLE_EQ (pianoroll::scanPanel::stateOf (bench.roll().context()).range.lowHz, 100.0);
        EXPECT_DOUBLE_EQ (pianoroll::scanPanel::stateOf (bench.roll().context()).range.highHz, 300.0);

        // The prompt deleted first: nothing to read, nothing changes.
        auto gone = makePrompt();
        std::unique_ptr<juce::ModalComponentManager::Callback> orphan (
            pianoroll::scanRangePrompt::makeCallback (bench.roll().context(), *gone, 22050.0));
        gone.reset();
        orphan->modalStateFinished (1);
        // The deleted prompt held 200, so 300 is still the range from the first answer.
        EXPECT_DOUBLE_EQ (pianoroll::scanPanel::stateOf (bench.roll().context()).range.highHz, 300.0);
    }
    // Declared outside the block so that it outlives the bench: this time the fields can still be
    // read and only the roll is missing.
    auto prompt = makePrompt();
    std::unique_ptr<juce::ModalComponentManager::Callback> callback;
    {
        test::RollBench bench;
        callback.reset (pianoroll::scanRangePrompt::makeCallback (bench.roll().context(), *prompt, 22050.0));
    }
    callback->modalStateFinished (1); // the roll is gone: no effect, no fault
}
