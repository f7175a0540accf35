/*
 * Builds and answers the menus that add, retarget, recolour and delete automation lanes, and runs
 * the learn mode that takes a lane's controller from incoming MIDI. Menu answers arrive later, in
 * callbacks that carry a RollRef and, for an existing lane, its id, which is looked up again when
 * the edit runs. Changes to the sequence go through keyedits::asOneStep and are followed by
 * syncLanes, so that the roll's copy catches up. Learning lives in LanesState: startLearn notes
 * the lane, a counter baseline and the time, and pollLearn compares against them until a
 * controller moves or the time is up.
 */
#include "pianoroll/lanes/LaneMenus.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LaneColourPick.h"
#include "pianoroll/lanes/LaneMenuPresenter.h"
#include "pianoroll/lanes/LanesState.h"
#include "uikit/MenuPlacement.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "platform/Clock.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::pianoroll::lanemenus
{
namespace
{
// Position i belongs to menu item 200 + i and to paletteNames[i]. A change in length must also
// reach the loop in buildLaneMenu and the 200 to 207 ranges in laneMenuIds and
// applyLaneMenuChoice.
const juce::uint32 palette[] = { 0xFF22C55E, 0xFFF59E0B, 0xFF8B5CF6, 0xFFEC4899, 0xFF06B6D4, 0xFFEF4444, 0xFF3B82F6, 0xFFA3E635 };
const char* const paletteNames[] = { "Green", "Amber", "Violet", "Pink", "Cyan", "Red", "Blue", "Lime" };
const juce::String target = juce::String::charToString ((juce::juce_wchar) 0x1F3AF);

LanesState& menuLanes (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

/** Edits one lane in one undo step; false when the lane is gone. */
bool editLane (const RollContext& context, int laneId, const std::function<void (model::CCAutomationLane&)>& edit)
{
    // The dirty lanes are published inside the step, right after the change; a lane that is gone
    // leaves with false before that.
    const bool done = keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
        if (! seq.changeCCLane (laneId, edit))
            return false;
        seq.publishDirtyCCLanes();
        return true;
    });
    // Runs whether or not the lane was found, so the roll's copy is brought up to date in both
    // cases.
    context.model.syncLanes();
    context.host.repaintRoll();
    return done;
}

// A name starting with "CC" is taken as a mere number, so a controller 3 named "CC3" would be
// listed as "3: -".
juce::String controllerItem (int n)
{
    const auto name = model::NoteSequence::midiControllerName (n);
    return juce::String (n) + ": " + (name.startsWith ("CC") ? juce::String ("-") : name);
}

// These are the ids buildLaneMenu gives its items and applyLaneMenuChoice acts on; a new menu item
// needs its id in all three places.
std::vector<int> laneMenuIds()
{
    std::vector<int> ids { 1, 2, 3, 299 };
    for (int i = 101; i <= 116; ++i)
        ids.push_back (i);
    for (int i = 200; i <= 207; ++i)
        ids.push_back (i);
    return ids;
}

// Ids of the source picker: 1 to 3 for the special sources and 100 + n for controller n, so
// controllers take 100 to 227. sourceCodeOf decodes the same numbers.
std::vector<int> pickerIds()
{
    std::vector<int> ids { 1, 2, 3 };
    for (int n = 0; n < 128; ++n)
        ids.push_back (100 + n);
    return ids;
}

// The running count of controller changes, or 0 when the processor offers no MIDI facet. Only its
// difference from an earlier reading matters.
int learnCounter (const RollContext& context)
{
    auto* p = processor::midiFacet (context.services.processor);
    return p != nullptr ? p->learnedController().changeCount : 0;
}
} // namespace

// Pitch bend and pressure share the controller field with real controllers, as the negative codes
// -1 and -2; they are caught here before the number reaches the MIDI name lookup.
juce::String controllerLaneName (int controller)
{
    if (controller == -1)
        return "Pitch Bend";
    if (controller == -2)
        return "Aftertouch";
    return model::NoteSequence::midiControllerName (controller);
}

// Learn and Cancel Learn share id 3, so the flag changes the label and nothing else.
juce::PopupMenu buildLaneMenu (const model::CCAutomationLane& lane, bool learning)
{
    juce::PopupMenu menu;
    menu.addItem (3, learning ? juce::String ("Cancel Learn") : target + " Learn");
    menu.addSeparator();
    menu.addItem (1, "Change CC Number...");
    juce::PopupMenu channels;
    for (int c = 1; c <= 16; ++c)
        channels.addItem (100 + c, "Channel " + juce::String (c), true, lane.channel == c);
    menu.addSubMenu ("MIDI Channel", channels);
    juce::PopupMenu colours;
    // The tick goes to an exact colour match, so a lane with a custom colour outside the palette
    // shows none.
    for (int i = 0; i < 8; ++i)
        colours.addColouredItem (200 + i, paletteNames[i], juce::Colour (palette[i]), true, lane.colour == palette[i]);
    colours.addSeparator();
    colours.addItem (299, "Custom...");
    menu.addSubMenu ("Colour", colours);
    menu.addSeparator();
    menu.addItem (2, "Delete Lane");
    return menu;
}

void applyLaneMenuChoice (const RollContext& context, int laneId, int chosen)
{
    auto& lanes = menuLanes (context);
    if (chosen == 3)
    {
        // Decided by the learn state at the moment of the choice, not by the label the menu was
        // built with. Starting here while another lane is learning moves the learning to this
        // lane.
        if (lanes.ccLaneLearnId == laneId)
            cancelLearn (context);
        else
            startLearn (context, laneId);
    }
    else if (chosen >= 101 && chosen <= 116)
        editLane (context, laneId, [chosen] (model::CCAutomationLane& l) { l.channel = chosen - 100; });
    else if (chosen >= 200 && chosen <= 207)
        editLane (context, laneId, [chosen] (model::CCAutomationLane& l) { l.colour = palette[chosen - 200]; });
    else if (chosen == 299)
        openLaneColourPick (context, laneId);
    else if (chosen == 2)
    {
        // A lane already gone ends the step with false and nothing is removed; the cleanup below
        // runs either way.
        keyedits::asOneStep (context, [laneId] (model::NoteSequence& seq) {
            if (! seq.findCCLane (laneId))
                return false;
            seq.removeCCLane (laneId);
            return true;
        });
        context.model.syncLanes();
        auto& panel = context.state.panels.expression;
        // Panel and learn state hold the lane by id. Both are reset, so that the panel does not
        // keep pointing at the deleted lane and pollLearn does not go on waiting for it.
        if (panel.laneId == laneId)
            panel.laneId = -1;
        if (lanes.ccLaneLearnId == laneId)
            lanes.ccLaneLearnId = -1;
    }
    else if (chosen == 1)
    {
        // The picker opens as a second menu and answers after this function has returned, so the
        // callback works on the context it is handed and captures just the lane id.
        auto callback = menuCallbacks::forMenu (later::RollRef (context), pickerIds(), [laneId] (const RollContext& c, int result) {
            int code = 0;
            if (! sourceCodeOf (result, code))
                return;
            if (code == learnCode)
            {
                // The placeholder is an edit of its own, made before learning starts; pollLearn
                // writes the real name once a controller has moved.
                editLane (c, laneId, [] (model::CCAutomationLane& l) { l.name = "Learning..."; });
                startLearn (c, laneId);
                return;
            }
            // Controller and name change together, in one step, so that the label matches the
            // source; the channel stays as it was.
            editLane (c, laneId, [code] (model::CCAutomationLane& l) {
                l.controller = code;
                l.name = controllerLaneName (code);
            });
        });
        // As tall as the add-lane picker: beside the pointer, never under it.
        auto picker = buildSourcePicker();
        picker.showMenuAsync (uikit::menuPlacement::besidePoint (picker, juce::Desktop::getMousePosition(), context.host.rollComponent(), 2),
                              std::move (callback));
    }
    context.host.repaintRoll();
}

juce::PopupMenu buildSourcePicker()
{
    juce::PopupMenu menu;
    menu.addItem (3, target + " Learn from a controller (move a knob)...");
    menu.addSeparator();
    // A short list of the named controllers among the first 20. They appear again in the range
    // submenus under the same ids, so both routes give the same code.
    for (int n = 0; n < 20; ++n)
        if (! model::NoteSequence::midiControllerName (n).startsWith ("CC"))
            menu.addItem (100 + n, controllerItem (n));
    menu.addSeparator();
    const char* const ranges[] = { "0-31 (All Controllers)", "32-63 (LSB Controllers)", "64-95 (Switches & Effects)", "96-127 (Data/Misc)" };
    for (int r = 0; r < 4; ++r)
    {
        juce::PopupMenu sub;
        // Each submenu covers 32 controllers: r = 2 lists 64 to 95 under ids 164 to 195.
        for (int n = r * 32; n < r * 32 + 32; ++n)
            sub.addItem (100 + n, controllerItem (n));
        menu.addSubMenu (ranges[r], sub);
        if (r == 0)
            menu.addSeparator();
    }
    menu.addSeparator();
    menu.addItem (1, "Pitch Bend");
    menu.addItem (2, "Channel Pressure (Aftertouch)");
    return menu;
}

// Turns a picker id into a lane source: 174 gives controller 74, 1 gives -1 and 2 gives -2. Any
// other id, including the 0 JUCE reports for a dismissed menu, returns false and leaves code
// untouched.
bool sourceCodeOf (int result, int& code) noexcept
{
    if (result >= 100 && result <= 227)
        code = result - 100;
    else if (result == 1)
        code = -1;
    else if (result == 2)
        code = -2;
    else if (result == 3)
        code = learnCode;
    else
        return false;
    return true;
}

void addLaneFor (const RollContext& context, int code)
{
    // Anything but a MIDI controller, the wheel, pressure or learn is not a lane source.
    if (code != learnCode && code != -1 && code != -2 && (code < 0 || code > 127))
        return;
    int laneId = -1;
    const bool learning = code == learnCode;
    keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
        // A lane waiting to learn starts out on controller 1 until pollLearn replaces it. The new
        // id is passed out through the captured laneId, which the lines after the step rely on.
        laneId = seq.addCCLane (learning ? 1 : code, learning ? juce::String ("Learning...") : controllerLaneName (code));
        return true;
    });
    context.model.syncLanes();
    auto& panel = context.state.panels.expression;
    // Kind 4 marks a CC lane and is set together with the id, so the panel turns to the new lane
    // at once.
    panel.laneKind = 4;
    panel.laneId = laneId;
    // Learning needs the id of a lane that exists, so it starts after the lane was added.
    if (learning)
        startLearn (context, laneId);
    context.host.repaintRoll();
}

void showLaneMenu (const RollContext& context, int laneId)
{
    // Synced first, so that the ticked channel and colour come from the current lane; when the id
    // is no longer found, no menu opens.
    context.model.syncLanes();
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == laneId)
        {
            auto callback = menuCallbacks::forMenu (later::RollRef (context), laneMenuIds(),
                                                    [laneId] (const RollContext& c, int chosen) { applyLaneMenuChoice (c, laneId, chosen); });
            auto laneMenu = buildLaneMenu (lane, menuLanes (context).ccLaneLearnId == laneId);
            laneMenu.showMenuAsync (uikit::menuPlacement::besidePoint (laneMenu, juce::Desktop::getMousePosition(), context.host.rollComponent(), 2),
                                    std::move (callback));
            return;
        }
}

void showAddLaneMenu (const RollContext& context, juce::Rectangle<float> chip)
{
    auto callback = menuCallbacks::forMenu (later::RollRef (context), pickerIds(), [] (const RollContext& c, int result) {
        int code = 0;
        if (sourceCodeOf (result, code))
            addLaneFor (c, code);
    });
    auto picker = buildSourcePicker();
    auto options = juce::PopupMenu::Options().withMousePosition();
    if (auto* roll = context.host.rollComponent())
    {
        // From the chip's outer edge, on the side the menu opens to: the menu grows away from
        // it, clear of the pointer on the chip.
        const auto area = roll->localAreaToGlobal (chip.getSmallestIntegerContainer());
        // Half the chip's width is the distance from its centre to its edge: a chip 40 px wide
        // puts the menu 20 px from the centre. Without a roll component the mouse position set
        // above stays in use.
        options = uikit::menuPlacement::besidePoint (picker, area.getCentre(), roll, area.getWidth() / 2);
    }
    if (const auto& present = context.registries.folderStates.get<LaneMenuPresenter>().present)
        present (picker, options, std::move (callback));
    else
        picker.showMenuAsync (options, std::move (callback));
}

// There is one learn slot, so a second call replaces the lane being learned and restarts its time
// limit. The baseline makes movements from before this call count for nothing.
void startLearn (const RollContext& context, int laneId)
{
    auto& lanes = menuLanes (context);
    lanes.ccLaneLearnId = laneId;
    lanes.learnBaseline = learnCounter (context);
    lanes.learnStartMs = context.nowMs();
    // Learning advances by polling, so the roll's timer has to be running even when nothing else
    // needs it.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
    context.host.repaintRoll();
}

// Clears the learn slot without editing the lane, so cancelling adds no undo step.
void cancelLearn (const RollContext& context)
{
    menuLanes (context).ccLaneLearnId = -1;
    context.host.repaintRoll();
}

// Returns true while a lane is still waiting; false means idle, learned or timed out.
bool pollLearn (const RollContext& context)
{
    auto& lanes = menuLanes (context);
    const int laneId = lanes.ccLaneLearnId;
    if (laneId < 0)
        return false;
    auto* p = processor::midiFacet (context.services.processor);
    const auto learned = p != nullptr ? p->learnedController() : processor::WindowFacingMidi::LearnedController {};
    // Any difference from the baseline counts as a movement. This comes before the time check, so
    // a controller moved just at the limit is still taken. Without a MIDI facet the branch is
    // skipped and learning runs into its timeout.
    if (p != nullptr && learned.changeCount != lanes.learnBaseline)
    {
        const int controller = learned.controller;
        // Keeps the channel within the 1 to 16 the menu offers: a reported 0 becomes 1.
        const int channel = juce::jlimit (1, 16, learned.channel);
        // Cleared before the edit, so that learning is already over when editLane syncs and
        // repaints.
        lanes.ccLaneLearnId = -1;
        editLane (context, laneId, [controller, channel] (model::CCAutomationLane& l) {
            l.controller = controller;
            l.channel = channel;
            l.name = controllerLaneName (controller);
        });
        return false;
    }
    if (platform::Clock::elapsedMs (lanes.learnStartMs, context.nowMs()) >= learnTimeoutMs)
    {
        lanes.ccLaneLearnId = -1;
        context.showToast ("No MIDI controller moved in 10 s: learn cancelled", 3000);
        context.host.repaintRoll();
        return false;
    }
    return true;
}
} // namespace glimmerkey::pianoroll::lanemenus
