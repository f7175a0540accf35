/*
 * Drives the header's menus and the metronome popup without a mouse on a real menu: a test builds
 * the menu object to read its rows, then hands an item id to the matching handle...Result call and
 * looks at the editor, roll or processor state that the id should have changed. The ids are
 * therefore the contract between the menu builders and the handlers, and the tests pin them as
 * literal numbers. New Workspace takes two steps, the item that opens a confirmation and
 * resetWorkspace, which carries the answer. The popup tests work on a bare popup first and then on
 * the one the editor opens, to show that it writes to the processor.
 */
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "editor/header/MetronomeVolumePopup.h"
#include "files/picture/HostilePictures.h"
#include "hosting/SynthHost.h"
#include "engines/GrooveEngine.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/EquationSession.h"
#include "prefs/Preferences.h"
#include "processor/Metronome.h"
#include "processor/ProcessorSettings.h"
#include "processor/StandaloneAudioDevice.h"
#include "processor/TransportState.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/state/ViewStateMirror.h"
#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/ReviewPicture.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/RoutingDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using test::EditorBench;

namespace
{
// Holds copies of an item's fields, so a list of these stays valid after the menu it was read from
// has gone.
struct SeenMenuItem
{
    int id;
    juce::String text;
    bool enabled;
};

// Reads the top level only, since the iterator does not descend into submenus by default.
// Separators and section headers are dropped, so sizes and orders compared by the tests count just
// the rows that carry an item.
std::vector<SeenMenuItem> seenItemsOf (const juce::PopupMenu& menu)
{
    std::vector<SeenMenuItem> items;
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
        if (! it.getItem().isSeparator && ! it.getItem().isSectionHeader)
            items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });
    return items;
}

// The pointer returned points into the vector passed in and is null when no item has the id. With
// a temporary list it may be used only within the same full expression, as in findSeenItem
// (seenItemsOf (menu), 11)->enabled.
const SeenMenuItem* findSeenItem (const std::vector<SeenMenuItem>& items, int id)
{
    for (auto& i : items)
        if (i.id == id)
            return &i;
    return nullptr;
}

// The tick is expected as part of the item's text, a UTF-8 check mark and a space in front of the
// name, not as JUCE's own ticked flag.
juce::String tickedText (const char* text)
{
    return juce::String::fromUTF8 ("\xe2\x9c\x93 ") + text;
}
} // namespace

// All cases share one bench, so what one item opens is still there for the next unless its check
// closes it. Counts such as one visualizer or one opened link hold because each of those items is
// chosen once.
TEST (HeaderMenus, EveryFileMenuItemReachesItsTarget)
{
    EditorBench bench;
    auto& menus = bench.parts().menus;
    auto& roll = bench.views().roll;
    struct Case
    {
        int id;
        const char* text;
        std::function<bool()> reached;
    };
    // The title is captured by value because the returned lambda outlives this call. Only the
    // latest chooser request is compared, which is enough as the titles in the table all differ,
    // so an earlier request cannot satisfy a later case.
    const auto chooser = [&bench] (const char* title) {
        return [&bench, title] { return bench.choosers().lastRequest.title == title; };
    };
    const Case cases[] = {
        { 20, "Open Sketch (.gk)...", chooser ("Open Sketch") },
        { 31, "Save Sketch As...", chooser ("Save Sketch") },
        { 26, "Open Template...", chooser ("Open Template") },
        { 27, "Save as Template...", chooser ("Save Template") },
        { 1, "Import MIDI / MPE...", chooser ("Import MIDI / MPE File") },
        { 13, "Merge MIDI / MPE...", chooser ("Merge MIDI / MPE File") },
        { 7, "Scan Audio (Spectrogram)...", [&] { return bench.parts().files.scanAudio.entryContent() != nullptr; } },
        { 10, "Import Image...", chooser ("Import Image for Overlay") },
        { 23, "Export...", [&] {
             // The state is read before the modal is closed, and it is closed here so that the
             // export modal is not left open over the cases that follow.
             const bool open = isModalOpen (roll.state, "export");
             setModalOpen (roll.state, "export", false);
             return open;
         } },
        { 17, "Visualizer  (O)", [&] { return roll.visualizers().count() == 1; } },
        { 45, "Equation to MIDI...  (Y)", [&] { return pianoroll::equationSession::isEquationDialogOpen (roll.context()); } },
        { 14, "Help...", [&] { return roll.state.panels.quickStartShown && ! roll.state.panels.helpShown; } },
        { 28, "What's New", [&] { return bench.parts().startup.whatsNewDialog() != nullptr; } },
        { 29, "Report a Problem...", [&] { return bench.openedLinks().size() == 1 && bench.openedLinks()[0].startsWith ("https://"); } },
        { 46, "Copy Window Report", [&] { return roll.currentToast().startsWith ("Window report copied - paste it to us"); } },
        { 16, "New Workspace", [&] { return menus.confirmation() != nullptr; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The menu is built again for each case because its texts and enabled flags depend on the
        // state of that moment, which the earlier cases have changed.
        const auto items = seenItemsOf (menus.fileMenu());
        const auto* item = findSeenItem (items, c.id);
        // An ASSERT and not an EXPECT, since the next lines dereference the pointer. It ends the
        // whole test, so the cases after a missing item do not run.
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->text, c.text);
        EXPECT_TRUE (item->enabled);
        menus.handleFileMenuResult (c.id);
        EXPECT_TRUE (c.reached());
    }
    // After one visualizer the item counts them.
    EXPECT_EQ (findSeenItem (seenItemsOf (menus.fileMenu()), 17)->text, "New Visualizer  (O)  -  1 open");
}

// In a fresh editor there is nothing to undo and no overlay image to remove, yet such items stay
// listed and are only greyed out.
TEST (HeaderMenus, FileItemsWithNothingToActOnAreDisabled)
{
    EditorBench bench;
    const auto items = seenItemsOf (bench.parts().menus.fileMenu());
    for (int id : { 4, 5, 8, 11, 40, 42 })
    {
        SCOPED_TRACE (id);
        ASSERT_NE (findSeenItem (items, id), nullptr);
        EXPECT_FALSE (findSeenItem (items, id)->enabled);
    }
    // Separators and headers are not in this count, disabled items are. Adding or removing a file
    // menu item means changing this number.
    EXPECT_EQ (items.size(), 24u);
}

// The groove is kept twice, in the roll's state and in the note sequence. Undo has to restore
// both: the step holds no notes and swing 0.3, the state then moves to one note and swing 0.6, and
// one undo must give zero notes and 0.3 in each place.
TEST (HeaderMenus, UndoFromTheFileMenuBringsTheGrooveBackWithTheNotes)
{
    EditorBench bench;
    auto& roll = bench.views().roll;
    auto& main = bench.processor().getMainSequence();
    const auto groove = [] (float swing) {
        engines::GrooveSettings g;
        g.enabled = true;
        g.swing = swing;
        return g;
    };
    pianoroll::grooveLink::setGroove (roll.context(), groove (0.3f));
    // The place of this call matters: after the first groove, so the step contains it, and before
    // the note and the second groove, so that undo has both to take back.
    main.pushUndoState(); // a step taken under the first groove
    main.createNote (60, 0.0, 1.0);
    pianoroll::grooveLink::setGroove (roll.context(), groove (0.6f));

    bench.parts().menus.handleFileMenuResult (4);
    EXPECT_EQ (main.noteCount(), 0);
    EXPECT_FLOAT_EQ (roll.state.groove.current.swing, 0.3f);
    EXPECT_FLOAT_EQ (main.groove().swing, 0.3f); // the grid and the playback agree
}

// Calls resetWorkspace directly in place of a press on the dialog's buttons: false is the cancel,
// true the confirmation. Either way the item must first have been chosen, which is what creates
// the dialog.
TEST (HeaderMenus, NewWorkspaceCancelledChangesNothingConfirmedClearsTheSketch)
{
    EditorBench bench;
    auto& menus = bench.parts().menus;
    auto& main = bench.processor().getMainSequence();
    main.addNote ({});
    menus.handleFileMenuResult (16);
    ASSERT_NE (menus.confirmation(), nullptr);
    EXPECT_TRUE (menus.confirmation()->isVisible());
    menus.resetWorkspace (false);
    EXPECT_EQ (menus.confirmation(), nullptr);
    EXPECT_EQ (main.noteCount(), 1);

    // The note from the cancelled round is still there, so with this lane the confirmed reset has
    // both kinds of content to clear.
    main.addCCLane (1, "Mod");
    menus.handleFileMenuResult (16);
    menus.resetWorkspace (true);
    // Work that was posted to the message queue runs here, so the checks below see the settled
    // state and not one halfway through the reset.
    bench.runPostedMessages();
    EXPECT_EQ (main.noteCount(), 0);
    EXPECT_TRUE (main.copyCCLanes().empty());
    EXPECT_TRUE (bench.views().roll.loopMarkerGhosted);
    EXPECT_EQ (bench.processor().instrumentMode(), 1); // the built-in synth takes over
    EXPECT_FALSE (bench.processor().synthHost().isLoaded());
}

TEST (HeaderMenus, NewWorkspaceFromTheSynthViewPutsTheBuiltInSynthsPanelInItsPlace)
{
    EditorBench bench;
    auto& v = bench.views();
    bench.parts().panels.showSynthView();
    // These two are preconditions. If the roll were in front already, the later checks would not
    // show that the reset swaps one instrument panel for another.
    ASSERT_TRUE (v.synthView.isVisible());
    ASSERT_FALSE (v.roll.isVisible());

    bench.parts().menus.handleFileMenuResult (16);
    bench.parts().menus.resetWorkspace (true);
    bench.runPostedMessages();
    EXPECT_EQ (bench.processor().instrumentMode(), 1);
    EXPECT_FALSE (v.synthView.isVisible());
    EXPECT_FALSE (v.paramStrip.isVisible());
    EXPECT_TRUE (v.instrumentShell.isVisible());
    // Tab 0 of the shell goes with instrument mode 1, as tab 2 goes with mode 3 in the synth tab
    // test.
    EXPECT_EQ (v.instrumentShell.currentTab, 0);
    // A component can be visible and still have no size, for instance when no layout followed the
    // switch, so the bounds are checked as well.
    EXPECT_FALSE (v.instrumentShell.getBounds().isEmpty());
    EXPECT_EQ (v.paramStrip.synthName(), "Glimmerkey Synth");
    test::writeReviewPicture (bench.render(), "new-workspace-from-synth-view.png");
}

// Every value is first moved away from what a new sketch should have, for example 512 beats where
// 64 is expected, so that a reset that leaves one of them alone is noticed. The loop lives both in
// the roll's fields and in the processor's stores, and both sides are set and checked.
TEST (HeaderMenus, NewWorkspaceStartsANewSketchWithTheLoopAndCycleOff)
{
    EditorBench bench;
    auto& p = bench.processor();
    auto& roll = bench.views().roll;
    auto& store = p.stateStore();
    // Taken as a copy before the reset, because the identity in the store is replaced by it.
    const auto oldId = store.revision.identity().sketchId;
    store.sketchFilePath = "/tmp/old.gk";
    roll.state.view.contentBeats = 512;
    roll.loopEndBeat = 32.0;
    roll.loopMarkerGhosted = false;
    roll.loopStartBeat = roll.loopWrapStart = 8.0;
    roll.loopCount = 3.0;
    // What the processor keeps of that loop, as a save made now would write it.
    p.viewState().set (processor::state::viewkeys::loopMarkerGhosted, false);
    p.processorSettings().loopCount.store (3.0);
    p.transportState().setCycleRegion (true, 4.0, 8.0);
    p.getMainSequence().addNote ({});

    bench.parts().menus.resetWorkspace (true);
    bench.runPostedMessages();
    EXPECT_TRUE (store.sketchFilePath.isEmpty());
    EXPECT_NE (store.revision.identity().sketchId, oldId);
    EXPECT_TRUE (store.revision.identity().revisionId.isEmpty());
    // Compared with the sequence's present version and not with a fixed number, since clearing the
    // notes may itself move the version on.
    EXPECT_EQ (store.revision.savedNotesVersion(), p.getMainSequence().version()); // counts as saved
    EXPECT_EQ (roll.state.view.contentBeats, 64);
    const auto range = p.transportState().writtenRange();
    EXPECT_FALSE (range.cycleOn);
    EXPECT_DOUBLE_EQ (range.start, 0.0);
    EXPECT_DOUBLE_EQ (range.end, 999999.0);
    EXPECT_DOUBLE_EQ (store.document.loopEndBeat, -1.0);
    EXPECT_TRUE (p.viewState().get (processor::state::viewkeys::loopMarkerGhosted));
    EXPECT_DOUBLE_EQ (p.processorSettings().loopCount.load(), 0.0); // loops for ever again
    EXPECT_DOUBLE_EQ (roll.loopStartBeat, 0.0);
    EXPECT_DOUBLE_EQ (roll.loopCount, 0.0);
}

TEST (HeaderMenus, NewWorkspaceShowsAsManyBeatsAcrossAsTheWorkspaceBefore)
{
    // The timeline had grown (a scroll past its end, a long play) and the zoom with it; the new
    // workspace's timeline starts again at 64 beats.
    struct Case
    {
        int timeline;
        float zoom, wantZoom;
    };
    // The wanted zoom keeps timeline / zoom, the beats across, the same on 64 beats: 64 * zoom /
    // timeline, held between 1 and 8. For 256 beats at 8 that is 64 * 8 / 256 = 2; for 512 at 2 it
    // is 0.25, raised to 1; for 64 at 20 it is 20, lowered to 8.
    const Case cases[] = {
        { 64, 4.0f, 4.0f },   // nothing had grown
        { 256, 8.0f, 2.0f },  // 32 beats across
        { 160, 5.0f, 2.0f },  // 32 beats across, twice over
        { 512, 2.0f, 1.0f },  // 256 across: the whole new timeline is as far out as it goes
        { 64, 20.0f, 8.0f },  // closer in than a new workspace opens: held at 8
    };
    EditorBench bench;
    auto& menus = bench.parts().menus;
    auto& view = bench.views().roll.state.view;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.timeline) + " beats at zoom " + juce::String (c.zoom));
        // Both the present length and the high-water mark are set, so the two agree on how far the
        // timeline has grown. Together with the zoom this gives each case its full starting state,
        // whatever the case before left behind.
        view.contentBeats = view.timelineHighWater = c.timeline;
        view.zoomX = c.zoom;
        // Chosen anew for each case, as answering the confirmation removes it.
        menus.handleFileMenuResult (16);
        ASSERT_NE (menus.confirmation(), nullptr);
        menus.resetWorkspace (true);
        // The zoom is read after two ticks of the bench, so it must also survive the editor's
        // regular updates and not just be right at the moment of the reset.
        bench.tick (2);
        EXPECT_EQ (view.contentBeats, 64);
        EXPECT_FLOAT_EQ (view.zoomX, c.wantZoom);
    }
}

TEST (HeaderMenus, AnUnreadableOverlayImageChangesNothing)
{
    EditorBench bench;
    auto& menus = bench.parts().menus;
    auto& image = bench.views().roll.state.overlays.image;
    // The name says PNG and the content is plain text, so the extension alone must not be enough
    // to show an overlay.
    const auto bad = bench.folder().getChildFile ("not-a-picture.png");
    bad.replaceWithText ("this is text");
    // The four ways to have no picture: an empty File, as a File with no path is, a directory, a
    // file with the wrong content and a path where nothing exists.
    for (const auto& file : { juce::File(), bench.folder(), bad, bench.folder().getChildFile ("missing.png") })
    {
        menus.applyOverlayImage (file);
        EXPECT_FALSE (image.shown);
    }
    // Files that ended the process or asked for gigabytes through JUCE's own readers are refused
    // with the reason on the roll.
    auto& roll = bench.views().roll;
    // The blocks are written in turn over the same file and applied one by one; a refusal must
    // leave the overlay hidden and a message on the roll.
    for (const auto& hostile : { test::hostile::block (test::hostile::png24), test::hostile::block (test::hostile::jpeg24),
                                 test::hostile::block (test::hostile::gifHugeFrame), test::hostile::block (test::hostile::jpegDecoy) })
    {
        const auto file = bench.folder().getChildFile ("hostile.img");
        ASSERT_TRUE (file.replaceWithData (hostile.getData(), hostile.getSize()));
        menus.applyOverlayImage (file);
        EXPECT_FALSE (image.shown);
        EXPECT_TRUE (roll.currentToast().isNotEmpty());
    }
    const auto good = bench.folder().getChildFile ("dot.png");
    {
        juce::Image picture (juce::Image::ARGB, 4, 4, true);
        // The stream lives in a scope of its own because its destructor flushes the data and
        // closes the file. Without that, applyOverlayImage could read a file that is still
        // incomplete.
        juce::FileOutputStream out (good);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    menus.applyOverlayImage (good);
    EXPECT_TRUE (image.shown);
    EXPECT_FLOAT_EQ (image.opacity, 0.5f);
    // Item 11 removes the overlay. It is disabled in a fresh editor and becomes available once an
    // image is shown.
    EXPECT_TRUE (findSeenItem (seenItemsOf (menus.fileMenu()), 11)->enabled);
    menus.handleFileMenuResult (11);
    EXPECT_FALSE (image.shown);
}

TEST (HeaderMenus, TheSettingsMenuDependsOnTheWrapper)
{
    struct Case
    {
        bool standalone;
        std::vector<int> ids;
    };
    // The ids stand in menu order from top to bottom, and the comparison covers that order too.
    // The standalone app adds 7, the audio device settings, and 8.
    const Case cases[] = { { false, { 3, 6, 4, 2, 1, 5 } }, { true, { 3, 6, 7, 4, 2, 1, 5, 8 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.standalone);
        EditorBench::Options options;
        options.standalone = c.standalone;
        // Whether the editor runs standalone is given when the bench is built, so each case needs
        // a bench of its own.
        EditorBench bench (options);
        const auto items = seenItemsOf (bench.parts().menus.settingsMenu());
        std::vector<int> ids;
        for (auto& i : items)
            ids.push_back (i.id);
        EXPECT_EQ (ids, c.ids);
    }
}

TEST (HeaderMenus, AudioSettingsOpensTheStandaloneAppsDeviceSettings)
{
    auto& device = glimmerkey::processor::StandaloneAudioDevice::instance();
    // The device object is shared by the whole process. This copy is put back at the end;
    // otherwise the callback set below would stay behind with a reference to a local counter that
    // no longer exists.
    const auto saved = device;
    int opened = 0;
    device.showSettings = [&opened] { ++opened; };
    // The same id is sent to both kinds of editor. Only the standalone one may call the callback,
    // so the counter ends at 1 and not 2.
    for (const bool standalone : { true, false })
    {
        EditorBench::Options options;
        options.standalone = standalone;
        EditorBench bench (options);
        bench.parts().menus.handleSettingsMenuResult (7);
    }
    device = saved;
    // The plug-in offers no such item and its host owns the device.
    EXPECT_EQ (opened, 1);
}

// Each of the first three modals is closed again before the next item is chosen, so an open modal
// cannot be one left from an earlier step.
TEST (HeaderMenus, SettingsItemsOpenTheirPanels)
{
    EditorBench bench;
    auto& menus = bench.parts().menus;
    auto& roll = bench.views().roll;
    auto& modals = roll.registries().modals;
    const auto isOpen = [&] (const char* name) { return modals.isOpen (name, roll.state); };
    // The preferences modal, the Design panel and the camera settings draw themselves: their
    // items open them.
    menus.handleSettingsMenuResult (3);
    EXPECT_TRUE (isOpen ("preferences"));
    EXPECT_TRUE (roll.registries().modals.anyOverlayOpen (roll.state));
    modals.setOpen ("preferences", false);
    menus.handleSettingsMenuResult (2);
    EXPECT_TRUE (isOpen ("design"));
    modals.setOpen ("design", false);
    menus.handleSettingsMenuResult (5);
    EXPECT_TRUE (isOpen ("camera"));
    modals.setOpen ("camera", false);
    menus.handleSettingsMenuResult (4);
    EXPECT_TRUE (isOpen ("recording"));
    menus.handleSettingsMenuResult (6);
    // The MIDI settings are a dialog object held by their own part, not an entry in the roll's
    // modal registry, hence the different check.
    ASSERT_NE (bench.parts().midiSettings.dialog(), nullptr);
    // JUCE reports 0 when a popup menu is closed without a choice, so the handler has to accept
    // it.
    menus.handleSettingsMenuResult (0); // dismissed: nothing

    // "Customize Shortcuts" opens the shortcuts panel straight in its editor, at the top.
    auto& help = bench.views().roll.state.help;
    // A leftover search and scroll position are set first, to show that the item clears them and
    // does not merely find them empty.
    help.search = "zoom";
    help.editorScroll = 80.0f;
    menus.handleSettingsMenuResult (1);
    EXPECT_TRUE (bench.views().roll.state.panels.helpShown);
    EXPECT_TRUE (help.editorMode);
    EXPECT_EQ (help.editorTab, 0);
    EXPECT_TRUE (help.search.isEmpty());
    EXPECT_EQ (help.editorScroll, 0.0f);
}

// The handler takes the same copy of the lanes the menu was built from, because the ids encode
// positions in it: 100 plus the index. Resolving the position against the live list could arm the
// wrong lane if lanes had been added or removed while the menu was open.
TEST (HeaderMenus, TheRecordMenuListsTheLanesAsTheyWereWhenItOpened)
{
    EditorBench bench;
    auto& menus = bench.parts().menus;
    auto& main = bench.processor().getMainSequence();

    auto texts = [&] {
        std::vector<juce::String> t;
        for (auto& i : seenItemsOf (menus.recordMenu (main.copyCCLanes())))
            t.push_back (i.text);
        return t;
    };
    EXPECT_EQ (texts(), (std::vector<juce::String> { "Notes", "Recording Settings..." }));

    // The four lanes cover the ways a row gets its text: controller -2 reads Aftertouch, -1 reads
    // Pitch Bend, a lane with a name shows that name, and 74 without one falls back to the
    // standard controller name.
    main.addCCLane (-2, "");
    main.addCCLane (1, "Vel");
    main.addCCLane (-1, "");
    main.addCCLane (74, "");
    auto lanes = main.copyCCLanes();
    // 101 - 100 = 1, the second lane in the copy. Choosing the same id again further down disarms
    // it, so the item is a toggle.
    menus.handleRecordMenuResult (101, lanes); // arm "Vel"
    menus.handleRecordMenuResult (1, lanes);   // notes armed, no preview stop needed
    EXPECT_EQ (texts(), (std::vector<juce::String> { tickedText ("Notes"), "Recording Settings...", "Aftertouch", tickedText ("Vel"), "Pitch Bend",
                                                     model::NoteSequence::midiControllerName (74) }));

    // The menu arms the roll's own lane arm, which the roll's lane buttons show, and the other way
    // round: a lane armed in the roll is ticked here.
    auto& armed = bench.views().roll.registries().folderStates.get<glimmerkey::pianoroll::LanesState>().ccLaneRecArm;
    // The arm is stored under the lane's id, not its position, so it stays with the lane when the
    // order changes.
    EXPECT_TRUE (armed[lanes[1].laneId]);
    armed[lanes[3].laneId] = true;
    EXPECT_EQ (texts().back(), tickedText (model::NoteSequence::midiControllerName (74).toRawUTF8()));

    // With four lanes the valid ids are 100 to 103, so this sends 104, the first one past the end.
    menus.handleRecordMenuResult (100 + (int) lanes.size(), lanes); // beyond the copied list: ignored
    menus.handleRecordMenuResult (101, lanes);
    // The second choice takes back the menu's own arm and leaves the lane armed from the roll as
    // it was.
    EXPECT_FALSE (armed[lanes[1].laneId]);
    EXPECT_TRUE (armed[lanes[3].laneId]);
    menus.handleRecordMenuResult (20, lanes);
    EXPECT_TRUE (isModalOpen (bench.views().roll.state, "recording"));
}

TEST (HeaderMenus, TheSynthTabMenuOffersTheInstrumentsAndUnloadsOnlyAHostedSynth)
{
    EditorBench bench;
    auto& menus = bench.parts().menus;
    juce::StringArray rows;
    // Kept in a named variable because the iterator goes on referring to the menu for the whole
    // loop; a temporary would be gone after the iterator was made.
    const auto menu = menus.synthTabMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            rows.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    // No hosted synth: no unload, the picker's choices with ids of their own.
    EXPECT_EQ (rows.joinIntoString ("|"), juce::String::fromUTF8 ("1050 \xe2\x9c\x93 Glimmerkey Synth|1051 Glimmerkey Sampler|1052 Glimmerkey SF Loader"
                                                                  "|1001 Browse for VST3...|1003 Scan for all VSTs..."));
    menus.handleSynthTabMenuResult (1); // nothing loaded: harmless
    // While the roll is in front the tab names what a click leads to, here the synth. With an
    // instrument in front it reads "Piano Roll" instead, as checked further down.
    EXPECT_EQ (bench.views().synthTab.getLabel(), "Synth");

    // Choosing the SoundFont player shows its panel in the synth view.
    menus.handleSynthTabMenuResult (1052);
    // The SoundFont player is instrument mode 3 but tab 2 of the shell, so the mode counts from
    // one and the tabs from zero.
    EXPECT_EQ (bench.processor().instrumentMode(), 3);
    EXPECT_EQ (bench.state().tab, editor::Tab::synth);
    EXPECT_TRUE (bench.views().instrumentShell.isVisible());
    EXPECT_EQ (bench.views().instrumentShell.currentTab, 2);
    EXPECT_FALSE (bench.views().roll.isVisible());
    EXPECT_EQ (bench.views().synthTab.getLabel(), "Piano Roll");
    // The tab brings the roll back and names the instrument.
    bench.parts().panels.toggleInstrumentView();
    EXPECT_TRUE (bench.views().roll.isVisible());
    EXPECT_EQ (bench.views().synthTab.getLabel(), "SF Loader");
    // ... and goes back to the panel last shown.
    bench.parts().panels.toggleInstrumentView();
    EXPECT_TRUE (bench.views().instrumentShell.isVisible());
    EXPECT_EQ (bench.views().instrumentShell.currentTab, 2);
}

TEST (MetronomePopup, StepsClampAndNamesFollowTheStepper)
{
    struct Case
    {
        // which picks the value to step: 0 is the note, held to 0..120, and 1 is the channel, held
        // to 1..16. So 115 + 12 = 127 is cut to 120, and 3 - 4 = -1 is raised to 1.
        int which, start, delta, expected;
    };
    const Case cases[] = {
        { 0, 120, 1, 120 }, { 0, 115, 12, 120 }, { 0, 5, -12, 0 }, { 0, 60, -1, 59 },
        { 1, 16, 1, 16 },   { 1, 3, -4, 1 },     { 1, 1, -1, 1 },  { 1, 10, 4, 14 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.which) + " " + juce::String (c.start) + " " + juce::String (c.delta));
        editor::MetronomeVolumePopup::MidiClick click;
        (c.which == 0 ? click.note : click.channel) = c.start;
        editor::MetronomeVolumePopup popup (click, prefs::Preferences::instance());
        int told = 0;
        popup.onMidiClickChanged = [&told] (const auto&) { ++told; };
        popup.stepMidiClick (c.which, c.delta);
        EXPECT_EQ (c.which == 0 ? popup.midiClick.note : popup.midiClick.channel, c.expected);
        // The callback runs once per step even when the clamp leaves the value as it was, as with
        // note 120 stepped up by 1.
        EXPECT_EQ (told, 1);
    }
    // The octave is note / 12 - 1 in whole numbers and the remainder picks the name: 69 / 12 is 5
    // with 9 left over, so octave 4 and the tenth name, A.
    EXPECT_EQ (editor::MetronomeVolumePopup::noteName (69), "A4");
    EXPECT_EQ (editor::MetronomeVolumePopup::noteName (60), "C4");
    EXPECT_EQ (editor::MetronomeVolumePopup::noteName (0), "C-1");
    EXPECT_EQ (editor::MetronomeVolumePopup::noteName (120), "C9");
}

TEST (MetronomePopup, ClicksActOnlyOnTheButtonsOnceDrawnAndTheWheelOnlyOverTheValues)
{
    // The channel comes first in the braces and the note second: channel 16, note 69.
    editor::MetronomeVolumePopup popup ({ 16, 69 }, prefs::Preferences::instance());
    test::ComponentBench bench (popup);
    bench.click ({ 40, 32 }); // before any paint nothing is hit
    EXPECT_EQ (popup.midiClick.note, 69);
    // The painting sets the button and value rectangles that the clicks below are aimed at, so it
    // has to come before them.
    bench.render();
    bench.click (popup.plusButtons[0].getCentre().toInt());
    EXPECT_EQ (popup.midiClick.note, 70);
    // Index 0 in these arrays is the note's row and index 1 the channel's. With shift held the
    // channel moves by 4, from 16 to 12.
    bench.click (popup.minusButtons[1].getCentre().toInt(), juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (popup.midiClick.channel, 12);
    // The wheel over a button must change nothing; the same wheel over the value area steps the
    // note by one, here down from 70 to 69.
    bench.wheel (popup.plusButtons[0].getCentre().toInt(), 0.0f, 1.0f);
    EXPECT_EQ (popup.midiClick.note, 70);
    bench.wheel (popup.valueAreas[0].getCentre().toInt(), 0.0f, -1.0f);
    EXPECT_EQ (popup.midiClick.note, 69);
    bench.click ({ 10, 8 }); // the heading
    EXPECT_EQ (popup.midiClick.note, 69);
    EXPECT_EQ (popup.midiClick.channel, 12);
}

TEST (MetronomePopup, TheRightClickOnTheButtonWritesTheProcessorsClick)
{
    EditorBench bench;
    // On screen, as the window is whenever a person right-clicks the button: the call-out takes
    // the keyboard, which a window without a desktop peer has none of.
    test::installHostXErrorHandler(); // a bare X server has no window manager
    bench.editor().addToDesktop (0);
    if (! bench.editor().isShowing())
        GTEST_SKIP() << "no X display";
    auto& m = bench.processor().metronome();
    bench.parts().header.showMetronomePopup();
    editor::MetronomeVolumePopup* popup = nullptr;
    // The header hands out no pointer to the popup, so it is looked for where it sits: a
    // CallOutBox that is a child of the editor, with the popup as that box's own child.
    for (auto* child : bench.editor().getChildren())
        if (auto* callOut = dynamic_cast<juce::CallOutBox*> (child))
            for (auto* inner : callOut->getChildren())
                if (auto* p = dynamic_cast<editor::MetronomeVolumePopup*> (inner))
                    popup = p;
    ASSERT_NE (popup, nullptr);
    // Checks both directions: the popup opens with the processor's present note, and a step in the
    // popup reaches the processor's value at once, with no message loop in between.
    EXPECT_EQ (popup->midiClick.note, m.midiClickNote.load());
    popup->stepMidiClick (0, 1);
    EXPECT_EQ (m.midiClickNote.load(), popup->midiClick.note);
}
