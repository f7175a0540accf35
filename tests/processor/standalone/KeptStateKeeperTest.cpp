// The stand-alone app's keeper over a plug-in stand-in whose counters the test raises and whose
// copies say what they hold: what is written when (nothing without a change, the view alone after
// a scroll, the sketch during edits that never pause), on which thread, and what a full disk or a
// kill in the middle of a write leaves behind.
#include "platform/AtomicFileWriter.h"
#include "processor/standalone/KeptStateKeeper.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace keptstatekeeper
{
using glimmerkey::processor::standalone::KeptStateFiles;
using glimmerkey::processor::standalone::KeptStateKeeper;
using glimmerkey::processor::standalone::KeptStateSource;
using glimmerkey::processor::standalone::SketchSnapshot;
using Step = glimmerkey::platform::AtomicFileWriter::Step;

/** Holds the text its sketch would write at the moment it was taken. */
struct TextSnapshot : SketchSnapshot
{
    TextSnapshot (juce::String t, std::atomic<int>& offThread) : text (std::move (t)), writtenOffThread (offThread) {}
    void writeTo (juce::MemoryBlock& out) override
    {
        if (std::this_thread::get_id() != messageThread)
            ++writtenOffThread;
        if (noRoomForBytes)
            throw std::bad_alloc(); // as operator new does once memory has run out
        out.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    juce::String text;
    std::atomic<int>& writtenOffThread;
    bool noRoomForBytes = false;
    const std::thread::id messageThread = std::this_thread::get_id();
};

/** A plug-in whose sketch is "sketch N" and whose view is "view N" at generations N. */
struct StandIn : KeptStateSource
{
    Generations now;
    std::atomic<int> writtenOffThread { 0 };
    juce::String restoredSketch, restoredView;

    void editSketch() { ++now.sketch; }
    void scroll() { ++now.view; }

    Generations keptGenerations() const noexcept override { return now; }
    Generations checkKeptGenerations() override { return now; }
    std::unique_ptr<SketchSnapshot> snapshotSketch() override
    {
        if (noRoomForCopy)
            throw std::bad_alloc();
        auto copy = std::make_unique<TextSnapshot> ("sketch " + juce::String ((juce::int64) now.sketch), writtenOffThread);
        copy->noRoomForBytes = noRoomForBytes;
        return copy;
    }
    /** Memory has run out for a copy of the sketch, or for the bytes a copy writes. */
    bool noRoomForCopy = false, noRoomForBytes = false;
    std::unique_ptr<juce::XmlElement> writeKeptView() override
    {
        auto view = std::make_unique<juce::XmlElement> (KeptStateFiles::viewTag);
        view->setAttribute ("scroll", juce::String ((juce::int64) now.view));
        return view;
    }
    void restoreKept (const juce::MemoryBlock& sketch, const juce::XmlElement* view) override
    {
        restoredSketch = sketch.toString();
        restoredView = view != nullptr ? view->getStringAttribute ("scroll") : juce::String();
    }
};

class KeptState : public ::testing::Test
{
protected:
    void TearDown() override { glimmerkey::platform::AtomicFileWriter::setStepHookForTesting ({}); }

    KeptStateFiles files() const { return KeptStateFiles (folder / "App.settings"); }
    juce::String keptSketch() const { return files().sketchFile().loadFileAsString(); }
    juce::String keptScroll() const
    {
        const auto kept = files().read();
        return kept.view != nullptr ? kept.view->getStringAttribute ("scroll") : juce::String();
    }

    /** The app's timer for `ms`, a tick every 250 ms, each write let finish before the next tick
        (the writer's own pace is not what these tests are about). */
    void run (KeptStateKeeper& keeper, juce::uint32 ms, const std::function<void()>& eachTick = {})
    {
        for (juce::uint32 end = clock + ms; (std::int32_t) (clock - end) < 0; clock += 250)
        {
            if (eachTick)
                eachTick();
            keeper.tick (app, clock);
            keeper.waitForWriter();
        }
        keeper.tick (app, clock);
    }

    glimmerkey::test::TempFolder folder;
    StandIn app;
    juce::uint32 clock = 1000;
};

TEST_F (KeptState, NothingIsWrittenUntilSomethingSavedChangesAndAScrollWritesOnlyTheView)
{
    KeptStateKeeper keeper (files());
    keeper.start (app);
    run (keeper, 10000);
    EXPECT_FALSE (files().sketchFile().exists()) << "written with nothing changed";
    EXPECT_FALSE (files().viewFile().exists());

    // The first change writes both files: a view means nothing without its sketch.
    app.editSketch();
    run (keeper, 2000);
    EXPECT_EQ (keptSketch(), "sketch 1");
    EXPECT_EQ (keeper.counts().sketchWrites, 1);

    // Scrolls and zooms: only the small file.
    for (int i = 0; i < 5; ++i)
    {
        app.scroll();
        run (keeper, 1000);
    }
    EXPECT_EQ (keptScroll(), "5");
    EXPECT_EQ (keeper.counts().sketchWrites, 1) << "a scroll rewrote the sketch";

    app.editSketch();
    run (keeper, 2000);
    EXPECT_EQ (keptSketch(), "sketch 2");
    EXPECT_EQ (app.writtenOffThread.load(), 2) << "the sketch was turned into bytes on the message thread";
    run (keeper, 10000);
    EXPECT_EQ (keeper.counts().sketchWrites, 2) << "written again with nothing changed";
}

TEST_F (KeptState, EditsThatNeverPauseAreWrittenEveryFewSeconds)
{
    // An edit every 100 ms for twelve seconds: a keeper that waited for a pause would write
    // nothing until the end.
    KeptStateKeeper keeper (files());
    keeper.start (app);
    juce::uint32 longestUnkept = 0, lastKeptAt = clock;
    std::uint64_t lastKept = 0;
    run (keeper, 12000, [&] {
        app.editSketch();
        app.editSketch();
        const auto text = keptSketch();
        const auto kept = (std::uint64_t) text.fromFirstOccurrenceOf ("sketch ", false, false).getLargeIntValue();
        if (kept != lastKept)
        {
            lastKept = kept;
            lastKeptAt = clock;
        }
        longestUnkept = juce::jmax (longestUnkept, clock - lastKeptAt);
    });
    EXPECT_GE (keeper.counts().sketchWrites, 4);
    EXPECT_LE (longestUnkept, 3000u) << "the kept sketch was this many ms old at worst";
}

TEST_F (KeptState, TheLastChangesAreWrittenAsTheAppQuitsAfterAWriteUnderWay)
{
    KeptStateKeeper keeper (files());
    keeper.start (app);
    app.editSketch();
    run (keeper, 1000);
    app.editSketch();
    app.scroll();
    keeper.tick (app, clock); // no pause yet: nothing due
    ASSERT_TRUE (keeper.keepNow (app, clock));
    EXPECT_EQ (keptSketch(), "sketch 2");
    EXPECT_EQ (keptScroll(), "1");
}

TEST_F (KeptState, AFailedWriteLeavesTheKeptFilesAsTheyWereAndIsTriedAgain)
{
    const struct
    {
        const char* failing;
        Step step;
    } cases[] = { { "the disk is full", Step::write }, { "the flush fails", Step::sync }, { "the rename is refused", Step::rename } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.failing);
        folder.get().deleteRecursively();
        folder.get().createDirectory();
        StandIn fresh;
        KeptStateKeeper keeper (files());
        keeper.start (fresh);
        fresh.editSketch();
        ASSERT_TRUE (keeper.keepNow (fresh, clock));

        glimmerkey::platform::AtomicFileWriter::setStepHookForTesting ([&] (Step s) { return s != c.step; });
        fresh.editSketch();
        fresh.scroll();
        EXPECT_FALSE (keeper.keepNow (fresh, clock));
        EXPECT_EQ (keptSketch(), "sketch 1");
        EXPECT_EQ (keeper.counts().failures, 1);

        glimmerkey::platform::AtomicFileWriter::setStepHookForTesting ({});
        for (int i = 0; i < 20 && keeper.counts().sketchWrites < 2; ++i)
        {
            clock += 250;
            keeper.tick (fresh, clock);
            keeper.waitForWriter();
        }
        keeper.tick (fresh, clock);
        EXPECT_EQ (keptSketch(), "sketch 2");
        EXPECT_EQ (keptScroll(), "1");
        EXPECT_EQ (files().sketchFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 2)
            << "a temporary file was left";
    }
}

// A big sketch on a full machine: no room for the copy (taken on the message thread) or for the
// bytes it writes (on the writer thread, where an exception would end the app). Either is a
// failed write: the files keep the sketch before, and the change is written once there is room.
TEST_F (KeptState, AWriteWithoutTheMemoryForItFailsAsAFullDiskDoesAndIsTriedAgain)
{
    const struct
    {
        const char* noRoomFor;
        bool copy, bytes, quitting;
    } cases[] = { { "the copy, as the app quits", true, false, true },
                  { "the copy, on a tick", true, false, false },
                  { "the bytes, on the writer thread", false, true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.noRoomFor);
        folder.get().deleteRecursively();
        folder.get().createDirectory();
        StandIn fresh;
        KeptStateKeeper keeper (files());
        keeper.start (fresh);
        fresh.editSketch();
        ASSERT_TRUE (keeper.keepNow (fresh, clock));

        fresh.noRoomForCopy = c.copy;
        fresh.noRoomForBytes = c.bytes;
        fresh.editSketch();
        if (c.quitting)
            EXPECT_FALSE (keeper.keepNow (fresh, clock));
        else
            for (int i = 0; i < 20 && keeper.counts().failures == 0; ++i)
            {
                clock += 250;
                EXPECT_NO_THROW (keeper.tick (fresh, clock));
                keeper.waitForWriter();
                keeper.tick (fresh, clock);
            }
        EXPECT_EQ (keptSketch(), "sketch 1");
        EXPECT_EQ (keeper.counts().failures, 1);

        fresh.noRoomForCopy = fresh.noRoomForBytes = false;
        for (int i = 0; i < 20 && keeper.counts().sketchWrites < 2; ++i)
        {
            clock += 250;
            keeper.tick (fresh, clock);
            keeper.waitForWriter();
        }
        keeper.tick (fresh, clock);
        EXPECT_EQ (keptSketch(), "sketch 2");
    }
}

TEST_F (KeptState, AKillInTheMiddleOfAWriteKeepsThePreviousSketchWholeAndTheNextStartTidiesUp)
{
    {
        KeptStateKeeper keeper (files());
        keeper.start (app);
        app.editSketch();
        ASSERT_TRUE (keeper.keepNow (app, clock));
    }
    for (const auto step : { Step::write, Step::sync, Step::rename })
    {
        SCOPED_TRACE ((int) step);
        EXPECT_EXIT (
            {
                // The view is written first: the kill comes in the sketch's own write.
                glimmerkey::platform::AtomicFileWriter::setStepHookForTesting ([step, seen = 0] (Step s) mutable {
                    if (s == step && ++seen == 2)
                        std::_Exit (9); // as SIGKILL would: no destructor, no flush
                    return true;
                });
                KeptStateKeeper keeper (files());
                keeper.start (app);
                app.editSketch();
                keeper.keepNow (app, clock);
                std::_Exit (0);
            },
            ::testing::ExitedWithCode (9), "");
        const auto kept = files().read();
        EXPECT_EQ (kept.sketch.toString(), "sketch 1");
    }
    // What the kills left behind goes at the next start; the kept files stay.
    EXPECT_GT (files().removeLeftovers(), 0);
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (files().read().sketch.toString(), "sketch 1");
}

TEST_F (KeptState, TheFilesReadBackOnlyWhatIsTheirsAndWithinBounds)
{
    const auto f = files();
    EXPECT_TRUE (f.read().sketch.isEmpty());

    ASSERT_TRUE (f.sketchFile().replaceWithText ("sketch 7"));
    const struct
    {
        const char* view;
        const char* scroll;
    } views[] = {
        { "<KeptView scroll=\"3\"/>", "3" },
        { "<SomethingElse scroll=\"3\"/>", "" },
        { "<KeptView scroll=\"3\"", "" },
        { "", "" },
    };
    for (const auto& v : views)
    {
        SCOPED_TRACE (v.view);
        ASSERT_TRUE (f.viewFile().replaceWithText (v.view));
        const auto kept = f.read();
        EXPECT_EQ (kept.sketch.toString(), "sketch 7");
        EXPECT_EQ (kept.view != nullptr ? kept.view->getStringAttribute ("scroll") : juce::String(), v.scroll);
    }
    // A view too large to be ours is not read at all; the sketch still is.
    juce::MemoryBlock large ((size_t) KeptStateFiles::maxViewBytes + 10, true);
    ASSERT_TRUE (f.viewFile().replaceWithData (large.getData(), large.getSize()));
    const auto kept = f.read();
    EXPECT_EQ (kept.view, nullptr);
    EXPECT_TRUE (kept.problem.isNotEmpty());
    EXPECT_EQ (kept.sketch.toString(), "sketch 7");

    // Only our own temporaries are tidied away.
    ASSERT_TRUE ((folder / "notes.txt").replaceWithText ("mine"));
    ASSERT_TRUE ((folder / ".App_temp1234.keptsketch").replaceWithText ("half"));
    EXPECT_EQ (f.removeLeftovers(), 1);
    EXPECT_TRUE ((folder / "notes.txt").existsAsFile());
}
} // namespace keptstatekeeper
