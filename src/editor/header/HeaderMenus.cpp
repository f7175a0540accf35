/*
 * Builds the header's pop-up menus and carries out what is picked in them. A show method builds
 * its menu and passes it to show() with a handler; the picked id comes back on a later message and
 * goes to the matching handle method. Items that destroy work first go through showConfirm(),
 * whose answer comes later still. Since all of these answers can arrive after the window has
 * closed, they reach this object through the shared cell `alive` rather than through a plain
 * pointer. The numbers in a menu and in its handler have to agree.
 */
#include "editor/header/HeaderMenus.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/MemoryRefusal.h"
#include "editor/header/HeaderActions.h"
#include "editor/news/WhatsNewText.h"
#include "editor/panels/SynthPicker.h"
#include "editor/report/WindowReport.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"
#include "editor/services/ServiceSettings.h"
#include "editor/core/SynthMpeHint.h"
#include "files/picture/PictureReader.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "platform/FileChooserPresenter.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/overlay/ImageOverlayPanel.h"
#include "processor/ProcessorSettings.h"
#include "processor/StandaloneAudioDevice.h"
#include "processor/TransportState.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateMirror.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/MpeGuideDialog.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/sessions/EquationSession.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
// A check mark and a space, put in front of an item's text. The tick is thus part of the label and
// not PopupMenu's own ticked flag.
const juce::String tick = juce::String::fromUTF8 ("\xe2\x9c\x93 ");

/** The maker's page for problem reports (on its first domain). */
juce::String problemReportPage()
{
    // Needs makerDomains() to hold at least one entry.
    return "https://" + makerDomains()[0] + "/support";
}
} // namespace

// `alive` is a shared cell that holds this object's address. Callbacks keep a weak pointer to the
// cell and do nothing when it is gone or holds null.
HeaderMenus::HeaderMenus (EditorContext& context) : ctx (context), alive (std::make_shared<HeaderMenus*> (this))
{
}

// The cell is nulled first, so a callback that has already locked it still finds nothing to act
// on. The dialogs are then taken out of the window, which has them as children but does not own
// them.
HeaderMenus::~HeaderMenus()
{
    *alive = nullptr;
    if (confirm != nullptr)
        ctx.window.removeChildComponent (confirm.get());
    if (guide != nullptr)
        ctx.window.removeChildComponent (guide.get());
}

//==============================================================================
juce::PopupMenu HeaderMenus::fileMenu() const
{
    auto& p = ctx.processor();
    auto& roll = ctx.views.roll;
    auto& main = processor::sketchFacet (p).getMainSequence();
    juce::PopupMenu m;
    // The ids are matched by the cases of handleFileMenuResult(), so a new item needs a number
    // here and a case there. The order on screen is that of the calls, not of the ids.
    m.addItem (16, "New Workspace");
    m.addItem (20, "Open Sketch (.gk)...");
    m.addItem (21, "Save Sketch  (Ctrl+S)");
    m.addItem (31, "Save Sketch As...");
    m.addItem (26, "Open Template...");
    m.addItem (27, "Save as Template...");
    m.addItem (23, "Export...");
    m.addSeparator();
    // Whether an item is enabled is settled while the menu is built; a change made while it is
    // open does not show.
    m.addItem (4, "Undo        Ctrl+Z", main.canUndo());
    m.addItem (5, "Redo        Ctrl+Y", main.canRedo());
    m.addSeparator();
    m.addItem (1, "Import MIDI / MPE...");
    m.addItem (13, "Merge MIDI / MPE...");
    m.addItem (7, "Scan Audio (Spectrogram)...");
    m.addItem (8, "Clear All Scans", processor::feedsFacet (p).scanLayerCount() > 0);
    m.addItem (10, "Import Image...");
    m.addItem (11, "Clear Image", roll.state.overlays.image.shown);
    m.addItem (41, "Import Video...");
    // A linked file or an open window is enough to enable both items below, so a link whose window
    // is closed can still be shown.
    const bool video = ctx.parts.video.readVideoLink().path.isNotEmpty() || ctx.parts.video.window() != nullptr;
    m.addItem (40, "Video Window", video);
    m.addItem (42, "Close Video", video);
    m.addSeparator();
    const int visualizers = roll.visualizers().count();
    // With none open the item reads "Visualizer  (O)", with two "New Visualizer  (O)  -  2 open".
    m.addItem (17, visualizers == 0 ? juce::String ("Visualizer  (O)")
                                    : "New Visualizer  (O)  -  " + juce::String (visualizers) + " open");
    m.addItem (45, "Equation to MIDI...  (Y)");
    m.addSeparator();
    m.addItem (14, "Help...");
    m.addItem (28, whatsNewMenuItemText (ctx.services.online.news.unseenCount()));
    m.addItem (29, "Report a Problem...");
    m.addItem (46, "Copy Window Report");
    return m;
}

juce::PopupMenu HeaderMenus::settingsMenu() const
{
    // Audio Settings and Fullscreen appear only in the stand-alone app; handleSettingsMenuResult()
    // checks the same condition again.
    const bool standalone = ctx.isStandalone();
    juce::PopupMenu m;
    m.addItem (3, "User Preferences...");
    m.addItem (6, "MIDI Settings...");
    if (standalone)
        m.addItem (7, "Audio Settings...");
    m.addItem (4, "Recording Settings...");
    m.addSeparator();
    m.addItem (2, "Change Design");
    m.addItem (1, "Customize Shortcuts");
    m.addSeparator();
    m.addItem (5, "Camera Settings...");
    if (standalone)
        m.addItem (8, (ctx.state.frame.fullscreen ? tick : juce::String()) + "Fullscreen  (F11)");
    return m;
}

// A name given to the lane wins. After that -1 and -2, which are no MIDI controller numbers, stand
// for pitch bend and aftertouch, and any other number is looked up: an unnamed lane with
// controller 74 gets the text midiControllerName (74) returns.
juce::String HeaderMenus::laneText (const model::CCAutomationLane& lane)
{
    if (lane.name.isNotEmpty())
        return lane.name;
    if (lane.controller == -1)
        return "Pitch Bend";
    if (lane.controller == -2)
        return "Aftertouch";
    return model::NoteSequence::midiControllerName (lane.controller);
}

// A lane's id is 100 plus its place in `lanes`, so the third lane gets 102. The handler has to be
// given the same list in the same order to find the lane again.
juce::PopupMenu HeaderMenus::recordMenu (const std::vector<model::CCAutomationLane>& lanes) const
{
    juce::PopupMenu m;
    const bool armed = processor::settingsFacet (ctx.processor()).processorSettings().recordingArmed.load();
    m.addItem (1, (armed ? tick : juce::String()) + "Notes");
    m.addSeparator();
    m.addItem (20, "Recording Settings...");
    if (! lanes.empty())
    {
        m.addSeparator();
        m.addSectionHeader ("CC Automation");
        for (size_t i = 0; i < lanes.size(); ++i)
        {
            // The roll's own arms: its lane buttons and the record-arm panel show the same ticks.
            const auto& armed = ctx.views.roll.registries().folderStates.get<pianoroll::LanesState>().ccLaneRecArm;
            // find() adds no entry to the roll's map while a menu is merely being built; a lane
            // without an entry shows as not armed.
            const auto found = armed.find (lanes[i].laneId);
            const bool on = found != armed.end() && found->second;
            m.addItem (100 + (int) i, (on ? tick : juce::String()) + laneText (lanes[i]));
        }
    }
    return m;
}

juce::PopupMenu HeaderMenus::synthTabMenu() const
{
    auto& p = ctx.processor();
    auto& instruments = processor::instrumentsFacet (p);
    juce::PopupMenu m;
    // Unload Synth exists only while a synth is hosted, and its id 1 is the one id in this menu
    // that does not come from the picker.
    if (instruments.hostedSynthLoaded())
    {
        m.addSectionHeader (instruments.hostedSynthName());
        m.addSeparator();
        m.addItem (1, "Unload Synth");
        m.addSeparator();
    }
    // The instruments to switch to, as the synth view's picker offers them.
    const auto picker = synth_picker::build (instruments.instrumentMode(), instruments.hostedSynthLoaded() ? instruments.hostedSynthName() : juce::String(),
                                             instruments.pluginScannerControls(), synthTabPickerIds, false);
    // The picker was built with synthTabPickerIds as its base, which keeps its ids apart from the
    // 1 above; handleSynthTabMenuResult() takes the same base off again. Copying whole items keeps
    // their submenus and enabled states.
    for (juce::PopupMenu::MenuItemIterator it (picker); it.next();)
        m.addItem (it.getItem());
    return m;
}

//==============================================================================
void HeaderMenus::show (juce::PopupMenu menu, juce::Component& target, std::function<void (HeaderMenus&, int)> handler)
{
    // An empty menu is not shown, and its handler is not called.
    if (menu.getNumItems() == 0)
        return;
    std::weak_ptr<HeaderMenus*> weak = alive;
    // JUCE answers 0 when the menu is closed with nothing picked. The file, settings and record
    // handlers have no action for 0 and then only repaint.
    auto result = [weak, handler] (int id) {
        // The answer runs from the message loop, long after the click that opened the menu.
        if (auto self = weak.lock(); self != nullptr && *self != nullptr)
            outOfMemory::refusing ((*self)->ctx.window, [&] { handler (**self, id); });
    };
    // When presentMenu is set it takes the place of JUCE's own menu, and has to pass the picked id
    // to the result function for anything to happen.
    if (presentMenu)
        presentMenu (menu, target, std::move (result));
    else
        menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, target), std::move (result));
}

void HeaderMenus::showFileMenu()
{
    show (fileMenu(), ctx.views.fileButton, [] (HeaderMenus& m, int id) { m.handleFileMenuResult (id); });
}

void HeaderMenus::showSettingsMenu()
{
    show (settingsMenu(), ctx.views.settingsButton, [] (HeaderMenus& m, int id) { m.handleSettingsMenuResult (id); });
}

void HeaderMenus::showRecordMenu()
{
    // A copy, which the handler captures as well: the picked id is matched against the list the
    // menu showed, even if the sketch's lanes have changed while it was open.
    auto lanes = processor::sketchFacet (ctx.processor()).getMainSequence().copyCCLanes();
    auto menu = recordMenu (lanes);
    show (std::move (menu), ctx.views.recordButton, [lanes] (HeaderMenus& m, int id) { m.handleRecordMenuResult (id, lanes); });
}

void HeaderMenus::showSynthTabMenu()
{
    // Comes before the menu is built, because synthTabMenu() hands the scanner to the picker as it
    // stands at that moment.
    synth_picker::scanIfEmpty (ctx);
    show (synthTabMenu(), ctx.views.synthTab, [] (HeaderMenus& m, int id) { m.handleSynthTabMenuResult (id); });
}

// Called ahead of whatever opens on the roll, such as the export pop-up, the help card or a modal,
// which could not be seen while the roll is hidden.
void HeaderMenus::showRollIfHidden()
{
    if (! ctx.views.roll.isVisible())
        ctx.parts.panels.refreshSynthSlot();
}

void HeaderMenus::openRollModal (const char* record)
{
    auto& roll = ctx.views.roll;
    // A modal that nothing draws yet would take every press and key of the roll unseen, with no
    // way to close it.
    if (! roll.registries().modals.canShow (record))
        return;
    // Comes after the check, so a modal that cannot be shown leaves the view as it was.
    showRollIfHidden();
    roll.registries().modals.setOpen (record, true);
    roll.repaint();
}

//==============================================================================
void HeaderMenus::handleFileMenuResult (int id)
{
    auto& parts = ctx.parts;
    auto& roll = ctx.views.roll;
    switch (id)
    {
        case 16:
            // Only puts the question up and returns. The switch ends and the button repaints
            // before there is an answer; the work itself is in resetWorkspace().
            showConfirm (std::make_unique<uikit::ConfirmDialog> (ctx.services.preferences, ctx.services.themes, "New Workspace?",
                                                                 "Clears all notes, curves, expression lanes and trigger cues, and unloads the "
                                                                 "hosted synth. Cannot be undone.",
                                                                 "New Workspace", 1, "Cancel"),
                         [] (HeaderMenus& m, bool yes) { m.resetWorkspace (yes); });
            break;
        case 20: parts.files.sketches.openSketch(); break;
        case 21: parts.files.sketches.saveSketch(); break;
        case 31: parts.files.sketches.saveSketchAs(); break;
        case 26: parts.files.templates.openTemplate(); break;
        case 27: parts.files.templates.saveTemplate(); break;
        case 23:
            showRollIfHidden();
            pianoroll::exportpopup::open (roll.context());
            break;
        case 4: HeaderActions::undo (ctx); break;
        case 5: HeaderActions::redo (ctx); break;
        case 1: parts.files.notes.importNotesFile(); break;
        case 13: parts.files.sketches.mergeNotesFile(); break;
        case 7: parts.files.scanAudio.openScanAudioEntry(); break;
        case 8:
            showConfirm (std::make_unique<uikit::ConfirmDialog> (ctx.services.preferences, ctx.services.themes, "Clear all scan layers?",
                                                                 "Every spectrogram layer in this session will be removed. Your notes and "
                                                                 "synth are not affected.",
                                                                 "Clear All", 1, "Cancel"),
                         [] (HeaderMenus& m, bool yes) { m.finishClearScans (yes); });
            break;
        // The braces are needed: without them the later cases would jump over the initialisation
        // of the locals declared here, which C++ does not allow.
        case 10:
        {
            platform::FileChooserPresenter::Request request;
            request.title = "Import Image for Overlay";
            request.patterns = "*.png;*.jpg;*.jpeg;*.bmp;*.gif";
            const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
            // Without a desktop folder the request keeps its default starting point.
            if (desktop.isDirectory())
                request.startingPoint = desktop;
            // The file may be picked after the window has closed, so this callback goes through
            // the weak cell just as the menu answers do.
            std::weak_ptr<HeaderMenus*> weak = alive;
            ctx.services.fileChoosers.chooseFile (request, [weak] (const juce::File& file) {
                if (auto self = weak.lock(); self != nullptr && *self != nullptr)
                    (*self)->applyOverlayImage (file);
            });
            break;
        }
        case 11:
        {
            pianoroll::imageoverlay::clearPicture (roll.context());
            break;
        }
        case 41: parts.video.showVideoWindow (true); break;
        case 40: parts.video.showVideoWindow (false); break;
        case 42: parts.video.closeVideoWindow (true); break;
        case 45:
            showRollIfHidden();
            pianoroll::equationSession::openEquationDialog (roll.context());
            break;
        case 17:
            roll.visualizers().addVisualizer();
            roll.repaint();
            break;
        case 14:
            showRollIfHidden();
            pianoroll::helpcard::open (roll.context());
            break;
        case 28: parts.startup.showWhatsNew (true); break;
        case 29:
            // openLink may be unset; the item then does nothing.
            if (ctx.services.online.openLink)
                ctx.services.online.openLink (problemReportPage());
            break;
        case 46:
            juce::SystemClipboard::copyTextToClipboard (WindowReport::makeWindowReport (ctx));
            roll.showToast ("Window report copied - paste it to us (" + makerDomains()[0] + ")", 5000);
            break;
        default: break;
    }
    ctx.views.fileButton.repaint();
}

void HeaderMenus::handleSettingsMenuResult (int id)
{
    auto& roll = ctx.views.roll;
    switch (id)
    {
        case 3:
            showRollIfHidden();
            pianoroll::preferencesmodal::open (roll.context());
            break;
        case 6: ctx.parts.midiSettings.showMidiSettings (-1); break;
        case 4: openRollModal ("recording"); break;
        case 2: openRollModal ("design"); break;
        case 5: openRollModal ("camera"); break;
        case 1:
            showRollIfHidden();
            pianoroll::shortcutspanel::openShortcutEditor (roll.state);
            roll.repaint();
            break;
        case 8:
            // Checked again here, so that the id alone cannot switch a plug-in window to full
            // screen when the menu did not offer it.
            if (ctx.isStandalone())
                ctx.parts.frame.toggleFullscreen();
            break;
        case 7:
            // Offered only in the stand-alone app, whose own device settings it opens.
            if (auto& device = processor::StandaloneAudioDevice::instance(); ctx.isStandalone() && device.showSettings)
                device.showSettings();
            break;
        default: break;
    }
    ctx.views.settingsButton.repaint();
}

void HeaderMenus::handleRecordMenuResult (int id, const std::vector<model::CCAutomationLane>& lanes)
{
    auto& roll = ctx.views.roll;
    if (id == 1)
        HeaderActions::toggleRecordArm (ctx, false);
    else if (id == 20)
        openRollModal ("recording");
    else if (id >= 100 && (size_t) (id - 100) < lanes.size())
    {
        // Only ids within the list get here: with three lanes 100 to 102 do, and 103 changes
        // nothing. The arm is stored under the lane's own id and not its place, so it stays with
        // the lane when the order changes.
        auto& armed = roll.registries().folderStates.get<pianoroll::LanesState>().ccLaneRecArm;
        auto& on = armed[lanes[(size_t) (id - 100)].laneId]; // a missing entry counts as off
        on = ! on;
    }
    // The roll's lane buttons show the same arms, so they have to be drawn again.
    roll.repaint();
}

void HeaderMenus::handleSynthTabMenuResult (int id)
{
    // Ids from the picker's range are dealt with first and return. Below it only 1, Unload Synth,
    // has an action.
    if (id >= synthTabPickerIds + synth_picker::browseId)
    {
        // Back to the picker's own numbering: synthTabPickerIds + scanId becomes scanId.
        const int choice = id - synthTabPickerIds;
        // The deep scan asks and reports in the synth view: it shows first.
        if (choice == synth_picker::scanId && ctx.state.tab != Tab::synth)
            ctx.parts.panels.showSynthView();
        synth_picker::handleResult (ctx, choice);
        return;
    }
    if (id != 1)
        return;
    auto& synth = ctx.views.synthView;
    synth.setDetached (false);
    // Ahead of the unloading: JUCE requires a plug-in's editor to be deleted before the plug-in it
    // belongs to.
    synth.removePluginEditor();
    processor::instrumentsFacet (ctx.processor()).unloadHostedSynth();
    // The updates from here on follow the unloading, so that they find the synth already gone.
    synth_mpe_hint::refreshStrip (ctx);
    ctx.parts.panels.refreshSynthSlot();
    ctx.parts.panels.updateSynthTabLabel ("Synth");
    ctx.window.repaint();
}

//==============================================================================
void HeaderMenus::showConfirm (std::unique_ptr<uikit::ConfirmDialog> dialog, std::function<void (HeaderMenus&, bool)> result)
{
    // One question at a time. This has to come before the hiding below, because closing an earlier
    // question ends with restorePluginView(), which would bring the plug-in's view back over the
    // new one.
    closeConfirm();
    // A hosted plug-in's editor can be a native child window, which lies above anything JUCE draws
    // in the same window and would cover the question.
    ctx.views.synthView.hidePluginView();
    confirm = std::move (dialog);
    std::weak_ptr<HeaderMenus*> weak = alive;
    // The dialog is not closed here. Both result methods, finishClearScans() and resetWorkspace(),
    // start with closeConfirm(), and a new one has to do the same or the question stays up.
    confirm->onResult = [weak, result] (bool yes) {
        if (auto self = weak.lock(); self != nullptr && *self != nullptr)
            outOfMemory::refusing ((*self)->ctx.window, [&] { result (**self, yes); });
    };
    ctx.window.addAndMakeVisible (*confirm);
    confirm->setBounds (ctx.window.getLocalBounds());
    confirm->toFront (true);
    // The menu the question came from hands the keyboard back to what had it before (the roll)
    // once it has closed, after this: the question takes it on a later message, so its Return
    // and Escape work without a click into it first.
    juce::MessageManager::callAsync ([question = juce::Component::SafePointer<uikit::ConfirmDialog> (confirm.get())] {
        // Null when the question was closed before this message arrived.
        if (question != nullptr)
            question->takeKeyboardFocus();
    });
}

void HeaderMenus::closeConfirm()
{
    // With no question up the plug-in's view is left alone too, so a call too many does not show a
    // view that something else has hidden.
    if (confirm == nullptr)
        return;
    // The answer arrives from inside the dialog: it goes on a later message.
    uikit::removeAndDeleteLater (ctx.window, confirm);
    ctx.views.synthView.restorePluginView();
}

void HeaderMenus::finishClearScans (bool confirmed)
{
    // Comes before the answer is looked at, since a Cancel has to take the question down as well.
    closeConfirm();
    if (confirmed)
        pianoroll::scanLayers::clearScanLayers (ctx.views.roll.context());
}

void HeaderMenus::applyOverlayImage (const juce::File& file)
{
    // An empty File, a folder or a file that has gone since it was picked is ignored, and the
    // present picture stays.
    if (file == juce::File() || file.isDirectory() || ! file.existsAsFile())
        return;
    pianoroll::imageoverlay::loadPicture (ctx.views.roll.context(), file);
}

// Empties the sketch in an order that matters: first the arrangement and the pattern the roll
// shows, then the notes, zoom and loop, then the transport, which is given values from the roll,
// then lanes, scans and cues, and then the instruments. The new identity comes last, so that it
// describes the finished empty workspace. A Cancel only closes the question.
void HeaderMenus::resetWorkspace (bool confirmed)
{
    closeConfirm();
    if (! confirmed)
        return;
    auto& p = ctx.processor();
    auto& roll = ctx.views.roll;

    auto& arrangement = processor::sketchFacet (p).arrangement();
    arrangement.reset (16.0);
    processor::sketchFacet (p).ensureArrangement();
    if (auto* own = arrangement.findPatternWithoutSequence())
        ctx.parts.panels.openPatternInRoll (own->id, 0.0);
    // Comes after the roll has been given its new pattern, so that it is not left on one that is
    // being released.
    arrangement.releaseRetiredPatterns();

    auto& main = processor::sketchFacet (p).getMainSequence();
    main.clearNotes();

    // The zoom counts the beats across as a share of the timeline, which starts again at its
    // first length: it is scaled with it, so the new workspace shows as many beats across as the
    // old one did (the timeline had grown with every scroll past its end and every long play).
    auto& view = roll.state.view;
    // Read before the next line overwrites it, and at least 1 because it is divided by below.
    const int oldLength = juce::jmax (1, view.contentBeats);
    view.contentBeats = view.timelineHighWater = pianoroll::RollViewState::initialContentBeats;
    roll.scrollX = 0.0f;
    // If the timeline had grown to four times its first length, a zoom of 6 becomes 1.5. A zoom of
    // 2 would become 0.5, which the limit below raises to 1.
    const float sameBeatsAcross = roll.zoomX * (float) view.contentBeats / (float) oldLength;
    roll.zoomX = juce::jlimit (1.0f, 8.0f, std::isfinite (sameBeatsAcross) ? sameBeatsAcross : roll.zoomX);
    roll.loopEndBeat = -1.0;
    roll.loopEndManual = false;
    roll.loopMarkerGhosted = true;
    roll.loopWrapStart = roll.loopStartBeat = 0.0;
    roll.loopCount = 0.0;
    roll.storedPlaybackEnd = 0.0;
    processor::sketchFacet (p).forgetLoopEndAndSketchFile();
    // The processor's own copies: a state saved before the window closes again must not bring
    // back the old sketch's live loop marker or its count of passes.
    processor::sketchFacet (p).setViewValue (processor::state::viewkeys::loopMarkerGhosted, true);
    processor::settingsFacet (p).processorSettings().loopCount.store (0.0);
    // Playback runs on with the loop marker ghosted; the cycle is switched off where it was.
    auto& transport = processor::transportFacet (p);
    // The end beat is asked for only now, after the notes and the roll's loop fields have been
    // reset, so that the transport gets the range of the new workspace.
    transport.setPlaybackRange (0.0, roll.playbackEndBeat());
    const auto range = transport.transportRange();
    transport.setCycleRegion (false, range.cycleStart, range.cycleEnd);

    // Has to stay ahead of startNewSketchIdentity() below, which is given main.version() as it
    // stands then; a later change to main would not be covered by it.
    main.setCCLanes ({});
    pianoroll::scanLayers::clearScanLayers (roll.context());
    processor::sketchFacet (p).clearTriggerCues();
    // Follows the clearing, so that what is published is the state without cues.
    processor::sketchFacet (p).publishTriggerState();

    auto& synth = ctx.views.synthView;
    synth.setDetached (false);
    // The same order as for Unload Synth: first the editor, then the synth it belongs to.
    synth.removePluginEditor();
    processor::instrumentsFacet (p).unloadHostedSynth();
    processor::sketchFacet (p).dropKeptHostedElement();
    processor::instrumentsFacet (p).unloadAllEffects();
    // Asked for once the synth and the effects are both unloaded, so that neither still counts
    // towards the latency.
    processor::instrumentsFacet (p).refreshLatency();
    processor::instrumentsFacet (p).selectBuiltInSynth();
    auto& strip = ctx.views.paramStrip;
    // Comes after the built-in synth has been selected, so that the strip lists the parameters of
    // that one and not of the synth just unloaded.
    strip.refreshParamList();
    strip.setSynthInfo ("Glimmerkey Synth", "Fully MPE compatible out of the box", 0);
    ctx.parts.panels.putBuiltInSynthInSynthViewsPlace();

    // A new sketch: a new identity with no revision history, counted as saved as it is.
    processor::sketchFacet (p).startNewSketchIdentity (main.version());
    roll.repaint();
}
} // namespace glimmerkey::editor
