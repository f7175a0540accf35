#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/midi/MidiPortDirectory.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "views/routing/RoutingDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** The computer's MIDI ports as a test sets them; ports in `busy` cannot be opened. */
struct FakeMidiPorts : editor::MidiPortDirectory
{
    std::vector<editor::MidiPortInfo> ins, outs;
    juce::StringArray open, busy;
    juce::String output;

    std::vector<editor::MidiPortInfo> inputs() const override { return ins; }
    std::vector<editor::MidiPortInfo> outputs() const override { return outs; }
    bool setInputEnabled (processor::WindowFacingProcessor&, const juce::String& id, bool enable) override
    {
        if (! enable)
        {
            open.removeString (id);
            return true;
        }
        if (busy.contains (id) || nameOf (ins, id).isEmpty())
            return false;
        open.addIfNotAlreadyThere (id);
        return true;
    }
    bool setOutput (processor::WindowFacingProcessor&, const juce::String& id) override
    {
        if (id.isNotEmpty() && (busy.contains (id) || nameOf (outs, id).isEmpty()))
            return false;
        output = id;
        return true;
    }
    juce::StringArray enabledInputs (processor::WindowFacingProcessor&) const override { return open; }
    juce::String openOutput (processor::WindowFacingProcessor&) const override { return output; }
};

struct MidiPortWindow : ::testing::Test
{
    test::EditorBench bench;
    FakeMidiPorts ports;
    editor::MidiSettingsSession& session = bench.parts().midiSettings;

    void SetUp() override
    {
        ports.ins = { { "Keys", "in-1" }, { "Pads", "in-2" }, { "Loop Port", "in-3" } };
        ports.outs = { { "Synth", "out-1" }, { "Loop Port", "out-3" } };
        session.setPortDirectory (ports);
    }
    RoutingDialog& window() { return *session.dialog(); }
    juce::String warning() { return bench.views().roll.currentWarningTitle(); }
    void click (juce::Rectangle<int> row) { test::ComponentBench (window()).click (row.getCentre()); }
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

    click (window().inputRowBounds (1));
    EXPECT_EQ (ports.open, juce::StringArray ({ "in-2" }));
    EXPECT_EQ (window().enabledInputs, juce::StringArray ({ "Pads" }));
    EXPECT_TRUE (prefs::Preferences::instance().midiInputsChosen);

    window().getPageButton (2).onClick();
    click (window().outputRowBounds (1));
    EXPECT_EQ (ports.output, "out-1");
    EXPECT_EQ (window().outputName, "Synth");
    EXPECT_EQ (warning(), "MIDI out: Synth");

    session.closeMidiSettings();
    bench.runPostedMessages();
    session.showMidiSettings (-1); // the page last looked at
    EXPECT_EQ (window().getPage(), 2);
    EXPECT_EQ (window().outputName, "Synth");
    EXPECT_EQ (window().enabledInputs, juce::StringArray ({ "Pads" }));
    session.showMidiSettings (7);
    EXPECT_EQ (window().getPage(), 2);
}

TEST_F (MidiPortWindow, APortIsNeverBothOurInputAndOurOutput)
{
    session.showMidiSettings (2);
    click (window().outputRowBounds (2)); // "Loop Port" as the output
    ASSERT_EQ (ports.output, "out-3");
    window().setPage (1);
    click (window().inputRowBounds (2)); // and as an input: refused
    EXPECT_EQ (warning(), "That port is our MIDI OUTPUT");
    EXPECT_TRUE (ports.open.isEmpty());

    window().setPage (2);
    click (window().outputRowBounds (0)); // "None" always succeeds
    EXPECT_EQ (ports.output, "");
    window().setPage (1);
    click (window().inputRowBounds (2));
    EXPECT_EQ (ports.open, juce::StringArray ({ "in-3" }));
    window().setPage (2);
    click (window().outputRowBounds (2));
    EXPECT_EQ (warning(), "That port is already a MIDI INPUT");
    EXPECT_EQ (ports.output, "");
}

TEST_F (MidiPortWindow, PortsThatFailOrVanishWhileOpenAreReportedAndKeepNothingStale)
{
    ports.busy.add ("in-1");
    session.showMidiSettings (1);
    click (window().inputRowBounds (0));
    EXPECT_EQ (warning(), "Could not open Keys");
    EXPECT_TRUE (window().failedInputs.contains ("Keys"));
    click (window().inputRowBounds (1));
    ASSERT_EQ (window().enabledInputs, juce::StringArray ({ "Pads" }));

    // The open port and the output are unplugged while the window is open.
    window().setPage (2);
    click (window().outputRowBounds (1));
    ports.ins = { { "Keys", "in-1" } };
    ports.outs = {};
    session.refreshMidiSettings();
    EXPECT_EQ (window().inputNames, juce::StringArray ({ "Keys" }));
    EXPECT_EQ (window().outputNames.size(), 0);
    EXPECT_EQ (window().enabledInputs, juce::StringArray ({ "in-2" })); // still open in the processor, by its id
    EXPECT_TRUE (window().outputRowBounds (1).isEmpty());
    test::ComponentBench (window()).render(); // draws without the vanished rows

    // A row clicked for a port that went between the refresh and the click does nothing wrong.
    session.toggleInput ("Pads", true);
    EXPECT_EQ (warning(), "Could not open Pads");
    session.toggleInput ("in-2", false); // closing the vanished one by what the list shows
    EXPECT_TRUE (ports.open.isEmpty());
    session.chooseOutput ("Synth");
    EXPECT_EQ (warning(), "Could not open Synth");
    EXPECT_TRUE (window().outputOpenFailed);
}

TEST_F (MidiPortWindow, ANewlyConnectedInputIsHighlightedAndScrolledIntoView)
{
    session.showMidiSettings (1);
    for (int i = 0; i < 6; ++i)
        ports.ins.push_back ({ "Extra " + juce::String (i), "x-" + juce::String (i) });
    ports.ins.push_back ({ "New Keys", "new" });
    session.refreshMidiSettings();
    const int index = window().inputNames.indexOf ("Extra 0");
    EXPECT_EQ (window().newInputIndex, index); // the first name the old list lacked
    EXPECT_FALSE (window().inputRowBounds (index).isEmpty());

    ports.ins.resize (2); // most of them unplugged again
    session.refreshMidiSettings();
    EXPECT_EQ (window().inputScroll, 0);
    EXPECT_EQ (window().newInputIndex, -1);
}
