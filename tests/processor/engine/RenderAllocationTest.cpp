// Counts heap allocations made on this thread while armed: the audio-thread paths must make none.
#include "EngineTestSupport.h"

#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include "processor/engine/CCLaneOutput.h"
#include "processor/engine/EngineTraceLog.h"
#include "processor/engine/MpeChannelAllocator.h"
#include "processor/engine/TriggerNoteEmitter.h"
#include "processor/triggers/TriggerModulation.h"
#include "processor/triggers/TriggerPublisher.h"

#include <gtest/gtest.h>

namespace
{
/** Counts the allocations of this thread for its lifetime (the shared counter of the test support). */
using AllocationCounter = glimmerkey::testsupport::AllocationCounter;
} // namespace

using namespace glimmerkey;
using namespace glimmerkey::processor;

namespace
{
std::vector<model::NoteData> busySketch (int count)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        auto n = test::makeNote (i + 1, 40 + i % 48, (i % 400) * 0.125, 2.0 + (i % 5));
        for (int p = 0; p < 32; ++p)
            n.pitchPoints.push_back (test::pitchPoint (p / 31.0, std::sin (p * 0.4) * 2.0));
        n.pressurePoints = { test::automationPoint (0.0, 0.2), test::automationPoint (1.0, 0.9) };
        n.pressureEdited = n.slideEdited = n.panEdited = true;
        model::ExpressionLfo lfo;
        lfo.type = 1;
        lfo.startTime = 0.2;
        lfo.endTime = 0.8;
        for (int p = 0; p < 16; ++p)
            lfo.generatedPoints.push_back (test::automationPoint (0.2 + p * 0.04, 0.5 + 0.4 * std::sin (p)));
        n.expressionLfos.push_back (lfo);
        notes.push_back (std::move (n));
    }
    return notes;
}

struct NoLanes
{
    struct Event
    {
        int controller = 7, channel = 0, value = 0;
    };
    int renderCCLanes (const double*, const int* samples, int count, Event* out, int* offsets) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            out[i].value = (value++) & 127;
            offsets[i] = samples[i];
        }
        return count;
    }
    int value = 0;
};
} // namespace

TEST (RenderAllocation, AudioThreadPathsAllocateNothing)
{
    {
        AllocationCounter probe; // the counter itself must see an allocation
        auto* value = new std::vector<int> (16);
        delete value;
        ASSERT_GT (probe.count(), 0);
    }
    test::TempFolder folder;
    EngineTraceLog trace;
    ASSERT_TRUE (trace.open (folder / "trace.log"));

    test::TestNotes notes (busySketch (2000));
    PlaybackEngine engine (&trace);
    MpeChannelAllocator allocator;
    allocator.setRange (1, 8);
    TriggerPublisher triggers;
    triggers.routes().push_back ({});
    triggers.routes()[0].source = 1;
    triggers.routes()[0].target = 1;
    triggers.routes()[0].curve = TriggerModRoute::straightCurve();
    triggers.publishTriggerState();
    ViewNoteSet triggerNotes;
    triggerNotes.reserve (256);
    RouteSourceValues sources;
    NoLanes lanes;

    juce::MidiBuffer midi;
    midi.ensureSize (1 << 20);

    const auto runBlocks = [&] (int mode, double from, int blocks)
    {
        engine.setOutputMode (mode);
        double beat = from;
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            engine.resetModulation();
            {
                auto routes = triggers.acquireTriggerModRoutes();
                for (const auto& route : routes->routes)
                    applyTriggerModRoute (route, readRouteSource (route, sources), engine.globalModulation());
            }
            engine.render (midi, notes.set, beat, beat + 0.25, 512, true);
            if (mode == 0)
                allocator.remap (midi, notes.set, engine.mpeBendRange(), engine);
            emitCCLanes<NoLanes::Event> (lanes, beat, 0.25, 512, midi, nullptr);

            triggerNotes.clear();
            TriggerNoteContext context;
            context.note = &notes.notes[(std::size_t) b % notes.notes.size()];
            context.noteEnd = 1.0;
            context.sectionEnd = 4.0;
            context.sectionLength = 4.0;
            context.slot = b & 7;
            context.blockStart = beat;
            context.blockEnd = beat + 0.25;
            emitTriggerNote (context, 0, 0.0, beat, beat + 4.0, triggerNotes, &trace);
            beat += 0.25;
        }
    };

    // Warm up once outside the count: the first use of some library paths (thread-local state of
    // the standard library) may allocate once per thread.
    runBlocks (0, 0.0, 4);

    long allocations = 0;
    {
        AllocationCounter counter;
        runBlocks (0, 1.0, 64);
        allocations += counter.count();
    }

    // The writer publishes an edited snapshot (its id index and start order are built on the
    // writer's side) ...
    notes.notes[10].startBeat += 0.5;
    const auto edited = model::PublishedNoteList::referencing (notes.notes);
    juce::MidiBuffer stopMidi;
    stopMidi.ensureSize (4096);
    {
        // ... and the audio thread picks it up.
        AllocationCounter counter;
        notes.set = SnapshotNoteSet (edited);
        runBlocks (0, 3.0, 16); // loop back: a chase
        runBlocks (1, 0.0, 32); // the pitch-wheel path
        engine.requestResync();
        runBlocks (1, 2.0, 8);
        engine.stop (stopMidi);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
}
