// The trigger dialog's MOD MATRIX over a real processor: routes added, retargeted, learned,
// scrolled and shaped, and what a route does to what the cue sends.
#include "dialogs/triggers/MidiTriggerDialog.h"
#include "dialogs/triggers/ModCurveEditor.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorHarness.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::MidiTriggerDialog;
using test::ComponentBench;

namespace
{
// Runs the dialog against a live processor. Member order matters: the dialog keeps a raw pointer
// into h, so h is declared first and destroyed last. Most tests press rectangles the dialog
// publishes, edit through its menu-result methods, then read the processor's own route list.
struct ModMatrixFixture : ::testing::Test
{
    testsupport::ProcessorHarness h;
    juce::Component parent;
    MidiTriggerDialog dialog { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { dialog };
    int changes = 0;

    ModMatrixFixture()
    {
        parent.setSize (1000, 800);
        parent.addAndMakeVisible (dialog);
        dialog.processor = &h.processor;
        dialog.onChange = [this] { ++changes; };
        // Menu presses open nothing here. The tests call sourceMenuResult and targetMenuResult
        // directly, with the id a chosen item would return.
        dialog.showMenu = [] (const juce::PopupMenu&, std::function<void (int)>) {};
        processor::TriggerCue cue;
        // The cue answers to whatever key is played, so the tests can trigger it with note 60
        // without assigning a key. It sits only in dialog.cues; a test that plays it copies it
        // into the processor itself.
        cue.anyKey = cue.allOctaves = true;
        dialog.cues = { cue };
        dialog.fitHeight();
        bench.render();
    }

    // The processor's live list, not a copy. Adding or removing a route can invalidate references
    // into it, so hold one only while the list keeps its size.
    std::vector<processor::TriggerModRoute>& routes() { return h.processor.triggers().routes(); }

    // The rectangle comes by value, so a caller can pass a dialog member that changes during the
    // press. The render afterwards repaints before the next rectangle is read, which matters
    // because painting also updates state: an emptied route curve is filled in again there.
    void click (juce::Rectangle<float> r, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.click (r.getCentre().toInt(), mods);
        bench.render();
    }

    // Expects a closed panel, because the header press is a toggle: on an open panel it closes it.
    // Routes are added to those already there, and addRouteRect is read afresh for each press.
    void openWithRoutes (int n)
    {
        click (dialog.matrixHeaderRect);
        for (int i = 0; i < n; ++i)
            click (dialog.addRouteRect);
    }

    // Sends the controller on channel 1 and processes one block. A learn under test reaches the
    // dialog's route once the test has also called timerCallback.
    void moveController (int number, int value)
    {
        h.midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        h.runBlock();
    }
};
} // namespace

TEST_F (ModMatrixFixture, HeaderOpensThePanelAndNewRoutesShowTheDiagonal)
{
    const int closedHeight = dialog.getHeight();
    EXPECT_TRUE (dialog.addRouteRect.isEmpty());
    click (dialog.matrixHeaderRect);
    EXPECT_TRUE (h.processor.processorSettings().triggerModMatrixOpen.load());
    EXPECT_EQ (dialog.getHeight(), closedHeight + 18) << "an empty open panel is 54 high, a closed one 36";
    click (dialog.addRouteRect);
    ASSERT_EQ (routes().size(), 1u);
    EXPECT_EQ (routes()[0].source, 6);
    EXPECT_EQ (MidiTriggerDialog::sourceLabel (routes()[0]), "Velocity");
    // A route whose curve was saved empty is drawn (and stored) as the straight line.
    routes()[0].curve.clear();
    const auto image = bench.render();
    EXPECT_EQ (routes()[0].curve.size(), 2u);
    const auto thumb = dialog.routeHits[0].curve;
    // Counts only bright, saturated pixels, so dark or grey parts of the thumbnail don't pass for
    // the curve.
    const auto accentish = [] (juce::Colour c) { return c.getBrightness() > 0.45f && c.getSaturation() > 0.3f; };
    EXPECT_GT (ComponentBench::countPixels (image, juce::Rectangle<float> (thumb.getX() + 2, thumb.getBottom() - 8, 8, 6).toNearestInt(), accentish), 0)
        << "the line starts low at the left";
    EXPECT_GT (ComponentBench::countPixels (image, juce::Rectangle<float> (thumb.getRight() - 10, thumb.getY() + 1, 8, 6).toNearestInt(), accentish), 0)
        << "and ends high at the right";
    // The top left corner must stay empty. A thumbnail filled with the accent, or a flat line
    // along the top, could satisfy one or both of the counts above but not this one.
    EXPECT_EQ (ComponentBench::countPixels (image, juce::Rectangle<float> (thumb.getX() + 2, thumb.getY() + 1, 8, 6).toNearestInt(), accentish), 0);
}

TEST_F (ModMatrixFixture, TargetsSetTheirOutputRange)
{
    openWithRoutes (1);
    // Controller targets have menu ids of 100 plus the controller number, so 174 gives CC74.
    // Choosing a target also resets the output range, here to 0..127 and for pitch below to
    // -12..12.
    dialog.targetMenuResult (0, 174);
    EXPECT_EQ (MidiTriggerDialog::targetLabel (routes()[0]), "CC74");
    EXPECT_EQ (routes()[0].outMin, 0.0);
    EXPECT_EQ (routes()[0].outMax, 127.0);
    dialog.targetMenuResult (0, 2);
    EXPECT_EQ (MidiTriggerDialog::targetLabel (routes()[0]), "Pitch");
    EXPECT_EQ (routes()[0].outMin, -12.0);
    EXPECT_EQ (routes()[0].outMax, 12.0);
    dialog.targetMenuResult (5, 2); // no such route: nothing
    dialog.sourceMenuResult (0, 51);
    EXPECT_EQ (MidiTriggerDialog::sourceLabel (routes()[0]), juce::String::charToString ((juce::juce_wchar) 0x25c6) + " Velocity");
    // The mode switch: left half override, right half add.
    click (dialog.routeHits[0].mode.withWidth (20));
    EXPECT_TRUE (routes()[0].override);
    click (dialog.routeHits[0].mode.withTrimmedLeft (60));
    EXPECT_FALSE (routes()[0].override);
}

TEST_F (ModMatrixFixture, LearnTakesTheNextControllerAndCancelStopsIt)
{
    h.processor.processorSettings().playbackMode = 1;
    // The fixture gives the cue to the dialog alone. Without this copy and the publish after it,
    // the processor would have no cue for the key to fire.
    h.processor.triggers().cues() = dialog.cues;
    h.processor.publishTriggerState();
    openWithRoutes (2);
    h.processor.publishTriggerState();
    // Controllers count on the channel of the key that triggered.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.runBlock();
    // Result 1 is the learn item and works as a toggle: the first choice arms the learn for that
    // route, a second one on the same route cancels it.
    dialog.sourceMenuResult (1, 1);
    EXPECT_TRUE (h.processor.triggerPlayback().isRouteLearnArmed());
    moveController (20, 64);
    // Called by hand because no message loop runs here to fire the timer. A learned controller
    // shows up as source 5 with its number in the controller field.
    dialog.timerCallback();
    EXPECT_EQ (routes()[1].source, 5);
    EXPECT_EQ (routes()[1].controller, 20);
    EXPECT_EQ (MidiTriggerDialog::sourceLabel (routes()[1]), "CC 20");
    EXPECT_EQ (routes().size(), 2u);

    dialog.sourceMenuResult (0, 1);
    dialog.sourceMenuResult (0, 1); // Cancel Learn
    EXPECT_FALSE (h.processor.triggerPlayback().isRouteLearnArmed());
    moveController (21, 64);
    dialog.timerCallback();
    EXPECT_EQ (routes()[0].source, 6) << "after Cancel Learn a move changes nothing";
    EXPECT_EQ (routes().size(), 2u);
}

TEST_F (ModMatrixFixture, OnlyMoreThanFourRoutesScroll)
{
    openWithRoutes (3);
    bench.wheel (dialog.routeHits[0].source.getCentre().toInt(), 0.0f, -1.0f);
    EXPECT_EQ (dialog.routeScroll, 0.0f);
    // With no routes to add this is just a header press, which closes the open panel. The three
    // routes stay, so the two added below make five.
    openWithRoutes (0);
    click (dialog.matrixHeaderRect); // reopen after the header press above closed it
    click (dialog.addRouteRect);
    click (dialog.addRouteRect);
    ASSERT_EQ (routes().size(), 5u);
    bench.wheel (dialog.routeHits[0].source.getCentre().toInt(), 0.0f, -1.0f);
    // Five rows of 34 are 170 high in a view of 130, so the furthest offset is 40.
    EXPECT_EQ (dialog.routeScroll, 5 * 34.0f - 130.0f) << "clamped to the end of the list";
    bench.wheel (dialog.routeHits[0].source.getCentre().toInt(), 0.0f, 5.0f);
    EXPECT_EQ (dialog.routeScroll, 0.0f);
}

TEST_F (ModMatrixFixture, CancelInTheCurveEditorRestoresTheRoute)
{
    openWithRoutes (1);
    // This reference stays valid because the test adds and removes no routes after taking it.
    auto& route = routes()[0];
    dialog.targetMenuResult (0, 2);
    const auto before = route.curve;
    click (dialog.routeHits[0].curve);
    ASSERT_NE (dialog.curveEditor, nullptr);
    auto& editor = *dialog.curveEditor;
    EXPECT_EQ (editor.getParentComponent(), &parent);
    EXPECT_EQ (editor.outputName, "Pitch (st)");
    EXPECT_EQ (editor.inputName, "Velocity");
    // The editor is a child of the dialog's parent, not of the dialog, so it needs a bench of its
    // own, with positions in the editor's coordinates.
    ComponentBench panel (editor);
    panel.render();
    panel.click (editor.presetRects[3].getCentre().toInt()); // Steps
    EXPECT_EQ (route.curve.size(), 49u) << "every edit reaches the route at once";
    // The synchronous notification runs the label's handler before setText returns, so the route
    // can be checked on the next line.
    editor.maxLabel.setText ("24", juce::sendNotificationSync);
    EXPECT_EQ (route.outMax, 24.0);
    // A second preset on top of the first shows that Cancel goes back to the curve from when the
    // editor opened, not just one edit back.
    panel.click (editor.presetRects[1].getCentre().toInt()); // Invert
    panel.click (editor.cancelRect.getCentre().toInt());
    EXPECT_EQ (dialog.curveEditor, nullptr);
    ASSERT_EQ (route.curve.size(), before.size());
    EXPECT_EQ (route.curve[1].value, before[1].value);
    EXPECT_EQ (route.outMin, -12.0);
    EXPECT_EQ (route.outMax, 12.0);
    test::runPostedMessages(); // the editor is deleted after its button's call returned
}

TEST_F (ModMatrixFixture, RemovingARouteKeepsEditsAndLearnsOnTheirOwnRoutes)
{
    h.processor.processorSettings().playbackMode = 1;
    h.processor.triggers().cues() = dialog.cues;
    h.processor.publishTriggerState();
    openWithRoutes (3);
    dialog.targetMenuResult (2, 2); // route 2 -> pitch, -12..12
    // A copy, since the removal below shifts the routes: what was index 2 becomes index 1.
    const auto third = routes()[2];

    // The editor on the third route, then the first route removed: edits and Cancel still go to
    // the route the editor opened on, which is now the second.
    click (dialog.routeHits[2].curve);
    ASSERT_NE (dialog.curveEditor, nullptr);
    auto& editor = *dialog.curveEditor;
    click (dialog.routeHits[0].remove);
    ASSERT_EQ (routes().size(), 2u);
    ASSERT_NE (dialog.curveEditor, nullptr) << "the editor's own route is still there";
    ComponentBench panel (editor);
    panel.render();
    // Inverting turns the first point from 0 to 1. Route 1 must show 1 and route 0 still 0; an
    // editor that held on to its old index would miss both.
    panel.click (editor.presetRects[1].getCentre().toInt()); // Invert
    EXPECT_EQ (routes()[1].curve[0].value, 1.0) << "the edit reached the route the editor was opened on";
    EXPECT_EQ (routes()[0].curve[0].value, 0.0) << "not the route that moved into its old place";
    panel.click (editor.cancelRect.getCentre().toInt());
    EXPECT_EQ (routes()[1].curve[0].value, third.curve[0].value);
    EXPECT_EQ (routes()[1].outMax, 12.0);
    // Lets the cancelled editor be deleted before the next one is opened.
    test::runPostedMessages();

    // Removing the route being edited ends the editor; removing the route being learned ends the learn.
    click (dialog.routeHits[1].curve);
    ASSERT_NE (dialog.curveEditor, nullptr);
    click (dialog.routeHits[1].remove);
    EXPECT_EQ (dialog.curveEditor, nullptr);
    test::runPostedMessages();
    click (dialog.addRouteRect);
    ASSERT_EQ (routes().size(), 2u);
    // The key goes down before the learn is armed, since controllers count on the channel of the
    // key that triggered. No note-off follows, so it is still held for the second learn below.
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.runBlock();
    dialog.sourceMenuResult (0, 1);
    ASSERT_TRUE (h.processor.triggerPlayback().isRouteLearnArmed());
    click (dialog.routeHits[0].remove);
    EXPECT_FALSE (h.processor.triggerPlayback().isRouteLearnArmed());
    EXPECT_EQ (dialog.routeLearnTarget, -1);
    moveController (20, 64);
    dialog.timerCallback();
    ASSERT_EQ (routes().size(), 1u) << "no route was learned or added";
    EXPECT_EQ (routes()[0].source, 6) << "the route that moved up was not given the learn";

    // A learn aimed behind a removed route follows its route.
    click (dialog.addRouteRect);
    dialog.sourceMenuResult (1, 1);
    click (dialog.routeHits[0].remove);
    EXPECT_EQ (dialog.routeLearnTarget, 0);
    // A different number from the 20 sent earlier, so a leftover from the cancelled learn could
    // not pass for this one.
    moveController (21, 64);
    dialog.timerCallback();
    ASSERT_EQ (routes().size(), 1u);
    EXPECT_EQ (routes()[0].controller, 21);
}

TEST_F (ModMatrixFixture, ARouteChangesWhatTheCueSends)
{
    auto& p = h.processor;
    p.processorSettings().playbackMode = 1;
    p.getMainSequence().addNote (testsupport::ProcessorHarness::note (72, 0.0, 4.0));
    p.triggers().cues() = dialog.cues;
    openWithRoutes (1);
    dialog.targetMenuResult (0, 107); // trigger velocity -> CC7
    // Published after the route has its target, so the processor plays with the finished route.
    p.publishTriggerState();
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto events = h.runBlocks (2);
    // Stays -1 if no CC7 is sent, which sets a silent route apart from a wrong value. The loop
    // keeps the last CC7 of the two blocks.
    int volume = -1;
    for (const auto& e : events)
        if (e.message.isControllerOfType (7))
            volume = e.message.getControllerValue();
    EXPECT_EQ (volume, 100) << "the straight curve maps velocity 100 onto CC7 100";
}

TEST_F (ModMatrixFixture, EveryAreaHasItsTipInOrder)
{
    openWithRoutes (1);
    const auto& cue = dialog.cueHits[0];
    const auto& route = dialog.routeHits[0];
    // Each entry pairs an area with the start of its tip, so the rest of the wording can change
    // without breaking the test. The route areas exist only because the panel was opened with one
    // route.
    const std::pair<juce::Rectangle<float>, const char*> areas[] = {
        { cue.key, "Which MIDI note fires this trigger." },
        { cue.start, "Where this cue starts playing." },
        { cue.end, "Where this cue stops." },
        { cue.loopBack, "Where a held loop jumps back to" },
        { cue.sync, "Keep this phrase locked to the song's bars." },
        { cue.enable, "Mute or unmute this trigger." },
        { cue.learn, "Listen for the next note you play and assign it." },
        { cue.remove, "Delete this trigger." },
        { dialog.loopHeldRect, "Hold the key and the cue repeats until you release it." },
        { dialog.monoPolyRect, "MONO: one cue at a time" },
        { dialog.addCueRect, "Add a trigger." },
        { route.source, "What drives this route." },
        { route.target, "What the source moves" },
        { route.curve, "The transfer curve from input to output." },
        { route.mode, "Ovr REPLACES what the notes drew" },
        { route.remove, "Remove this route." },
        { dialog.addRouteRect, "Add a modulation route." },
        { dialog.matrixHeaderRect.withWidth (40), "Live modulation while triggering." },
    };
    for (const auto& [area, start] : areas)
    {
        // An empty area has no meaningful centre, so the test stops here instead of reading the
        // tip of some unrelated point.
        ASSERT_FALSE (area.isEmpty()) << start;
        EXPECT_TRUE (dialog.tooltipAt (area.getCentre()).startsWith (start)) << start << " | got: " << dialog.tooltipAt (area.getCentre());
    }
    // An ANY KEY cue draws no OCT box, but it still takes its tip; the footer has none.
    EXPECT_TRUE (dialog.tooltipAt (cue.oct.getCentre()).startsWith ("Fire from this note in EVERY octave."));
    EXPECT_TRUE (dialog.tooltipAt ({ 20.0f, (float) dialog.getHeight() - 8.0f }).isEmpty());
    EXPECT_TRUE (dialog.tooltipAt (dialog.tieRect.getCentre()).isEmpty()) << "Tie At Loop has no tip of its own";
}
