// What the LFO generator changes in what the engine sends: its preview bends the note while the
// dialog is open, Cancel gives back exactly the MIDI of before, and the applied LFO plays on.
#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/MessagePump.h"

#include "support/PlayingTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using glimmerkey::test::RollBench;
namespace span = glimmerkey::pianoroll::lfoSpanSession;

namespace lfomidi
{
using PlayHead = glimmerkey::test::PlayingTransport;

class LfoMidi : public ::testing::Test
{
protected:
    LfoMidi() : bench (RollBench::Options { 1000, 700, 1.0f, true })
    {
        // As a host does before it prepares the processor: the rate and block size it will play at.
        bench.processor()->setRateAndBufferSizeDetails (48000.0, 480);
        noteId = bench.addNote (60, 0.0, 2.0);
        bench.sequence().clearHistory();
        bench.tick();
    }
    ~LfoMidi() override
    {
        if (auto* d = span::openDialog (bench.roll().editSessions()))
            d->onCancel();
        glimmerkey::test::runPostedMessages();
        bench.processor()->setPlayHead (nullptr);
    }

    /** The pitch-wheel values sent while the note plays from beat 0 (blocks of 0.01 beat). */
    std::vector<int> bendsWhilePlaying()
    {
        PlayHead head;
        bench.processor()->setPlayHead (&head);
        std::vector<int> bends;
        for (int i = 0; i < 200; ++i)
        {
            for (auto& m : bench.midiOut())
                if (m.isPitchWheel())
                    bends.push_back (m.getPitchWheelValue());
            head.ppq += 0.01;
        }
        bench.processor()->setPlayHead (nullptr);
        for (int i = 0; i < 4; ++i)
            bench.midiOut();
        return bends;
    }

    glimmerkey::dialogs::LFODialog* openGenerator()
    {
        auto& selection = bench.state().selection;
        selection.clear();
        selection.notes.insert (noteId);
        selection.primaryId = noteId;
        auto* dialog = span::openForSelection (bench.roll().editSessions(), bench.roll().context());
        glimmerkey::test::runPostedMessages();
        return dialog;
    }

    static size_t distinct (const std::vector<int>& values) { return std::set<int> (values.begin(), values.end()).size(); }

    RollBench bench;
    int noteId = -1;
};

TEST_F (LfoMidi, ThePreviewBendsTheNoteAndCancelSendsWhatWasSentBefore)
{
    bendsWhilePlaying(); // the first pass sets the channels up
    const auto before = bendsWhilePlaying();
    EXPECT_LE (distinct (before), 2u) << "a flat note sends no moving bend";

    auto* dialog = openGenerator();
    ASSERT_NE (dialog, nullptr);
    EXPECT_NEAR (dialog->engineCapHz, 48000.0 * 16.0 / 480.0 / 6.0, 1e-9) << "the rate cap of the engine's blocks";
    dialog->cyclesSlider.setValue (4.0, juce::sendNotificationSync);
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);
    const auto previewed = bendsWhilePlaying();
    EXPECT_GT (distinct (previewed), 20u) << "the preview is heard while the dialog is open";
    const auto [low, high] = std::minmax_element (previewed.begin(), previewed.end());
    ASSERT_NE (low, previewed.end());
    EXPECT_LT (*low, 8192 - 200);
    EXPECT_GT (*high, 8192 + 200) << "the bend swings both ways";

    dialog->onCancel();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (bendsWhilePlaying(), before) << "Cancel: the engine sends exactly what it sent before";
    EXPECT_EQ (bench.undoDepth(), 0);

    dialog = openGenerator();
    ASSERT_NE (dialog, nullptr);
    dialog->depthSlider.setValue (2.0, juce::sendNotificationSync);
    dialog->onApply();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_GT (distinct (bendsWhilePlaying()), 20u) << "the applied LFO plays";
    EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
    EXPECT_EQ (bendsWhilePlaying(), before) << "one undo step takes it away";
}
} // namespace lfomidi
