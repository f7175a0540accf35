// The roll's MIDI trigger panel: opened from the processor's cues, every change written back and
// heard at the processor's output, popped out into its own window and docked back, closed.
#include "dialogs/triggers/MidiTriggerDialog.h"
#include "dialogs/triggers/ModCurveEditor.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/sessions/TriggerPopoutWindow.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorHarness.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;
using test::RollBench;

namespace
{
struct TriggerPanelFixture : ::testing::Test
{
    std::unique_ptr<RollBench> bench = std::make_unique<RollBench> (options());
    GlimmerkeyAudioProcessor& processor = *bench->processor();
    testsupport::ScriptedPlayHead head; // a host that reports a stopped transport

    TriggerPanelFixture() { processor.setPlayHead (&head); }
    ~TriggerPanelFixture() override
    {
        if (bench != nullptr)
            processor.setPlayHead (nullptr);
    }

    static RollBench::Options options()
    {
        RollBench::Options o;
        o.withProcessor = true;
        return o;
    }
    const RollContext& context() { return bench->roll().context(); }
    dialogs::MidiTriggerDialog& dialog() { return *triggerPanel::triggerDialog (context()); }

    /** Clicks a rectangle of the dialog as painted now. */
    void clickInDialog (juce::Rectangle<float> (dialogs::MidiTriggerDialog::*area))
    {
        test::ComponentBench panel (dialog());
        panel.render();
        panel.click ((dialog().*area).getCentre().toInt());
    }

    /** The note-ons the processor sends for a block in which `key` is played. */
    std::vector<int> notesPlayedBy (int key)
    {
        juce::AudioBuffer<float> audio (2, 480);
        juce::MidiBuffer midi;
        std::vector<int> out;
        for (int block = 0; block < 4; ++block)
        {
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            audio.clear();
            processor.processBlock (audio, midi);
            for (const auto m : midi)
                if (m.getMessage().isNoteOn())
                    out.push_back (m.getMessage().getNoteNumber());
            midi.clear();
        }
        return out;
    }
};
} // namespace

TEST_F (TriggerPanelFixture, OpensWithOneAnyKeyCueThatClosingStores)
{
    ASSERT_TRUE (processor.triggers().cues().empty());
    triggerPanel::toggleTriggerPanel (context());
    ASSERT_TRUE (triggerPanel::isTriggerPanelOpen (context()));
    auto& d = dialog();
    ASSERT_EQ (d.cues.size(), 1u);
    EXPECT_EQ (d.cues[0].name, "Trigger 1");
    EXPECT_EQ (d.cues[0].note, 60);
    EXPECT_TRUE (d.cues[0].anyKey && d.cues[0].allOctaves);
    EXPECT_EQ (d.getParentComponent(), &bench->roll());
    // Docked at the right edge, 52 px in, vertically centred.
    EXPECT_EQ (d.getRight(), bench->roll().getWidth() - 52);
    EXPECT_EQ (d.getY(), (bench->roll().getHeight() - d.getHeight()) / 2);

    juce::Component::SafePointer<dialogs::MidiTriggerDialog> alive (&d);
    triggerPanel::toggleTriggerPanel (context());
    EXPECT_FALSE (triggerPanel::isTriggerPanelOpen (context()));
    ASSERT_EQ (processor.triggers().cues().size(), 1u);
    EXPECT_TRUE (processor.triggers().cues()[0].anyKey);
    EXPECT_EQ (processor.triggers().currentCues()->count, 1u) << "published for the audio thread";
    EXPECT_TRUE (test::runMessagesUntil ([&] { return alive.getComponent() == nullptr; }));
}

TEST_F (TriggerPanelFixture, AChangeIsHeardAtTheOutputAtOnce)
{
    bench->addNote (72, 0.0, 1.0);
    processor.processorSettings().triggerEnabled = true;
    triggerPanel::openTriggerPanel (context());
    // Mute the only cue: the key plays nothing.
    {
        test::ComponentBench panel (dialog());
        panel.render();
        panel.click (dialog().cueHits[0].enable.getCentre().toInt());
    }
    EXPECT_EQ (processor.processorSettings().playbackMode.load(), 1);
    EXPECT_EQ (bench->state().tool.playbackMode, 1);
    const auto muted = notesPlayedBy (64);
    EXPECT_EQ (std::find (muted.begin(), muted.end(), 72), muted.end()) << "a muted cue starts nothing";
    // Unmuted, any key starts the cue and the sketch's note sounds.
    {
        test::ComponentBench panel (dialog());
        panel.render();
        panel.click (dialog().cueHits[0].enable.getCentre().toInt());
    }
    const auto played = notesPlayedBy (64);
    EXPECT_NE (std::find (played.begin(), played.end(), 72), played.end());
}

TEST_F (TriggerPanelFixture, PlaybackModeFollowsEnabledAndLearn)
{
    triggerPanel::openTriggerPanel (context());
    clickInDialog (&dialogs::MidiTriggerDialog::loopHeldRect);
    EXPECT_EQ (processor.processorSettings().playbackMode.load(), 0) << "triggers off, nothing learning";
    EXPECT_FALSE (processor.processorSettings().triggerLoopWhileHeld.load());
    dialog().setLearnCue (0);
    dialog().commit();
    EXPECT_EQ (processor.processorSettings().playbackMode.load(), 1) << "a key is being learned";
    EXPECT_EQ (processor.triggers().armedCueIndex(), 0);
    // Closing cancels the learn.
    triggerPanel::closeTriggerPanel (context());
    EXPECT_EQ (processor.triggers().armedCueIndex(), -1);
    EXPECT_EQ (processor.processorSettings().playbackMode.load(), 0);
}

TEST_F (TriggerPanelFixture, PopsOutAndDocksBackAndClosesFromEither)
{
    test::installHostXErrorHandler(); // the test display has no window manager
    triggerPanel::openTriggerPanel (context());
    clickInDialog (&dialogs::MidiTriggerDialog::popOutRect);
    ASSERT_TRUE (triggerPanel::isTriggerPanelPoppedOut (context()));
    auto* window = triggerPanel::triggerPopoutWindow (context());
    EXPECT_EQ (window->getName(), "MIDI Triggers - Glimmerkey");
    EXPECT_EQ (window->getContentComponent(), &dialog());
    EXPECT_TRUE (dialog().poppedOut);
    EXPECT_EQ (dialog().getParentComponent(), window->getContentComponent()->getParentComponent());
    EXPECT_NE (dialog().getParentComponent(), &bench->roll());

    // The window's close button docks; it does not close.
    juce::Component::SafePointer<juce::Component> gone (window);
    window->closeButtonPressed();
    EXPECT_FALSE (triggerPanel::isTriggerPanelPoppedOut (context()));
    ASSERT_TRUE (triggerPanel::isTriggerPanelOpen (context()));
    EXPECT_EQ (dialog().getParentComponent(), &bench->roll());
    EXPECT_EQ (dialog().getRight(), bench->roll().getWidth() - 52);
    EXPECT_FALSE (dialog().poppedOut);
    EXPECT_TRUE (test::runMessagesUntil ([&] { return gone.getComponent() == nullptr; }));

    // Popped out again, the toggle closes panel and window together.
    clickInDialog (&dialogs::MidiTriggerDialog::popOutRect);
    juce::Component::SafePointer<juce::Component> second (triggerPanel::triggerPopoutWindow (context()));
    ASSERT_NE (second.getComponent(), nullptr);
    triggerPanel::toggleTriggerPanel (context());
    EXPECT_FALSE (triggerPanel::isTriggerPanelOpen (context()));
    EXPECT_TRUE (test::runMessagesUntil ([&] { return second.getComponent() == nullptr; }));
}

TEST_F (TriggerPanelFixture, NewCuesTakeTheRulerSelectionElseTheSelectedNotes)
{
    const int a = bench->addNote (60, 2.0, 1.0);
    const int b = bench->addNote (62, 5.0, 1.5);
    bench->state().selection.notes.insert (a);
    bench->state().selection.notes.insert (b);
    EXPECT_EQ (triggerPanel::triggerRange (context()), std::make_pair (2.0, 6.5));
    auto& marks = bench->state().marks;
    marks.selectionActive = true;
    marks.selectionStart = 8.0;
    marks.selectionEnd = 16.0;
    EXPECT_EQ (triggerPanel::triggerRange (context()), std::make_pair (8.0, 16.0));
    marks.selectionActive = false;
    bench->state().selection.notes.clear();
    EXPECT_EQ (triggerPanel::triggerRange (context()), std::make_pair (-1.0, -1.0));
}

TEST_F (TriggerPanelFixture, TheRollClosingWithThePanelPoppedOutLeavesNothingBehind)
{
    test::installHostXErrorHandler();
    triggerPanel::openTriggerPanel (context());
    triggerPanel::popOutTriggerPanel (context());
    ASSERT_TRUE (triggerPanel::isTriggerPanelPoppedOut (context()));
    processor.setPlayHead (nullptr);
    bench.reset();
    test::runMessagesUntil ([] { return false; }, 5);
    SUCCEED();
}

TEST_F (TriggerPanelFixture, AStateRestoredWhileThePanelIsOpenIsNotOverwritten)
{
    // A saved state with two named cues, then the panel opened on other cues.
    processor::TriggerCue a, b;
    a.note = 50;
    a.name = "Verse";
    b.note = 52;
    b.name = "Chorus";
    processor.triggers().cues() = { a, b };
    processor.publishTriggerState();
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.triggers().cues() = { a };
    processor.publishTriggerState();

    triggerPanel::openTriggerPanel (context());
    ASSERT_EQ (dialog().cues.size(), 1u);
    dialog().selectedCue = 0;

    // The host restores it behind the open panel: the dialog takes it over at its next tick, and
    // closing keeps it instead of writing the dialog's older copy back.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    test::runPostedMessages();
    dialog().timerCallback();
    ASSERT_EQ (dialog().cues.size(), 2u);
    EXPECT_EQ (dialog().cues[1].name, "Chorus");
    dialog().cues[1].name = "Bridge";
    dialog().commit();
    triggerPanel::closeTriggerPanel (context());
    test::runPostedMessages();
    ASSERT_EQ (processor.triggers().cues().size(), 2u);
    EXPECT_EQ (processor.triggers().cues()[0].name, "Verse");
    EXPECT_EQ (processor.triggers().cues()[1].name, "Bridge") << "edits after the restore still count";
}

TEST_F (TriggerPanelFixture, TheCurveEditorOfAPoppedOutPanelIsShownWhole)
{
    test::installHostXErrorHandler(); // the test display has no window manager
    triggerPanel::openTriggerPanel (context());
    clickInDialog (&dialogs::MidiTriggerDialog::matrixHeaderRect);
    clickInDialog (&dialogs::MidiTriggerDialog::addRouteRect);
    ASSERT_EQ (processor.triggers().routes().size(), 1u);

    // Docked, the editor sits in the roll.
    dialog().openCurveEditor (0);
    ASSERT_NE (dialog().curveEditor, nullptr);
    EXPECT_EQ (dialog().curveEditor->getParentComponent(), &bench->roll());

    // Popping out closes it (it stayed in the roll); opened in the small window, it gets a window
    // of its own, at its full size, so Apply and Cancel can be reached.
    clickInDialog (&dialogs::MidiTriggerDialog::popOutRect);
    ASSERT_TRUE (triggerPanel::isTriggerPanelPoppedOut (context()));
    EXPECT_EQ (dialog().curveEditor, nullptr);
    auto* window = triggerPanel::triggerPopoutWindow (context());
    dialog().openCurveEditor (0);
    ASSERT_NE (dialog().curveEditor, nullptr);
    auto& editor = *dialog().curveEditor;
    ASSERT_LT (window->getHeight(), editor.getHeight()) << "the window is smaller than the editor";
    EXPECT_TRUE (editor.isOnDesktop());
    EXPECT_EQ (editor.getParentComponent(), nullptr);
    EXPECT_TRUE (editor.getLocalBounds().contains (editor.applyRect.toNearestInt()));
    EXPECT_TRUE (editor.getLocalBounds().contains (editor.cancelRect.toNearestInt()));
    juce::Component::SafePointer<juce::Component> shown (&editor);
    editor.onApply();
    EXPECT_EQ (dialog().curveEditor, nullptr);
    EXPECT_TRUE (test::runMessagesUntil ([&] { return shown.getComponent() == nullptr; }));
    triggerPanel::closeTriggerPanel (context());
    test::runPostedMessages();
}
