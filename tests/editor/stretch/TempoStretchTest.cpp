#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/stretch/TempoStretch.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/StretchBpmModal.h"
#include "processor/ProcessorSettings.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/triggers/TriggerPublisher.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::TempoStretch;

TEST (TempoStretch, FactorIgnoresRatiosWithinABillionthOfOneAndNonsense)
{
    EXPECT_DOUBLE_EQ (TempoStretch::factor (120.0, 60.0), 0.5);
    EXPECT_DOUBLE_EQ (TempoStretch::factor (60.0, 120.0), 2.0);
    EXPECT_FALSE (TempoStretch::changesAnything (TempoStretch::factor (120.0, 120.0 * (1.0 + 5e-10))));
    EXPECT_FALSE (TempoStretch::changesAnything (TempoStretch::factor (0.0, 120.0)));
    EXPECT_FALSE (TempoStretch::changesAnything (TempoStretch::factor (120.0, -60.0)));
    EXPECT_FALSE (TempoStretch::changesAnything (TempoStretch::factor (120.0, std::nan (""))));
}

TEST (TempoStretch, NotesLanesAndCuesScaleInProportion)
{
    struct NoteCase
    {
        const char* name;
        double f, start, length, origin;
        double start2, length2, origin2;
    } notes[] = {
        { "halved", 0.5, 4.0, 2.0, 3.0, 2.0, 1.0, 1.5 },
        { "doubled", 2.0, 4.0, 2.0, -1.0, 8.0, 4.0, -1.0 },
        { "1/64 beat stays 1/64", 0.5, 1.0, 1.0 / 64.0, -1.0, 0.5, 1.0 / 64.0, -1.0 },
        { "beat 0 stays 0", 0.5, 0.0, 1.0, 0.0, 0.0, 0.5, 0.0 },
    };
    for (const auto& c : notes)
    {
        SCOPED_TRACE (c.name);
        model::NoteData n;
        n.startBeat = c.start;
        n.lengthBeats = c.length;
        n.curveOriginBeat = c.origin;
        TempoStretch::stretchNote (n, c.f);
        EXPECT_DOUBLE_EQ (n.startBeat, c.start2);
        EXPECT_DOUBLE_EQ (n.lengthBeats, c.length2);
        EXPECT_DOUBLE_EQ (n.curveOriginBeat, c.origin2);
    }

    model::CCAutomationLane lane;
    model::AutomationPoint p;
    p.time = 8.0;
    p.handleInX = -1.0;
    p.handleOutX = 2.0;
    lane.points = { p };
    model::CCLaneLfo lfo;
    lfo.startTime = 2.0;
    lfo.endTime = 6.0;
    lane.lfos = { lfo };
    TempoStretch::stretchLane (lane, 0.5);
    EXPECT_DOUBLE_EQ (lane.points[0].time, 4.0);
    EXPECT_DOUBLE_EQ (lane.points[0].handleInX, -0.5);
    EXPECT_DOUBLE_EQ (lane.points[0].handleOutX, 1.0);
    EXPECT_DOUBLE_EQ (lane.lfos[0].startTime, 1.0);
    EXPECT_DOUBLE_EQ (lane.lfos[0].endTime, 3.0);

    processor::TriggerCue withEnd, without;
    withEnd.beat = 8.0;
    withEnd.endBeat = 16.0;
    withEnd.loopBack = 0.0;
    withEnd.loopDur = 4.0;
    TempoStretch::stretchCue (withEnd, 0.5);
    EXPECT_DOUBLE_EQ (withEnd.beat, 4.0);
    EXPECT_DOUBLE_EQ (withEnd.endBeat, 8.0);
    EXPECT_DOUBLE_EQ (withEnd.loopBack, 0.0);
    EXPECT_DOUBLE_EQ (withEnd.loopDur, 2.0);
    without.beat = 2.0; // no end (-1), no loop: they stay unset
    TempoStretch::stretchCue (without, 2.0);
    EXPECT_DOUBLE_EQ (without.endBeat, -1.0);
    EXPECT_DOUBLE_EQ (without.loopBack, -1.0);
    EXPECT_DOUBLE_EQ (without.loopDur, -1.0);
}

TEST (TempoStretchAction, StretchesTheSketchAsOneUndoableStepAndSetsOrAsksForTheTempo)
{
    for (const bool standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "stand-alone" : "in a host");
        test::EditorBench::Options options;
        options.standalone = standalone;
        test::EditorBench bench (options);
        auto& p = bench.processor();
        auto& seq = p.getMainSequence();
        model::NoteData n;
        n.startBeat = 4.0;
        n.lengthBeats = 2.0;
        seq.addNote (n);
        processor::TriggerCue cue;
        cue.beat = 8.0;
        p.triggers().cues().push_back (cue);
        auto& roll = bench.views().roll;
        roll.loopEndBeat = 16.0;

        roll.onStretchApply (120.0, 120.0, true); // no change: nothing, not even a toast
        EXPECT_FALSE (seq.canUndo());

        roll.onStretchApply (120.0, 96.0, true);
        EXPECT_EQ (roll.currentToast(), "Stretched 120.0 -> 96.0 BPM");
        const auto notes = seq.copyNotes();
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_DOUBLE_EQ (notes[0].startBeat, 3.2);
        EXPECT_DOUBLE_EQ (notes[0].lengthBeats, 1.6);
        EXPECT_DOUBLE_EQ (p.triggers().cues().back().beat, 6.4);
        EXPECT_DOUBLE_EQ (roll.loopEndBeat, 12.8);
        if (standalone)
            EXPECT_DOUBLE_EQ (p.processorSettings().tempoBpm.load(), 96.0);
        else
            EXPECT_DOUBLE_EQ (p.processorSettings().tempoBpm.load(), 120.0);

        ASSERT_TRUE (seq.canUndo());
        seq.undo();
        EXPECT_DOUBLE_EQ (seq.copyNotes()[0].startBeat, 4.0);
    }
}

TEST (TempoStretch, TheTempoMenusStretchOpensTheModalAndItsButtonStretchesTheSketch)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    model::NoteData n;
    n.startBeat = 4.0;
    n.lengthBeats = 2.0;
    p.getMainSequence().addNote (n);
    auto& views = bench.views();
    ASSERT_TRUE (views.tempoDisplay.onStretchRequested);
    views.tempoDisplay.onStretchRequested();
    auto& roll = views.roll;
    ASSERT_TRUE (isModalOpen (roll.state, "stretchBpm"));
    auto& st = roll.registries().folderStates.get<pianoroll::StretchBpmState>();
    ASSERT_NE (st.recordedField, nullptr);
    EXPECT_EQ (st.recordedField->getText(), juce::String (views.tempoDisplay.shownBpm(), 2));
    st.recordedField->setText ("120");
    st.performedField->setText ("60");
    pianoroll::stretchbpm::finish (roll.context(), 1);
    EXPECT_FALSE (isModalOpen (roll.state, "stretchBpm"));
    EXPECT_DOUBLE_EQ (p.getMainSequence().copyNotes()[0].startBeat, 2.0);
}
