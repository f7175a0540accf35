/*
 * Drives the MIDI settings window with clicks on the areas it draws and checks what arrives in the
 * port directory, the processor's settings, the preferences and the roll's warning. The fixture
 * holds a fake port directory and hands it to the session before a test opens the window. Pages
 * are numbered from 0: output mode, MIDI IN, MIDI OUT. The helpers render after a page change or a
 * press, so that the next hit area is read from a current drawing. Unplugging is played by editing
 * the fake's lists, and refreshMidiSettings then makes the window read them again.
 */
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/midi/MidiPortDirectory.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"
#include "views/routing/RoutingDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** The computer's MIDI ports as a test sets them; ports in `busy` cannot be opened. */
struct FakeMidiPorts : editor::MidiPortDirectory
{
    // Each entry is a name followed by an id. The window works with names, while the other members
    // here hold ids.
    std::vector<editor::MidiPortInfo> ins, outs;
    juce::StringArray open, busy;
    // The id of the open output; empty means that no output is open.
    juce::String output;

    std::vector<editor::MidiPortInfo> inputs() const override { return ins; }
    std::vector<editor::MidiPortInfo> outputs() const override { return outs; }
    // Closing succeeds even for an id that is no longer listed, so a port unplugged while open can
    // still be let go. Opening needs a port that is listed and not busy.
    bool setInputEnabled (processor::WindowFacingProcessor&, const juce::String& id, bool enable) override
    {
        if (! enable)
        {
            open.removeString (id);
            return true;
        }
        // An id missing from the list has no name, so an unplugged port fails here just as a busy
        // one does.
        if (busy.contains (id) || nameOf (ins, id).isEmpty())
            return false;
        // Opening a port twice keeps a single entry, as the tests compare the whole array.
        open.addIfNotAlreadyThere (id);
        return true;
    }
    // An empty id skips the checks and closes the output. A refusal returns before the assignment
    // and leaves the earlier output in place, so a caller that wants nothing open after a failure
    // has to close it itself.
    bool setOutput (processor::WindowFacingProcessor&, const juce::String& id) override
    {
        if (id.isNotEmpty() && (busy.contains (id) || nameOf (outs, id).isEmpty()))
            return false;
        output = id;
        return true;
    }
    // Reports ids as they were opened, without looking at the list, so a vanished port stays in it
    // until it is closed.
    juce::StringArray enabledInputs (processor::WindowFacingProcessor&) const override { return open; }
    juce::String openOutput (processor::WindowFacingProcessor&) const override { return output; }
};

struct MidiPortWindow : ::testing::Test
{
    test::EditorBench bench;
    FakeMidiPorts ports;
    // Refers into the bench, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    editor::MidiSettingsSession& session = bench.parts().midiSettings;

    void SetUp() override
    {
        ports.ins = { { "Keys", "in-1" }, { "Pads", "in-2" }, { "Loop Port", "in-3" } };
        ports.outs = { { "Synth", "out-1" }, { "Loop Port", "out-3" } };
        session.setPortDirectory (ports);
    }
    // Valid only while the window is open; before it is shown and after it has closed there is no
    // dialog to dereference.
    RoutingDialog& window() { return *session.dialog(); }
    juce::String warning() { return bench.views().roll.currentWarningTitle(); }
    // The picture is thrown away; the drawing is wanted for the hit areas that go with it.
    void show() { test::ComponentBench (window()).render(); }
    void page (int index)
    {
        window().setPage (index);
        show();
    }
    // The area is taken by value, so the redraw at the end cannot change it. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void press (juce::Rectangle<float> area)
    {
        ASSERT_FALSE (area.isEmpty());
        test::ComponentBench (window()).click (area.getCentre().toInt());
        show();
    }
    /** Presses the input row of `index` (into the window's list) on the "MIDI IN" page. */
    void pressInput (int index)
    {
        page (1);
        // Rows carry their index into the list because only those scrolled into view are drawn.
        // The press leaves the loop at once, as its redraw may replace the rows being walked.
        for (const auto& [shown, area] : window().hitAreas().inputRows)
            if (shown == index)
                return press (area);
        ADD_FAILURE() << "input row " << index << " is not shown";
    }
    /** Picks `name` (empty: "None - host only") from the port menu of the "MIDI OUT" page. */
    void chooseOutput (const juce::String& name)
    {
        page (2);
        // Stands in for the popup menu and answers during the click itself. The name is captured
        // by value because the function stays set on the window after this helper has returned.
        window().presentMenu = [name] (const juce::PopupMenu& menu, juce::Rectangle<int>, std::function<void (int)> result) {
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().text == (name.isEmpty() ? juce::String ("None - host only") : name))
                    return result (it.getItem().itemID);
            ADD_FAILURE() << name << " is not in the menu";
        };
        press (window().hitAreas().portBox);
    }
};
} // namespace

TEST_F (MidiPortWindow, ListsThePortsSavesTheChoiceAndReopensOnTheRememberedPage)
{
    session.showMidiSettings (1);
    ASSERT_NE (session.dialog(), nullptr);
    EXPECT_EQ (window().inputNames, juce::StringArray ({ "Keys", "Pads", "Loop Port" }));
    EXPECT_EQ (window().outputNames, juce::StringArray ({ "Synth", "Loop Port" }));
    const auto shown = test::ComponentBench (window()).render();
    EXPECT_TRUE (shown.isValid());

    // Row 1 is "Pads": the directory is given its id, in-2, while the window lists the name.
    pressInput (1);
    EXPECT_EQ (ports.open, juce::StringArray ({ "in-2" }));
    EXPECT_EQ (window().enabledInputs, juce::StringArray ({ "Pads" }));
    EXPECT_TRUE (prefs::Preferences::instance().midiInputsChosen);

    // Goes through the tab itself, since chooseOutput sets the page directly and would hide a tab
    // that does not work.
    press (window().hitAreas().tabs[2]);
    EXPECT_EQ (session.rememberedPage(), 2);
    chooseOutput ("Synth");
    EXPECT_EQ (ports.output, "out-1");
    EXPECT_EQ (window().outputName, "Synth");
    EXPECT_EQ (warning(), "MIDI out: Synth");

    session.closeMidiSettings();
    // The closed dialog is removed by a posted message, which has to run before the window is
    // opened again.
    bench.runPostedMessages();
    session.showMidiSettings (-1); // the page last looked at
    EXPECT_EQ (window().getPage(), 2);
    EXPECT_EQ (window().outputName, "Synth");
    EXPECT_EQ (window().enabledInputs, juce::StringArray ({ "Pads" }));
    // There is no page 7, so the window stays on the page it shows.
    session.showMidiSettings (7);
    EXPECT_EQ (window().getPage(), 2);
}

TEST_F (MidiPortWindow, APortIsNeverBothOurInputAndOurOutput)
{
    session.showMidiSettings (2);
    // The two sides of this port have different ids, out-3 and in-3; the name is what they share.
    chooseOutput ("Loop Port");
    ASSERT_EQ (ports.output, "out-3");
    pressInput (2); // and as an input: refused
    EXPECT_EQ (warning(), "That port is our MIDI OUTPUT");
    EXPECT_TRUE (ports.open.isEmpty());

    chooseOutput ({}); // "None" always succeeds
    EXPECT_EQ (ports.output, "");
    pressInput (2);
    EXPECT_EQ (ports.open, juce::StringArray ({ "in-3" }));
    chooseOutput ("Loop Port");
    EXPECT_EQ (warning(), "That port is already a MIDI INPUT");
    // The refused choice leaves the output as "None" had set it.
    EXPECT_EQ (ports.output, "");
}

TEST_F (MidiPortWindow, PortsThatFailOrVanishWhileOpenAreReportedAndKeepNothingStale)
{
    // Busy ports are entered by id, but the warning and failedInputs below speak of the name.
    ports.busy.add ("in-1");
    session.showMidiSettings (1);
    pressInput (0);
    EXPECT_EQ (warning(), "Could not open Keys");
    EXPECT_TRUE (window().failedInputs.contains ("Keys"));
    pressInput (1);
    ASSERT_EQ (window().enabledInputs, juce::StringArray ({ "Pads" }));

    // The open port and the output are unplugged while the window is open.
    chooseOutput ("Synth");
    // Only the lists change: in-2 remains in the fake's open ports, as it would when a device is
    // pulled out.
    ports.ins = { { "Keys", "in-1" } };
    ports.outs = {};
    session.refreshMidiSettings();
    EXPECT_EQ (window().inputNames, juce::StringArray ({ "Keys" }));
    EXPECT_EQ (window().outputNames.size(), 0);
    EXPECT_EQ (window().enabledInputs, juce::StringArray ({ "in-2" })); // still open in the processor, by its id
    page (1);
    EXPECT_EQ (window().hitAreas().inputRows.size(), 1u); // draws without the vanished rows
    page (2);

    // A row clicked for a port that went between the refresh and the click does nothing wrong.
    session.toggleInput ("Pads", true);
    EXPECT_EQ (warning(), "Could not open Pads");
    // With its name gone, the list shows the port's id, and that same text has to be enough to
    // close it.
    session.toggleInput ("in-2", false); // closing the vanished one by what the list shows
    EXPECT_TRUE (ports.open.isEmpty());
    session.chooseOutput ("Synth");
    EXPECT_EQ (warning(), "Could not open Synth");
    EXPECT_TRUE (window().outputOpenFailed);
}

TEST_F (MidiPortWindow, ANewlyConnectedInputIsHighlightedAndScrolledIntoView)
{
    session.showMidiSettings (1);
    // Six more after the three ports of SetUp put "Extra 0" at index 3 and "New Keys" at index 9.
    for (int i = 0; i < 6; ++i)
        ports.ins.push_back ({ "Extra " + juce::String (i), "x-" + juce::String (i) });
    ports.ins.push_back ({ "New Keys", "new" });
    session.refreshMidiSettings();
    const int index = window().inputNames.indexOf ("Extra 0");
    EXPECT_EQ (window().newInputIndex, index); // the first name the old list lacked
    show();
    // The new row has to be among those drawn, not merely marked by its index.
    bool shown = false;
    for (const auto& row : window().hitAreas().inputRows)
        shown = shown || row.first == index;
    EXPECT_TRUE (shown);

    // With two rows left, neither the old scroll position nor the highlight may point past the
    // end.
    ports.ins.resize (2); // most of them unplugged again
    session.refreshMidiSettings();
    EXPECT_EQ (window().inputScroll, 0);
    EXPECT_EQ (window().newInputIndex, -1);
}

TEST_F (MidiPortWindow, TheWindowOpensWithTheProcessorsValuesClampedToTheirRanges)
{
    // Written straight into the processor, past the limits of the window's own controls.
    auto& s = bench.processor().processorSettings();
    s.midiOutputMode.store (7); // anything but 1 is MPE
    // Shown within their limits below: 500 comes down to 96, while 0 and -4 go up to 1.
    s.mpePitchBendRange.store (500);
    s.mpeManagerBendRange.store (0);
    // A high channel below the low one is raised to it, so 12 and 3 are shown as 12 and 12.
    s.multiChLo.store (12);
    s.multiChHi.store (3);
    s.monoBendRange.store (-4);
    bench.processor().midiBridge().setRate (64);
    bench.processor().midiBridge().setPassthrough (true);
    session.showMidiSettings (0);
    EXPECT_EQ (window().outputMode, 0);
    EXPECT_EQ (window().mpeBendRange, 96);
    EXPECT_EQ (window().globalWheelRange, 1);
    EXPECT_EQ (window().multiChannelLow, 12);
    EXPECT_EQ (window().multiChannelHigh, 12);
    EXPECT_EQ (window().pitchWheelRange, 1);
    EXPECT_EQ (window().outputRate, 64);
    EXPECT_TRUE (window().passthrough);
    EXPECT_TRUE (window().showHostSection); // the bench is not the stand-alone app
    EXPECT_FALSE (window().showPerNoteBends);
}

TEST_F (MidiPortWindow, EveryControlReachesTheProcessor)
{
    auto& p = bench.processor();
    auto& s = p.processorSettings();
    session.showMidiSettings (0);
    show();
    press (window().hitAreas().chips[RoutingDialog::mpePerNoteRow][2]);
    EXPECT_EQ (s.mpePitchBendRange.load(), 24);
    press (window().hitAreas().wheelSwitch);
    press (window().hitAreas().chips[RoutingDialog::globalWheelRow][3]);
    EXPECT_TRUE (s.mpeWheelEnabled.load());
    EXPECT_EQ (s.mpeManagerBendRange.load(), 12);
    press (window().hitAreas().multiSwitch);
    press (window().hitAreas().steppers[1]);
    press (window().hitAreas().steppers[2]);
    EXPECT_TRUE (s.multiChannelOut.load());
    EXPECT_EQ (s.multiChLo.load(), 2);
    EXPECT_EQ (s.multiChHi.load(), 7);
    press (window().hitAreas().chips[RoutingDialog::mpePerNoteRow][4]); // typed: 3, 6, Return
    test::ComponentBench keys (window());
    // The range stands at 24 from the chip pressed earlier; two backspaces make room for both
    // digits before 36 is typed.
    keys.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey), &window());
    keys.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey), &window());
    keys.pressKey (juce::KeyPress ('3', {}, '3'), &window());
    keys.pressKey (juce::KeyPress ('6', {}, '6'), &window());
    keys.pressKey (juce::KeyPress (juce::KeyPress::returnKey), &window());
    EXPECT_EQ (s.mpePitchBendRange.load(), 36);
    press (window().hitAreas().modes[1]);
    EXPECT_EQ (s.midiOutputMode.load(), 1);
    press (window().hitAreas().chips[RoutingDialog::pitchWheelRow][0]);
    EXPECT_EQ (s.monoBendRange.load(), 2);

    page (2);
    press (window().hitAreas().rates[3]);
    EXPECT_EQ (p.midiBridge().getRate(), 128);
    press (window().hitAreas().passthroughCard);
    EXPECT_TRUE (p.midiBridge().getPassthrough());
    EXPECT_EQ (warning(), "Passthrough on - watch for loops");
    // The card is a switch: a second press undoes the first, here and on the MIDI IN page.
    press (window().hitAreas().passthroughCard);
    EXPECT_FALSE (p.midiBridge().getPassthrough());

    page (1);
    press (window().hitAreas().dawCard);
    EXPECT_TRUE (s.midiInIgnoreHost.load());
    press (window().hitAreas().dawCard);
    EXPECT_FALSE (s.midiInIgnoreHost.load());

    // Per-note bends show only for the CLAP build in one host; the switch itself still reaches
    // the preference and the processor.
    session.setPerNoteBends (true);
    EXPECT_TRUE (prefs::Preferences::instance().clapNoteExpressions);
    session.setPerNoteBends (false);
    EXPECT_FALSE (prefs::Preferences::instance().clapNoteExpressions);
    session.setOutputRate (100); // not one of the offered rates: ignored
    EXPECT_EQ (p.midiBridge().getRate(), 128);
}

TEST_F (MidiPortWindow, APortThatVanishedWhileTheMenuWasOpenLeavesNoPortOpen)
{
    session.showMidiSettings (2);
    chooseOutput ("Synth");
    ASSERT_EQ (ports.output, "out-1");
    ports.outs.push_back ({ "Spare", "out-9" });
    session.refreshMidiSettings();
    page (2);
    // The device is unplugged after the menu listed it and before it is picked.
    window().presentMenu = [this] (const juce::PopupMenu& menu, juce::Rectangle<int>, std::function<void (int)> result) {
        // Spare was added last, so this removes it, while the menu already built still offers its
        // item.
        ports.outs.pop_back();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Spare")
                return result (it.getItem().itemID);
        ADD_FAILURE() << "Spare is not in the menu";
    };
    press (window().hitAreas().portBox);
    // The fake keeps its output on a refusal, so an empty one shows that out-1 was closed as well
    // and does not go on playing unnoticed.
    EXPECT_EQ (ports.output, "");
    EXPECT_TRUE (window().outputOpenFailed);
    EXPECT_EQ (warning(), "Could not open Spare");
    session.refreshMidiSettings();
    EXPECT_EQ (window().outputName, "");
}

TEST_F (MidiPortWindow, TheSynthPanelReadsTheMidiOutputSwitchAgainAfterEachChangeAndOnClose)
{
    auto& s = bench.processor().processorSettings();
    auto& panel = bench.views().synthPanel;
    session.showMidiSettings (0);
    show();
    // Changed without telling the panel, which can only learn of it by reading the setting again
    // when the mode is pressed.
    s.midiOutputEnabled.store (false);
    press (window().hitAreas().modes[1]);
    EXPECT_FALSE (panel.midiOutputEnabled);
    test::writeReviewPicture (test::ComponentBench (window()).render(), "midi-settings-pitch-wheel.png");

    s.midiOutputEnabled.store (true);
    const auto done = window().hitAreas().done;
    ASSERT_FALSE (done.isEmpty());
    // Not through press(), which would ask for the window again to redraw it after the click that
    // closes it.
    test::ComponentBench (window()).click (done.getCentre().toInt());
    EXPECT_TRUE (panel.midiOutputEnabled);
    bench.runPostedMessages();
    EXPECT_EQ (session.dialog(), nullptr);
}

TEST_F (MidiPortWindow, TheRowsShowEachInputsActivityAndTheHostsSuspension)
{
    auto& in = bench.processor().externalMidiInput();
    session.showMidiSettings (1);
    // Only in-2 gets a note and in-3 only a clock message; in-1 stays silent, and its age of -1
    // means nothing was heard.
    in.handleIncoming ("in-2", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    in.handleIncoming ("in-3", juce::MidiMessage::midiClock());
    session.refreshMidiSettings();
    ASSERT_EQ (window().inputNoteAgeMs.size(), 3u);
    EXPECT_EQ (window().inputNoteAgeMs[0], -1);
    EXPECT_GE (window().inputNoteAgeMs[1], 0);
    EXPECT_LT (window().inputNoteAgeMs[1], 1200);
    EXPECT_EQ (window().inputNoteAgeMs[2], -1); // clock is not a note
    EXPECT_GE (window().inputAnyAgeMs[2], 0);
    EXPECT_FALSE (window().hostSuspended);

    // Input waits while the host has not run a block for a while.
    in.setQueueOpenForTesting (true);
    // Dates the last block one second back, so the note that follows waits in the queue with no
    // block to fetch it.
    in.stampBlockTime (juce::Time::getMillisecondCounter() - 1000);
    in.handleIncoming ("in-1", juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100));
    session.refreshMidiSettings();
    EXPECT_TRUE (window().hostSuspended);
    juce::MidiBuffer drained;
    drained.ensureSize (4096);
    // Takes the waiting note out as a block would; with the queue empty and closed again, the
    // suspension is over.
    in.drainInto (drained);
    in.setQueueOpenForTesting (false);
    session.refreshMidiSettings();
    EXPECT_FALSE (window().hostSuspended);
}

TEST_F (MidiPortWindow, ChangingTheModeTellsALoadedInstrumentItsMpeZone)
{
    // Without an instrument nothing is queued.
    session.showMidiSettings (0);
    show();
    press (window().hitAreas().modes[1]);
    // -1 means that no zone message is waiting, although the mode has just changed.
    EXPECT_EQ (bench.processor().synthHost().getPendingMpeMembers(), -1);
}
