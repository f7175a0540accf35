// The roll's visualizer panels: how many, where, what each reads of the roll, and the processor's
// scope feed while any is open.
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "windows/oscilloscope/Oscilloscope.h"
#include "processor/ProcessorSettings.h"

#include "pianoroll/core/FixedWarnings.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/SequenceRefusalWalk.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
/** A roll at UI scale 1.5 linked to a processor, so visualizers can open. */
struct VisualizerBench
{
    GlimmerkeyAudioProcessor processor;
    glimmerkey::test::RollBench bench { { 1200, 700, 1.5f } };

    VisualizerBench()
    {
        glimmerkey::pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.processor = &processor;
        bench.roll().linkServices (services);
        bench.roll().setUiScale (1.5f);
    }
    glimmerkey::pianoroll::RollVisualizers& visualizers() { return bench.roll().visualizers(); }
    bool feedOn() { return processor.processorSettings().oscilloscopeOpen.load(); }
};
} // namespace

TEST (RollVisualizers, SixPanelsCascadeAndASeventhChangesNothing)
{
    VisualizerBench v;
    const auto grid = v.bench.geometry().noteGridArea();
    const float s = 1.5f;
    const int width = (int) std::min (grid.getWidth() - (float) (int) (40.0f * s), (float) (int) (420.0f * s));
    EXPECT_EQ (v.visualizers().menuLabel(), "Visualizer  (O)");
    for (int k = 0; k < 7; ++k)
        v.bench.roll().visualizers().addVisualizer();
    ASSERT_EQ (v.visualizers().count(), 6);
    EXPECT_EQ (v.visualizers().menuLabel(), "New Visualizer  (O)  -  6 open");
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        const auto bounds = v.visualizers().panel (k)->getBounds();
        EXPECT_EQ (bounds.getX(), (int) (26.0f * s) * k + (int) (grid.getX() + grid.getWidth() / 2.0f) - width / 2);
        EXPECT_EQ (bounds.getY(), (int) (26.0f * s) * k + (int) grid.getY() + (int) (30.0f * s));
        EXPECT_EQ (bounds.getWidth(), width);
        EXPECT_EQ (bounds.getHeight(), (int) (220.0f * s));
        EXPECT_TRUE (v.visualizers().panel (k)->isTimerRunning());
        EXPECT_EQ (v.visualizers().panel (k)->getParentComponent(), &v.bench.roll());
    }
    EXPECT_TRUE (v.feedOn());

    // Closing all switches the feed off; the next opens a first panel again, where the first went.
    const auto firstBounds = v.visualizers().panel (0)->getBounds();
    v.bench.roll().visualizers().closeAllVisualizers();
    EXPECT_EQ (v.visualizers().count(), 0);
    EXPECT_FALSE (v.feedOn());
    v.bench.roll().visualizers().addVisualizer();
    EXPECT_EQ (v.visualizers().panel (0)->getBounds(), firstBounds);

    // Without a processor nothing opens.
    glimmerkey::test::RollBench alone;
    alone.roll().visualizers().addVisualizer();
    EXPECT_EQ (alone.roll().visualizers().count(), 0);
}

TEST (RollVisualizers, ClosingTheLastSwitchesTheFeedOff)
{
    VisualizerBench v;
    v.bench.roll().visualizers().addVisualizer();
    v.bench.roll().visualizers().addVisualizer();
    auto* first = v.visualizers().panel (0);
    first->onClose();
    EXPECT_EQ (v.visualizers().count(), 2); // the request arrives as a message
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (v.visualizers().count(), 1);
    EXPECT_TRUE (v.feedOn());
    v.visualizers().panel (0)->applyContextMenu (3);
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (v.visualizers().count(), 0);
    EXPECT_FALSE (v.feedOn());
}

TEST (RollVisualizers, DataSourcesReadTheRoll)
{
    VisualizerBench v;
    auto& seq = v.bench.sequence();
    const int a = seq.createNote (69, 4.0, 1.0);
    const int b = seq.createNote (57, 6.0, 2.0);
    const int ghost = seq.createNote (60, 7.0, 1.0);
    const int atEight = seq.createNote (62, 8.0, 1.0);
    seq.setNoteGhosted (ghost, true);
    v.bench.tick();
    auto& vis = v.visualizers();
    auto& selection = v.bench.state().selection;

    EXPECT_EQ (vis.focusedNote(), std::make_pair (-1, -1));
    selection.notes.insert (b);
    selection.notes.insert (atEight);
    EXPECT_EQ (vis.focusedNote(), std::make_pair (b, 57));
    selection.primaryId = a;
    EXPECT_EQ (vis.focusedNote(), std::make_pair (a, 69));
    selection.primaryId = 9999; // gone: the selection decides
    EXPECT_EQ (vis.focusedNote(), std::make_pair (b, 57));

    EXPECT_FLOAT_EQ (vis.noteFrequency (a), 440.0f);
    EXPECT_NEAR (vis.noteFrequency (b), 220.0f, 1e-3f);
    EXPECT_EQ (vis.noteFrequency (9999), 0.0f);

    // Starts after "from" and at or before "to"; ghosts left out.
    const auto hits = vis.grooveHits (4.0, 8.0);
    ASSERT_EQ (hits.size(), 2u);
    EXPECT_EQ (hits[0].start, 6.0);
    EXPECT_EQ (hits[0].end, 8.0);
    EXPECT_EQ (hits[1].start, 8.0);
    EXPECT_FLOAT_EQ (hits[1].velocity, 100.0f / 127.0f);

    // With a primary note, a new panel starts locked to it.
    selection.primaryId = a;
    v.bench.roll().visualizers().addVisualizer();
    const auto& wave = vis.panel (0)->wave;
    EXPECT_EQ (wave.lockedNoteId, a);
    EXPECT_EQ (wave.lockedNoteNumber, 69);
    EXPECT_FLOAT_EQ (wave.lockedHz, 440.0f);
}

TEST (RollVisualizers, TheChordViewHearsWhatTheMidiInputHolds)
{
    VisualizerBench v;
    v.processor.prepareToPlay (48000.0, 512);
    // A chord held on the input, one note per channel, the upper one bent up by a quarter of the
    // bend range in use.
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (3, 8192 + 2048), 0);
    v.processor.processBlock (audio, midi);
    const double bent = 64.0 + 0.25 * v.processor.pitchBendRange();

    v.bench.roll().visualizers().addVisualizer();
    auto& panel = *v.visualizers().panel (0);
    ASSERT_TRUE (panel.chordPitches);
    // Stopped, nothing selected: what is played.
    auto pitches = panel.chordPitches();
    ASSERT_EQ (pitches.size(), 2u);
    EXPECT_DOUBLE_EQ (pitches[0], 60.0);
    EXPECT_NEAR (pitches[1], bent, 1e-4);
    // The panel's chord view draws it.
    panel.view = glimmerkey::windows::Oscilloscope::View::chord;
    panel.onScreen = [] { return true; }; // as in a shown window
    panel.refresh();
    EXPECT_EQ (panel.chord.pitches.size(), 2u);
    glimmerkey::test::writeReviewPicture (panel.createComponentSnapshot (panel.getLocalBounds()), "visualizer-chord-held-input.png");

    // Playing: the notes under the play head and the held ones, in pitch order.
    v.bench.sequence().createNote (62, 0.0, 4.0);
    v.bench.tick();
    v.bench.roll().setPlayheadBeat (1.0);
    v.bench.roll().setPlaying (true);
    pitches = panel.chordPitches();
    ASSERT_EQ (pitches.size(), 3u);
    EXPECT_DOUBLE_EQ (pitches[0], 60.0);
    EXPECT_DOUBLE_EQ (pitches[1], 62.0);
    EXPECT_NEAR (pitches[2], bent, 1e-4);

    // Let go: only the note under the play head.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (2, 60), 0);
    midi.addEvent (juce::MidiMessage::noteOff (3, 64), 0);
    v.processor.processBlock (audio, midi);
    EXPECT_EQ (panel.chordPitches(), std::vector<double> { 62.0 });
    v.processor.releaseResources();
}

TEST (RollVisualizers, StampChordPitchesAreSortedMergedAndCapped)
{
    auto note = [] (int number, double micro) {
        glimmerkey::model::NoteData n;
        n.noteNumber = number;
        n.microPitch = micro;
        return n;
    };
    const auto merged = glimmerkey::pianoroll::RollVisualizers::stampChordPitches ({ note (64, 0.0), note (60, 0.00005), note (60, 0.0) });
    ASSERT_EQ (merged.size(), 2u);
    EXPECT_NEAR (merged[0], 60.0, 1e-4);
    EXPECT_EQ (merged[1], 64.0);
    std::vector<glimmerkey::model::NoteData> many;
    for (int i = 10; i > 0; --i)
        many.push_back (note (50 + i, 0.0));
    const auto capped = glimmerkey::pianoroll::RollVisualizers::stampChordPitches (many);
    EXPECT_EQ (capped, (std::vector<double> { 51, 52, 53, 54, 55, 56, 57, 58 }));
}

TEST (RollVisualizers, TheVisualizerKeyOpensOneMore)
{
    VisualizerBench v;
    auto& roll = v.bench.roll();
    EXPECT_TRUE (roll.registries().commands.dispatch (roll.context(), juce::KeyPress ('o', {}, 'o')));
    EXPECT_EQ (roll.visualizers().count(), 1);
}

TEST (RollVisualizers, ARefreshOfItsTimerThatRunsOutOfMemoryIsRefusedWithTheWarningAndKeepsTheSketch)
{
    // A panel's timer refreshes it from the message loop, outside any input's refusal. Playing
    // just after an edit, the chord view and the groove clock read the notes by time indexed
    // again; each allocation of that refresh is failed in turn: none may leave the timer (in the
    // app it ends the process), the roll warns for lack of memory and the sketch stays as it was.
    VisualizerBench v;
    auto& seq = v.bench.sequence();
    glimmerkey::model::NoteSequence::NoteList notes;
    for (int i = 0; i < 400; ++i)
        notes.push_back (glimmerkey::benchsupport::bentNote (i));
    seq.setNotesWithNewIds (notes);
    seq.clearHistory();
    v.bench.tick();
    for (const auto& n : seq.copyNotes())
        v.bench.state().selection.notes.insert (n.id);
    v.bench.roll().visualizers().addVisualizer();
    auto& panel = *v.visualizers().panel (0);
    panel.onScreen = [] { return true; }; // as in a shown window
    auto& timer = static_cast<juce::Timer&> (panel);
    v.bench.roll().setPlayheadBeat (2.0);
    v.bench.roll().setPlaying (true);
    using View = glimmerkey::windows::Oscilloscope::View;
    for (const auto view : { View::chord, View::groove })
    {
        SCOPED_TRACE (view == View::chord ? "the chord view" : "the groove clock");
        panel.view = view;
        int refused = 0;
        for (int skipped = 0; skipped < 100000; ++skipped)
        {
            ASSERT_TRUE (v.bench.typeKey ("Right")) << "every note nudged: the notes by time are stale";
            v.bench.tick();
            v.bench.roll().setPlayheadBeat (2.0 + 0.01 * skipped); // the groove clock looks at what came since
            v.bench.state().panels.warning = {};
            const auto before = glimmerkey::testsupport::SequenceSides::of (seq);
            bool failed = false;
            {
                glimmerkey::testsupport::FailingAllocationAt failing (skipped);
                try
                {
                    timer.timerCallback();
                }
                catch (const std::bad_alloc&)
                {
                    ADD_FAILURE() << "std::bad_alloc left the panel's timer at allocation " << skipped;
                }
                failed = failing.failed();
            }
            if (! failed)
                break;
            ++refused;
            EXPECT_EQ (v.bench.state().panels.warning.title, glimmerkey::pianoroll::fixedwarnings::outOfMemory.title) << "allocation " << skipped;
            EXPECT_TRUE (glimmerkey::testsupport::SequenceSides::of (seq) == before) << "allocation " << skipped << " changed the sketch";
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GT (refused, 0) << "the refresh asked for no memory: the walk shows nothing";
    }
    // With memory there again the chord view shows the notes under the play head.
    panel.view = View::chord;
    v.bench.roll().setPlayheadBeat (seq.copyNotes().front().startBeat + 0.1);
    timer.timerCallback();
    EXPECT_FALSE (panel.chord.pitches.empty());
}
