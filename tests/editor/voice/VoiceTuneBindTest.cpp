// The tune bind: a MIDI key learned from the next note-on switches live auto-tune while it is
// held, or flips it on each press; "Always on" forgets the key and leaves tuning on.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "processor/TuneKeyFollower.h"
#include "support/HostXErrorHandler.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/profile/VoiceProfileStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
juce::MidiBuffer blockOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer b;
    int at = 0;
    for (const auto& m : messages)
        b.addEvent (m, at++);
    return b;
}
} // namespace

TEST (TuneKeyFollower, LearnsTheFirstNoteOnThenFollowsOnlyThatKey)
{
    processor::ProcessorSettings s;
    s.tuneKeyLearnArmed = true;
    processor::followTuneKey (blockOf ({ juce::MidiMessage::controllerEvent (1, 1, 64), juce::MidiMessage::noteOn (3, 50, (juce::uint8) 0),
                                         juce::MidiMessage::noteOn (5, 48, (juce::uint8) 90), juce::MidiMessage::noteOn (1, 52, (juce::uint8) 90) }),
                              s);
    EXPECT_EQ (s.tuneKey.load(), 48); // velocity 0 is no press; the first press is learnt, any channel
    EXPECT_FALSE (s.tuneKeyLearnArmed.load());
    EXPECT_FALSE (s.tuneKeyHeld.load()); // the learning press itself does not count

    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOn (2, 48, (juce::uint8) 80) }), s);
    EXPECT_TRUE (s.tuneKeyHeld.load());
    EXPECT_TRUE (s.tuneKeyToggledOn.load());
    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOn (2, 47, (juce::uint8) 80), juce::MidiMessage::noteOff (2, 48) }), s);
    EXPECT_FALSE (s.tuneKeyHeld.load());
    EXPECT_TRUE (s.tuneKeyToggledOn.load());
    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOn (2, 48, (juce::uint8) 80), juce::MidiMessage::noteOn (2, 48, (juce::uint8) 0) }), s);
    EXPECT_FALSE (s.tuneKeyHeld.load()); // a note-on at velocity 0 lets go
    EXPECT_FALSE (s.tuneKeyToggledOn.load());
}

TEST (VoiceTuneBind, TheTuneBindComboAndLearnDriveCorrectionThroughTheWindowsTick)
{
    test::EditorBench bench;
    auto& p = bench.processor();
    auto& keys = p.processorSettings();
    auto& gate = p.voiceEngine().settings.tuneGate;
    views::VoiceSettingsComponent panel (bench.parts().voiceSwitch.panelContext());
    panel.selectTab (views::VoiceSettingsComponent::tabTune);
    auto& tune = panel.tune;

    tune.bind.setSelectedId (2, juce::sendNotificationSync); // "MIDI key - hold"
    EXPECT_TRUE (tune.learn.isEnabled());
    tune.tick();
    EXPECT_EQ (tune.learn.getButtonText(), "Learn");
    tune.learn.onClick();
    EXPECT_TRUE (keys.tuneKeyLearnArmed.load());
    tune.tick();
    EXPECT_EQ (tune.learn.getButtonText(), "press a key...");
    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }), keys);
    tune.tick();
    EXPECT_EQ (tune.learn.getButtonText(), "C5");

    bench.tick();
    EXPECT_FALSE (gate.load()); // bound and not held: no correction
    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }), keys);
    bench.tick();
    EXPECT_TRUE (gate.load());
    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOff (1, 60) }), keys);
    bench.tick();
    EXPECT_FALSE (gate.load());

    // Toggle keeps the key and flips on each press.
    tune.bind.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (keys.tuneKey.load(), 60);
    EXPECT_TRUE (keys.tuneKeyToggle.load());
    processor::followTuneKey (blockOf ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::noteOff (1, 60) }), keys);
    bench.tick();
    EXPECT_EQ (gate.load(), keys.tuneKeyToggledOn.load());

    // "Always on" forgets the key and tunes again.
    tune.bind.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (keys.tuneKey.load(), -1);
    bench.tick();
    EXPECT_TRUE (gate.load());
    tune.tick();
    EXPECT_EQ (tune.learn.getButtonText(), "-");
    EXPECT_FALSE (tune.learn.isEnabled());
}

// Tune's key "Roll" takes the auto-tune targets from the roll's scale highlight, whichever key
// was chosen before; with the highlight off every pitch class is a target.
TEST (VoiceTuneScale, RollFollowsTheRollsScaleHighlight)
{
    test::EditorBench bench;
    auto& roll = bench.views().roll.state.scale;
    auto& voiceState = bench.views().voicePanel;
    auto& mask = bench.processor().voiceEngine().settings.tuneScaleMask;
    ASSERT_EQ (voiceState.keyChoice, 100);

    mask.exchange (0b000010110101); // a key chosen before
    roll.highlight = false;
    bench.tick();
    EXPECT_EQ (mask.load(), 0xfff);

    roll.highlight = true;
    roll.root = 2; // D major: D E F# G A B C#
    roll.mode = 0;
    bench.tick();
    EXPECT_EQ (mask.load(), (1 << 2) | (1 << 4) | (1 << 6) | (1 << 7) | (1 << 9) | (1 << 11) | (1 << 1));

    // A key of its own leaves the targets to the Tune tab.
    voiceState.keyChoice = 1;
    mask.exchange (1);
    bench.tick();
    EXPECT_EQ (mask.load(), 1);
}

namespace
{
const int cMajorMask = 0b101010110101;
const int dMajorMask = (1 << 2) | (1 << 4) | (1 << 6) | (1 << 7) | (1 << 9) | (1 << 11) | (1 << 1);

void highlightCMajor (test::EditorBench& bench)
{
    auto& scale = bench.views().roll.state.scale;
    scale.highlight = true;
    scale.root = 0;
    scale.mode = 0;
}
} // namespace

// A key chosen on the Tune tab is the user's: the roll's highlight must not take it over when the
// window is closed and opened again.
TEST (VoiceTuneScale, AChosenKeySurvivesTheWindowClosingAndOpeningAgain)
{
    test::EditorBench bench;
    auto& mask = bench.processor().voiceEngine().settings.tuneScaleMask;
    highlightCMajor (bench);
    {
        views::VoiceSettingsComponent panel (bench.parts().voiceSwitch.panelContext());
        panel.selectTab (views::VoiceSettingsComponent::tabTune);
        panel.tune.scale.setSelectedId (2, juce::sendNotificationSync); // Major
        panel.tune.key.setSelectedId (3, juce::sendNotificationSync);   // D
    }
    bench.tick();
    ASSERT_EQ (mask.load(), dMajorMask);

    bench.reopenWindow();
    highlightCMajor (bench);
    bench.tick (3);
    EXPECT_EQ (mask.load(), dMajorMask);
    {
        views::VoiceSettingsComponent panel (bench.parts().voiceSwitch.panelContext());
        EXPECT_EQ (panel.tune.key.getText(), "D");
        EXPECT_EQ (panel.tune.scale.getText(), "Major");
        // Back on "Roll", the next window follows the roll again.
        panel.tune.key.setSelectedId (100, juce::sendNotificationSync);
    }
    bench.reopenWindow();
    highlightCMajor (bench);
    bench.tick();
    EXPECT_EQ (mask.load(), cMajorMask);
}

// The first window loads Default.gvp: a key stored in it stays the key, the roll's highlight
// notwithstanding, and a preset that asks for "Roll" follows the roll.
TEST (VoiceTuneScale, ADefaultPresetWithItsOwnKeyKeepsItAndOneOnRollFollows)
{
    const auto benchWithDefaultPreset = [] (int scaleSel) {
        test::EditorBench::Options options;
        options.prepareFolders = [scaleSel] {
            const auto file = voice::VoiceProfileStore::voicePresetFolder().getChildFile ("Default.gvp");
            file.getParentDirectory().createDirectory();
            file.replaceWithText ("<GKVoicePreset version=\"1\"><Engine tuneScaleMask=\"" + juce::String (dMajorMask)
                                  + "\"/><UI scale=\"2\" scaleSel=\"" + juce::String (scaleSel) + "\"/></GKVoicePreset>");
        };
        return std::make_unique<test::EditorBench> (options);
    };
    {
        auto bench = benchWithDefaultPreset (2);
        highlightCMajor (*bench);
        bench->tick (3);
        EXPECT_EQ (bench->processor().voiceEngine().settings.tuneScaleMask.load(), dMajorMask);
        views::VoiceSettingsComponent panel (bench->parts().voiceSwitch.panelContext());
        EXPECT_EQ (panel.tune.key.getText(), "D");
    }

    auto bench = benchWithDefaultPreset (1);
    highlightCMajor (*bench);
    bench->tick();
    EXPECT_EQ (bench->processor().voiceEngine().settings.tuneScaleMask.load(), cMajorMask);
    views::VoiceSettingsComponent panel (bench->parts().voiceSwitch.panelContext());
    EXPECT_EQ (panel.tune.key.getText(), "Roll");
}

// A bind on the middle button (held or flipped) and on Ctrl follows the buttons and keys as the
// window's events left them, tick by tick; asking the display server instead saw none of them here,
// and on X made the next pointer event take its buttons from the server mid-gesture.
TEST (VoiceTuneBind, AButtonOrModifierBindFollowsWhatTheWindowsEventsLeft)
{
    struct RestoredModifiers
    {
        const juce::ModifierKeys before = juce::ModifierKeys::currentModifiers;
        ~RestoredModifiers() { juce::ModifierKeys::currentModifiers = before; }
    } restore;
    // With a window of its own on the display the framework's realtime answer asks the server.
    juce::Component window;
    window.setSize (20, 20);
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager
    window.addToDesktop (0);
    test::EditorBench bench;
    auto& gate = bench.processor().voiceEngine().settings.tuneGate;
    views::VoiceSettingsComponent panel (bench.parts().voiceSwitch.panelContext());
    panel.selectTab (views::VoiceSettingsComponent::tabTune);
    const auto hold = [&] (int flags) {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
        bench.tick();
        return gate.load();
    };

    panel.tune.bind.setSelectedId (4, juce::sendNotificationSync); // "Middle mouse - hold"
    EXPECT_FALSE (hold (0));
    EXPECT_TRUE (hold (juce::ModifierKeys::middleButtonModifier));
    EXPECT_FALSE (hold (0));

    panel.tune.bind.setSelectedId (5, juce::sendNotificationSync); // "Middle mouse - toggle"
    const bool was = hold (0);
    EXPECT_EQ (hold (juce::ModifierKeys::middleButtonModifier), ! was) << "a press flips it";
    EXPECT_EQ (hold (0), ! was) << "and the release keeps it";
    EXPECT_EQ (hold (juce::ModifierKeys::middleButtonModifier), was);

    panel.tune.bind.setSelectedId (6, juce::sendNotificationSync); // "Ctrl"
    EXPECT_TRUE (hold (juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (hold (0));
}
