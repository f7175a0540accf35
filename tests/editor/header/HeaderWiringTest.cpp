/*
 * Drives the header of a whole editor window through clicks, wheel turns and typed text, and
 * checks that each gesture arrives in the processor, the roll or the panel it is meant for and
 * that the control shows the result. Some controls change with the gesture itself, while others
 * read the state back on the window's next tick, so where a test calls tick is part of what it
 * checks. The bench runs as a plug-in unless a test asks for the stand-alone app, and this decides
 * who owns the tempo. Several tests are chains in which a step starts from what the last one left.
 */
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderControls.h"
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/BlockTimeline.h"
#include "processor/LocalPlayback.h"
#include "processor/Metronome.h"
#include "processor/ProcessorSettings.h"
#include "support/HostXErrorHandler.h"
#include "views/routing/RoutingDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using test::EditorBench;

namespace
{
/** Records every menu the header opens instead of showing it. */
struct HeaderMenuRecorder
{
    juce::StringArray texts;
    // The control the last menu was opened at; it tells apart menus that came from different
    // buttons.
    juce::Component* target = nullptr;
    std::function<void (int)> choose;

    explicit HeaderMenuRecorder (editor::HeaderMenus& menus)
    {
        // Captures this recorder, so it must stay in place and live for as long as a gesture may
        // open a menu.
        menus.presentMenu = [this] (const juce::PopupMenu& menu, juce::Component& at, std::function<void (int)> result) {
            // Each opening replaces the last one's texts. Separators are left out, so the first
            // text is the first item a user could pick.
            texts.clear();
            juce::PopupMenu::MenuItemIterator items (menu);
            while (items.next())
                if (! items.getItem().isSeparator)
                    texts.add (items.getItem().text);
            target = &at;
            choose = std::move (result);
        };
    }
};

juce::Point<int> centreOf (const juce::Component& c)
{
    // In the coordinates of the control's parent, not its own, so it names a point in the window
    // for controls that sit directly on the editor.
    return c.getBounds().getCentre();
}
} // namespace

TEST (HeaderWiring, EveryShownHeaderControlReachesItsAction)
{
    test::installHostXErrorHandler(); // the mic opens the voice window, as in a host
    EditorBench::Options options;
    // As the app the window owns its tempo, which the "tempo +" case needs; in a host that click
    // would change nothing.
    options.standalone = true;
    EditorBench bench (options);
    auto& v = bench.views();
    auto& p = bench.processor();
    auto& input = bench.input();
    // In place before the first gesture, so that no case opens a real menu.
    HeaderMenuRecorder menus (bench.parts().menus);

    struct Case
    {
        const char* name;
        std::function<void()> gesture;
        std::function<bool()> happened;
    };
    // The cases share one window and run in this order, so what one switches on is still on for
    // the next. Where a button shows a state, both the state and the button are checked, and the
    // loop calls no tick in between.
    const Case cases[] = {
        { "follow", [&] { input.click (centreOf (v.followButton)); }, [&] { return v.roll.followMode == 1 && v.followButton.followMode == 1; } },
        { "reveal", [&] { input.click (centreOf (v.revealButton)); }, [&] { return v.roll.revealOn && v.revealButton.revealOn; } },
        { "record", [&] { input.click (centreOf (v.recordButton)); }, [&] { return p.processorSettings().recordingArmed.load() && v.recordButton.armed; } },
        { "mic", [&] {
             p.inputRecorder().start (48000.0, false); // the button lights once the analysis runs, on a running device
             input.click (centreOf (v.micButton));
         },
          [&] { return v.voicePanel.voiceInputSwitch && v.micButton.active; } },
        // Recording is armed by now: with the record count-in on, play counts in before it plays.
        { "play", [&] { input.click (centreOf (v.playButton)); },
          [&] { return p.localPlayback().playing.load() || v.roll.context().state.audition.countInActive; } },
        { "metronome", [&] { input.click (centreOf (v.metronomeButton)); }, [&] { return p.metronome().midiClickOn.load() && v.metronomeButton.metronomeOn; } },
        { "loop", [&] { input.click (centreOf (v.loopButton)); }, [&] { return ! v.roll.loopMarkerGhosted && v.loopButton.loopOn; } },
        { "tempo +", [&] { input.click (v.tempoDisplay.getBounds().getCentre().withX (v.tempoDisplay.getRight() - 5)); },
          [&] { return p.processorSettings().tempoBpm.load() == v.tempoDisplay.ownBpm && ! v.tempoDisplay.followsSource; } },
        { "pill", [&] { input.click (centreOf (v.outputModePill)); }, [&] { return bench.parts().midiSettings.dialog() != nullptr; } },
        { "file", [&] { input.click (centreOf (v.fileButton)); }, [&] { return menus.target == &v.fileButton && menus.texts[0] == "New Workspace"; } },
        { "settings", [&] { input.click (centreOf (v.settingsButton)); },
          [&] { return menus.target == &v.settingsButton && menus.texts[0] == "User Preferences..."; } },
        { "record options", [&] { input.rightClick (centreOf (v.recordButton)); },
          [&] { return menus.target == &v.recordButton && menus.texts.contains ("Recording Settings..."); } },
        { "playlist", [&] { input.click (centreOf (v.playlistButton)); }, [&] { return v.playlist.isVisible(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The "pill" case leaves the MIDI settings open; they are closed so that they can't get in
        // the way of the next gesture.
        bench.parts().midiSettings.closeMidiSettings();
        // The same window size for every case. The gestures work out their point when they run, so
        // they use the layout as it is at that moment.
        bench.resize (1400, 850);
        c.gesture();
        EXPECT_TRUE (c.happened());
    }
}

TEST (HeaderWiring, TheHiddenSoundButtonStillReachesItsActionAndTheMixerButtonOpensAndCloses)
{
    EditorBench bench;
    auto& v = bench.views();
    auto& p = bench.processor();
    // Called directly because the button has no parent here, as checked below, and so no click
    // could reach it.
    v.soundButton.onClick();
    EXPECT_TRUE (p.processorSettings().audioMuted.load());
    // The two flags are opposites: muted audio means the button shows its output as off.
    EXPECT_FALSE (v.soundButton.outputOn);
    v.soundButton.onClick();
    EXPECT_FALSE (p.processorSettings().audioMuted.load());

    EXPECT_EQ (v.soundButton.getParentComponent(), nullptr); // the plug-in's own audio is cleared: nothing to mute
    EXPECT_EQ (v.mixerButton.getParentComponent(), &bench.editor());
    EXPECT_EQ (v.synthTab.getParentComponent(), &bench.editor());

    // Starts from a closed mixer whatever the process's preferences held, so that the first press
    // opens it and the second closes it.
    prefs::Preferences::instance().mixerPanelOpen = false;
    v.mixerButton.onClick();
    EXPECT_TRUE (v.mixerButton.isActive());
    EXPECT_TRUE (v.fxMixer.isVisible());
    v.mixerButton.onClick();
    EXPECT_FALSE (v.mixerButton.isActive());
    EXPECT_FALSE (v.fxMixer.isVisible());
}

TEST (HeaderWiring, UndoAndRedoFollowTheHistoryOnTheNextTick)
{
    EditorBench bench;
    auto& v = bench.views();
    auto& main = bench.processor().getMainSequence();
    // The buttons learn about the history on a tick only, so this one is needed before their first
    // state means anything.
    bench.tick();
    EXPECT_FALSE (v.undoButton.enabled);
    // The state is pushed before the note is added, so undo has the empty sequence to go back to.
    main.pushUndoState();
    main.addNote ({});
    bench.tick();
    ASSERT_TRUE (v.undoButton.enabled);
    bench.input().click (centreOf (v.undoButton));
    // The notes change with the click itself; it takes the tick below for the two buttons to
    // follow, and redo must be enabled before it can be clicked.
    EXPECT_EQ (main.noteCount(), 0);
    bench.tick();
    EXPECT_FALSE (v.undoButton.enabled);
    EXPECT_TRUE (v.redoButton.enabled);
    bench.input().click (centreOf (v.redoButton));
    EXPECT_EQ (main.noteCount(), 1);
}

TEST (HeaderWiring, ArmingWhileAPreviewPlaysStopsItFirst)
{
    EditorBench bench;
    auto& p = bench.processor();
    // Asserted, because without a running preview the check that arming stopped it would pass for
    // nothing.
    ASSERT_TRUE (p.startPreview ({ model::NoteData {} }, 0.0, 1.0, false, 1));
    bench.input().click (centreOf (bench.views().recordButton));
    EXPECT_FALSE (p.previewState().active.load());
    EXPECT_TRUE (p.processorSettings().recordingArmed.load());
}

TEST (HeaderWiring, InAHostTheTempoFollowsTheDawAndSaysSo)
{
    EditorBench bench; // a plug-in host, not a stand-alone wrapper
    auto& tempo = bench.views().tempoDisplay;
    EXPECT_EQ (tempo.getTooltip(), "Tempo - follows your DAW");
    // The processor hands out its host reader as const. The test plays the host and writes the
    // values itself, the tempo before the flag that says a position was reported.
    auto& host = const_cast<processor::HostTransportReader&> (bench.processor().hostTransport());
    host.hostTempo.store (133.0);
    host.hostPositionReported.store (true);
    bench.tick();
    EXPECT_DOUBLE_EQ (tempo.shownBpm(), 133.0) << "the display shows the host's tempo";
    // The window's own tempo, kept apart from the host's 133: the gestures below must leave it
    // alone, not just the number on show.
    const double before = bench.processor().processorSettings().tempoBpm.load();
    for (const bool wheel : { true, false })
    {
        SCOPED_TRACE (wheel ? "wheel" : "click on +");
        // Replaces the message of the last round with an empty one, so the text checked below can
        // only come from this gesture.
        bench.views().roll.showToast ({}, 1);
        if (wheel)
            bench.input().wheel (centreOf (tempo), 0.0f, 1.0f);
        else
            bench.input().click (tempo.getBounds().getCentre().withX (tempo.getRight() - 5));
        bench.tick();
        EXPECT_EQ (bench.processor().processorSettings().tempoBpm.load(), before);
        EXPECT_DOUBLE_EQ (tempo.shownBpm(), 133.0);
        EXPECT_EQ (bench.views().roll.currentToast(), "Tempo follows your DAW - change it there");
    }
}

TEST (HeaderWiring, InTheAppEveryWayToSetTheTempoReachesTheProcessorAndStays)
{
    EditorBench::Options options;
    options.standalone = true;
    EditorBench bench (options);
    auto& tempo = bench.views().tempoDisplay;
    auto& own = bench.processor().processorSettings().tempoBpm;
    // The display's outer edges are its buttons: 5 pixels in from the right is plus, 5 in from the
    // left is minus. The bounds are read at each call, so a new layout is followed.
    const auto zone = [&tempo] (bool plus) {
        const auto b = tempo.getBounds();
        return b.getCentre().withX (plus ? b.getRight() - 5 : b.getX() + 5);
    };
    const auto typed = [&] (const char* text) {
        tempo.handleMenu (1); // "Type BPM..."
        ASSERT_TRUE (tempo.isTyping());
        // Set without a notification, so the text counts only once finishTyping takes it, as it
        // would on Enter.
        tempo.typingField().setText (text, juce::dontSendNotification);
        tempo.finishTyping (true);
    };
    struct Case
    {
        const char* name;
        std::function<void()> gesture;
        double bpm;
    };
    // Each value starts from the one before, so the order matters: 120 goes up by 1 and back,
    // Shift takes off 0.1, and the wheel adds 10 to make 129.9. The two typed values out of range
    // are dropped and leave the 90 typed before them.
    const Case cases[] = {
        { "+", [&] { bench.input().click (zone (true)); }, 121.0 },
        { "-", [&] { bench.input().click (zone (false)); }, 120.0 },
        { "Shift -", [&] { bench.input().click (zone (false), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier)); }, 119.9 },
        { "wheel", [&] { bench.input().wheel (centreOf (tempo), 0.0f, 2.0f); }, 129.9 },
        { "Type BPM... 90", [&] { typed ("90"); }, 90.0 },
        { "typed 0 is dropped", [&] { typed ("0"); }, 90.0 },
        { "typed 100000 is dropped", [&] { typed ("100000"); }, 90.0 },
        { "a tap series", [&] { tempo.takeTappedTempo (104.5); }, 104.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.gesture();
        bench.tick (5); // the window's ticks read the tempo back: it stays as set
        // Compared with a small tolerance because steps of 0.1 have no exact binary value.
        EXPECT_NEAR (own.load(), c.bpm, 1.0e-9);
        EXPECT_NEAR (tempo.shownBpm(), c.bpm, 1.0e-9);
    }
}

TEST (HeaderWiring, TheLoopButtonLoopsTheSelectionOrTheLastBarOrSwitches)
{
    EditorBench bench;
    auto& roll = bench.views().roll;
    auto& loop = bench.views().loopButton;
    // Each press works on the state the last one left, so the parts below can't be reordered or
    // run alone.
    const auto press = [&] { bench.input().click (centreOf (loop)); };

    // No selection, no manual end, loop ghosted: a loop to the end of the last bar.
    press();
    EXPECT_FALSE (roll.loopMarkerGhosted);
    EXPECT_DOUBLE_EQ (roll.loopEndBeat, roll.lastBarEndBeat());
    EXPECT_TRUE (roll.currentToast().startsWith ("Loop "));

    // On, no selection to offer: off with "Loop off".
    press();
    EXPECT_TRUE (roll.loopMarkerGhosted);
    EXPECT_EQ (roll.currentToast(), "Loop off");

    // Manual end and ghosted: back on, naming the range.
    roll.loopStartBeat = 0.0;
    press();
    EXPECT_FALSE (roll.loopMarkerGhosted);
    // The expected text is built from the roll's own end beat with one decimal, so it holds for
    // any length of the last bar.
    EXPECT_EQ (roll.currentToast(), "Loop on  0.0 - " + juce::String (roll.playbackEndBeat(), 1) + " b");

    // A ruler selection that differs from the loop: the loop takes it and the offer dot goes.
    roll.state.marks.selectionActive = true;
    // A range from 2 to 6 that isn't the current loop; a selection equal to the loop would have
    // nothing to offer.
    roll.state.marks.selectionStart = 2.0;
    roll.state.marks.selectionEnd = 6.0;
    // The button finds out about the selection on a tick; without it the offer checked next would
    // not be there yet.
    bench.tick();
    EXPECT_TRUE (loop.selectionLoopAvailable);
    press();
    EXPECT_DOUBLE_EQ (roll.loopStartBeat, 2.0);
    EXPECT_DOUBLE_EQ (roll.loopEndBeat, 6.0);
    // No tick since the press: taking the offer withdraws it at once.
    EXPECT_FALSE (loop.selectionLoopAvailable);
    // Playback ends where the loop ends, not at the last bar.
    EXPECT_DOUBLE_EQ (roll.playbackEndBeat(), 6.0);
}

TEST (HeaderWiring, HoverDescriptionsNameEachHintedControl)
{
    EditorBench bench;
    auto& v = bench.views();
    const auto& hints = bench.parts().header.hoverHints();
    // The hints are looked up by the control itself, so the window's own objects are needed here.
    // The sound button has one too, although it has no parent in a plug-in window.
    const std::pair<juce::Component*, const char*> cases[] = {
        { &v.fileButton, "File menu - load, save, import, undo/redo" },
        { &v.undoButton, "Undo last action (Ctrl+Z)" },
        { &v.redoButton, "Redo last undone action (Ctrl+Shift+Z)" },
        { &v.synthTab, "Switch between Piano Roll and Synth view - right-click to unload" },
        { &v.followButton, "Follow playback - click: on/off. F cycles Off/Play/Cam: Cam follows the path of Settings > Camera Settings > Draw camera path. Right-click a note > Follow Note follows that note" },
        { &v.revealButton, "Reveal mode - highlights active notes during playback" },
        { &v.recordButton, "Record - capture MIDI input as you play" },
        { &v.playButton, "Play/Pause - toggle local playback from the playhead marker" },
        { &v.soundButton, "Mute/unmute audio output" },
        { &v.settingsButton, "" },
    };
    for (const auto& [control, text] : cases)
    {
        SCOPED_TRACE (text);
        // Whole texts are compared, so a change to a hint's wording has to be made in the table
        // above as well.
        EXPECT_EQ (hints.textFor (*control), text);
    }
}
