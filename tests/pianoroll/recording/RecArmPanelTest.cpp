// The REC ARMED pill and its panel through the roll bench with a real processor: the pill opens
// and closes the panel, rows flip the record flags the recorder reads, chips add an armed lane,
// and a press in the panel never reaches the grid.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/recording/RecArmPanel.h"
#include "pianoroll/recording/RecordingState.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/recording/MidiRecorder.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace rap = glimmerkey::pianoroll::recarmpanel;

namespace recarmpaneltest
{
// The fixture gives each test its own roll and processor, so flags, lanes and the panel's open
// state never carry over from one test to the next. The helpers ask the live context for the
// layout on each call, so a call made after a click sees what the click changed.
class RecArm : public ::testing::Test
{
protected:
    RecArm() : bench (RollBench::Options { 1200, 700, 1.0f, true })
    {
        // The pill has an empty box while recording is disarmed, and click() refuses an empty box,
        // so arming comes first.
        bench.processor()->processorSettings().recordingArmed = true;
        bench.paintReport();
    }

    // Boxes are computed anew from the current state. A Layout kept in a local holds the boxes of
    // that moment and does not follow later clicks.
    rap::Layout layout() { return rap::layOut (rap::inputsOf (bench.roll().context())); }
    juce::Rectangle<float> pill() { return rap::inputsOf (bench.roll().context()).pill; }
    // Presses the rounded centre of the box and releases. A failed ASSERT leaves this helper but
    // not the test that called it, so the test's later lines still run.
    void click (juce::Rectangle<float> box, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        ASSERT_FALSE (box.isEmpty());
        bench.pressAt ({ juce::roundToInt (box.getCentreX()), juce::roundToInt (box.getCentreY()) }, mods);
        bench.release();
    }
    // Finds the first row with exactly this label, or returns null. The pointer leads into the
    // member "rows", which the next call overwrites, so use it at once and do not hold it across
    // another row().
    const rap::Row* row (const juce::String& label)
    {
        // layout() returns a temporary, so its rows are copied into the fixture to outlive this
        // function.
        rows = layout().rows;
        for (const auto& r : rows)
            if (r.label == label)
                return &r;
        return nullptr;
    }
    juce::StringArray labels()
    {
        juce::StringArray out;
        for (const auto& r : layout().rows)
            out.add (r.label);
        return out;
    }
    juce::StringArray chipLabels()
    {
        juce::StringArray out;
        for (const auto& c : layout().chips)
            out.add (c.label);
        return out;
    }
    glimmerkey::processor::MidiRecorder& recorder() { return bench.processor()->midiRecorder(); }
    // The arm flags by lane id. Reading with operator[] inserts a false entry for a new id, so a
    // test that asks whether a lane was ever touched uses count() instead.
    std::map<int, bool>& armed() { return bench.roll().registries().folderStates.get<pr::LanesState>().ccLaneRecArm; }
    // The lane goes straight into the sequence, behind the roll's back, so the roll's model has to
    // be synced before a layout can list it. The id returned is the key into armed().
    int addLane (int controller, const juce::String& name = {})
    {
        const int id = bench.sequence().addCCLane (controller, name);
        bench.roll().context().model.syncLanes();
        return id;
    }

    RollBench bench;
    std::vector<rap::Row> rows;
};

TEST_F (RecArm, ThePillOpensAndClosesThePanelAndItsCloseCross)
{
    EXPECT_FALSE (layout().shown);
    click (pill());
    EXPECT_TRUE (bench.state().panels.recArmPanelOpen);
    const auto l = layout();
    ASSERT_TRUE (l.shown);
    EXPECT_FLOAT_EQ (l.panel.getY(), pill().getBottom() + 6.0f);
    EXPECT_FLOAT_EQ (l.panel.getRight(), pill().getRight()); // right-aligned with the pill
    EXPECT_TRUE (bench.paintReport().contains ("drawRecArmPanel"));
    click (l.closeButton);
    EXPECT_FALSE (bench.state().panels.recArmPanelOpen);
    // The two presses are a pair: the first opens the panel, so the flag is false afterwards just
    // when the second one closed it.
    click (pill());
    click (pill()); // a press on the pill while open closes it
    EXPECT_FALSE (bench.state().panels.recArmPanelOpen);
    // A right press opens the recording settings instead.
    click (pill(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (isModalOpen (bench.state(), "recording"));
    EXPECT_FALSE (bench.state().panels.recArmPanelOpen);
}

TEST_F (RecArm, RowsFlipTheFlagsTheRecorderReads)
{
    click (pill());
    // The order is part of the check. The list holds the heading and the placeholder too, as the
    // layout treats them as rows.
    EXPECT_EQ (labels(), juce::StringArray ({ "Notes", "Pitch bend", "Pressure", "Slide (CC74)", "Pan (CC10)", "CC LANES", "No CC lanes yet" }));
    EXPECT_EQ (row ("Notes")->sub, "MPE");
    // One click flips one flag. Pan ends up true and pressure and pitch end up false, so pan
    // starts off and the other two start on; slide, which is not clicked, is still on.
    click (row ("Pan (CC10)")->hit);
    EXPECT_TRUE (recorder().recordedCurves().pan);
    click (row ("Pressure")->hit);
    EXPECT_FALSE (recorder().recordedCurves().pressure);
    click (row ("Pitch bend")->hit);
    EXPECT_FALSE (recorder().recordedCurves().pitch);
    EXPECT_TRUE (recorder().recordedCurves().slide);

    // Notes off: the overdub label, and the four MPE rows go at once.
    click (row ("Notes")->hit);
    EXPECT_FALSE (recorder().recordsNotes());
    EXPECT_EQ (row ("Notes")->sub, "overdub - no notes");
    EXPECT_EQ (labels(), juce::StringArray ({ "Notes", "CC LANES", "No CC lanes yet" }));

    // The heading and the empty-lanes row take the press and change nothing.
    const auto before = bench.roll().registries().folderStates.get<pr::RecordingState>().flags.notes;
    // The press goes to the row's whole box and not to its hit area, as click() fails on an empty
    // box.
    click (row ("CC LANES")->box);
    click (row ("No CC lanes yet")->box);
    EXPECT_EQ (bench.roll().registries().folderStates.get<pr::RecordingState>().flags.notes, before);
    EXPECT_TRUE (bench.state().panels.recArmPanelOpen);
    // Flipping record flags is not an edit of the sequence, so none of the clicks above left an
    // undo step.
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (RecArm, APitchWheelOutputShowsOnlyTheNotesRow)
{
    // The same short list as with notes off, but here the notes are still on: the output mode
    // alone hides the four MPE rows.
    bench.processor()->processorSettings().midiOutputMode = 1;
    click (pill());
    EXPECT_EQ (row ("Notes")->sub, "Pitch wheel");
    EXPECT_EQ (labels(), juce::StringArray ({ "Notes", "CC LANES", "No CC lanes yet" }));
}

TEST_F (RecArm, LaneRowsArmAndParameterLanesCannotBe)
{
    const int cc = addLane (7, "Volume");
    // With an empty name the label comes from the controller: -1000 reads "Parameter" and 20 reads
    // "CC 20", while the first lane keeps its own name.
    const int param = addLane (-1000, "");
    const int unnamed = addLane (20, "");
    click (pill());
    EXPECT_EQ (labels(), juce::StringArray ({ "Notes", "Pitch bend", "Pressure", "Slide (CC74)", "Pan (CC10)", "CC LANES", "Volume",
                                              "Parameter", "CC 20" }));
    ASSERT_NE (row ("Parameter"), nullptr);
    EXPECT_EQ (row ("Parameter")->sub, "not recordable - map it to a CC");
    EXPECT_TRUE (row ("Parameter")->hit.isEmpty());
    // The hit area is empty, so the press is aimed at the row's box; it must not even create an
    // entry for the lane.
    click (row ("Parameter")->box);
    EXPECT_EQ (armed().count (param), 0u);

    click (row ("Volume")->hit);
    EXPECT_TRUE (armed()[cc]);
    EXPECT_TRUE (row ("Volume")->on);
    click (row ("Volume")->hit);
    EXPECT_FALSE (armed()[cc]);
    // The lane was listed in each layout but never pressed, so listing a lane creates no arm
    // entry.
    EXPECT_EQ (armed().count (unnamed), 0u);
}

TEST_F (RecArm, AChipAddsAnArmedLaneAndShowsIt)
{
    click (pill());
    EXPECT_EQ (chipLabels(), juce::StringArray ({ "Mod Wheel", "Pitch Bend", "Aftertouch", "Expression", "Breath", "Sustain" }));
    const auto before = layout().panel.getHeight();
    ASSERT_FALSE (bench.state().panels.expression.open);
    // The loop walks the layout taken before the click. Binding to a member of the returned Layout
    // keeps it alive until the loop ends, so adding a lane cannot change the chips being walked.
    for (const auto& chip : layout().chips)
        if (chip.controller == -1)
            click (chip.box);
    // Adding, arming and showing the lane together cost one undo step.
    EXPECT_EQ (bench.undoDepth(), 1);
    const auto lanes = bench.sequence().copyCCLanes();
    ASSERT_EQ (lanes.size(), 1u);
    EXPECT_EQ (lanes[0].controller, -1);
    EXPECT_EQ (lanes[0].name, "Pitch Bend");
    EXPECT_TRUE (armed()[lanes[0].laneId]);
    EXPECT_TRUE (bench.state().panels.expression.open);
    EXPECT_EQ (bench.state().panels.expression.laneKind, 4);
    EXPECT_EQ (bench.state().panels.expression.laneId, lanes[0].laneId);
    // A chip goes once its controller has a lane, and the label now belongs to a lane row.
    EXPECT_FALSE (chipLabels().contains ("Pitch Bend"));
    EXPECT_TRUE (row ("Pitch Bend")->on);
    // The lane row takes the place of "No CC lanes yet"; five chips still fill three rows.
    EXPECT_FLOAT_EQ (layout().panel.getHeight(), before);

    // The Mod Wheel chip names its lane after the controller table, not the chip.
    for (const auto& chip : layout().chips)
        if (chip.controller == 1)
            click (chip.box);
    EXPECT_EQ (bench.sequence().copyCCLanes().back().name, glimmerkey::model::NoteSequence::midiControllerName (1));
}

TEST_F (RecArm, WithEveryQuickLaneThereAreNoChipsAndThePanelShrinks)
{
    for (int c : { 1, 11, 2, 64 })
        addLane (c);
    // With this one, five of the six quick lanes exist, which leaves the Aftertouch chip,
    // controller -2.
    addLane (-1);
    click (pill());
    EXPECT_EQ (chipLabels(), juce::StringArray ({ "Aftertouch" }));
    // The base height, with five lane rows and one chip. The sixth lane changes it by 20 - 35, so
    // the panel ends 15 px shorter.
    const auto oneChip = layout().panel.getHeight();
    addLane (-2);
    EXPECT_TRUE (chipLabels().isEmpty());
    // One lane row more (20), the chip block (15 + 20) less.
    EXPECT_FLOAT_EQ (layout().panel.getHeight(), oneChip + 20.0f - 35.0f);
    // An odd count of chips leaves the right half of the last chip row empty.
    bench.sequence().removeCCLane (bench.sequence().copyCCLanes().back().laneId);
    bench.roll().context().model.syncLanes();
    ASSERT_EQ (layout().chips.size(), 1u);
    // The single chip sits in the left column, 12 px inside the panel's edge.
    EXPECT_FLOAT_EQ (layout().chips[0].box.getX(), layout().panel.getX() + 12.0f);
}

TEST_F (RecArm, APressInThePanelNeverReachesTheGrid)
{
    click (pill());
    const auto l = layout();
    // The footer lies over the grid: a press there makes no note.
    bench.pressAt ({ juce::roundToInt (l.panel.getX() + 100.0f), juce::roundToInt (l.footerTop + 5.0f) });
    bench.release();
    EXPECT_TRUE (bench.sequence().copyNotes().empty());
    // A press on the panel's plain parts does not count as a press outside, so it stays open.
    EXPECT_TRUE (bench.state().panels.recArmPanelOpen);
}

TEST_F (RecArm, ANarrowRollPutsThePanelRightOfTheKeys)
{
    // The fixture's roll is too wide for this case, so the test builds its own. At 330 px a panel
    // aligned with the pill's right edge would not stay clear of the keys, so its left edge is
    // held 4 px inside the note grid.
    RollBench narrow (RollBench::Options { 330, 500, 1.0f, true });
    narrow.processor()->processorSettings().recordingArmed = true;
    narrow.state().panels.recArmPanelOpen = true;
    const auto in = rap::inputsOf (narrow.roll().context());
    const auto l = rap::layOut (in);
    ASSERT_TRUE (l.shown);
    EXPECT_FLOAT_EQ (l.panel.getX(), (float) narrow.geometry().noteGridArea().getX() + 4.0f);
}

TEST_F (RecArm, NoPillWhileDisarmedAndThePanelComesBackWhenArmedAgain)
{
    click (pill());
    // Disarming hides the panel but keeps its open state, which is why arming again shows it below
    // without another press on the pill.
    bench.processor()->processorSettings().recordingArmed = false;
    EXPECT_TRUE (pill().isEmpty());
    EXPECT_FALSE (layout().shown);
    EXPECT_FALSE (bench.paintReport().contains ("drawRecArmPanel"));
    bench.processor()->processorSettings().recordingArmed = true;
    EXPECT_TRUE (layout().shown);
}
} // namespace recarmpaneltest
