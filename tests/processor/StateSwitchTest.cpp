// Sketch states switched through the "State" parameter while the host plays: every note that
// starts gets exactly one note-off, whether the switch is applied with or without a window open.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <map>

using namespace glimmerkey;
using testsupport::ProcessorHarness;
using testsupport::SentEvent;

namespace
{
/** Notes that started and did not end, and notes that ended twice or without starting. */
struct Pairing
{
    int hanging = 0;
    int unmatchedOffs = 0;
    int noteOns = 0;
};

Pairing pairNotes (const std::vector<SentEvent>& events)
{
    Pairing result;
    std::map<int, int> sounding; // (channel << 8 | note) -> count
    for (const auto& e : events)
    {
        const int key = (e.message.getChannel() << 8) | e.message.getNoteNumber();
        if (e.message.isNoteOn())
        {
            ++result.noteOns;
            ++sounding[key];
        }
        else if (e.message.isNoteOff())
        {
            if (sounding[key] > 0)
                --sounding[key];
            else
                ++result.unmatchedOffs;
        }
    }
    for (const auto& [key, count] : sounding)
        result.hanging += count;
    return result;
}

/** Two states of the main sequence: both start C3 on beat 0 (a longer one in the second). The
    notes get ids of their own, as every edit gives them: the engine tells notes apart by id. */
void makeStates (model::NoteSequence& main)
{
    main.setNotesWithNewIds (model::NoteSequence::NoteList { ProcessorHarness::note (48, 0.0, 3.0),
                                                          ProcessorHarness::note (55, 4.0, 2.0) });
    main.logCurrentAsState ("A");
    main.setNotesWithNewIds (model::NoteSequence::NoteList { ProcessorHarness::note (48, 0.0, 6.0),
                                                          ProcessorHarness::note (60, 1.5, 1.0),
                                                          ProcessorHarness::note (64, 6.5, 1.0) });
    main.logCurrentAsState ("B");
    const auto states = main.getStates();
    main.switchToState (states->front().id);
}

/** Plays from beat 0, asks for state 2 at beat 1 through the parameter, runs the message
    thread's switch after every block, plays to beat 9, then stops. */
std::vector<SentEvent> playAndSwitch (ProcessorHarness& h)
{
    std::vector<SentEvent> all;
    auto run = [&] (int blocks) {
        for (int i = 0; i < blocks; ++i)
        {
            auto events = h.runBlock();
            all.insert (all.end(), events.begin(), events.end());
            h.processor.handleStateSwitch();
        }
    };
    h.head.playing = true;
    const int blocksPerBeat = (int) std::lround (1.0 / h.beatsPerBlock());
    run (blocksPerBeat);
    h.processor.parameters().stateSelect().setValueNotifyingHost (2.0f / 8.0f);
    run (8 * blocksPerBeat);
    h.head.playing = false;
    run (3);
    return all;
}
} // namespace

TEST (StateSwitch, EveryNoteOnGetsOneNoteOffWhenTheParameterSwitchesStates)
{
    for (const bool windowOpen : { false, true })
    {
        SCOPED_TRACE (windowOpen ? "a window is open" : "no window");
        ProcessorHarness h;
        auto& main = h.processor.getMainSequence();
        makeStates (main);
        const auto states = main.getStates();
        ASSERT_EQ (states->size(), 2u);

        std::unique_ptr<juce::AudioProcessorEditor> window;
        if (windowOpen)
        {
            window.reset (h.processor.createEditorIfNeeded());
            ASSERT_NE (h.processor.getActiveEditor(), nullptr);
        }

        const auto events = playAndSwitch (h);
        const auto pairing = pairNotes (events);
        EXPECT_EQ (pairing.hanging, 0);
        EXPECT_EQ (pairing.unmatchedOffs, 0);

        EXPECT_TRUE (testsupport::noteOns (events, 55).empty()); // the first state's later note never plays
        EXPECT_EQ (testsupport::noteOns (events, 64).size(), 1u);

        // Without a window the switch is made current on the message thread; a window's roll
        // makes it current itself, so until it does the state stays queued.
        const int switchedTo = (*states)[1].id;
        EXPECT_EQ (windowOpen ? main.pendingStateId() : main.currentStateId(), switchedTo);

        if (window != nullptr)
            h.processor.editorBeingDeleted (window.get());
    }
}

TEST (StateSwitch, NotesOfTheSwitchedToStatePlayWhole)
{
    ProcessorHarness h;
    makeStates (h.processor.getMainSequence());
    const auto events = playAndSwitch (h);
    const auto pairing = pairNotes (events);
    EXPECT_EQ (pairing.hanging, 0);
    EXPECT_EQ (pairing.unmatchedOffs, 0);
    const double beatsPerBlock = h.beatsPerBlock();
    for (const auto& [note, start] : { std::pair<int, double> { 60, 1.5 }, { 64, 6.5 } })
    {
        SCOPED_TRACE (note);
        const auto ons = testsupport::noteOns (events, note);
        const auto offs = testsupport::noteOffs (events, note);
        ASSERT_EQ (ons.size(), 1u);
        ASSERT_EQ (offs.size(), 1u);
        EXPECT_NEAR (ons[0].block * beatsPerBlock, start, beatsPerBlock);
        EXPECT_NEAR ((offs[0].block - ons[0].block) * beatsPerBlock, 1.0, 2 * beatsPerBlock); // one beat long
    }
}
