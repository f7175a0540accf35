/*
 * Turns presses, menu choices and hover over the sketch-states panel into calls that switch, log,
 * rename, keep or delete states. A press rereads the states, computes the layout that painting
 * uses and tries the controls in a fixed order, the first hit winning. Renaming goes through a
 * single field owned by StatesPanelState: beginStateRename opens it, and commitStateRename closes
 * it after a key, another press, a new rename or a model switch. The hooks and the field's
 * callback keep a pointer to the RollContext, so the context has to outlive them.
 */
#include "pianoroll/states/StatesPanelPresses.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/ModelSwitch.h"
#include "pianoroll/core/DeferredCallbacks.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/states/SketchStateSwitching.h"
#include "pianoroll/states/StatesPanelLayout.h"
#include "pianoroll/states/StatesPanelState.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/UiFonts.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::pianoroll::statesPanel
{
namespace
{
// Numbering starts at 1 because a JUCE menu reports 0 when it is dismissed. The numbers are handed
// on to deferred::runStateMenuItem, so they cannot be changed here alone.
constexpr int switchNowItem = 1, renameItem = 2, keepItem = 3, deleteItem = 4;

StatesPanelState& panelOf (const RollContext& context)
{
    return context.registries.folderStates.get<StatesPanelState>();
}

// Uses the panel's copy of the list, so a caller that needs current rows calls readStates first.
StatesPanelLayout layoutOf (const RollContext& context)
{
    const auto& panel = panelOf (context);
    return statesPanelLayout (context.surface.geometry(), panel.stateCount(), panel.dawHelpOpen);
}

// The same condition as statesPanelShown in the registration code; the two must agree, or an
// undrawn panel would take presses.
bool panelShown (const RollContext& context)
{
    return context.state.panels.statesPanelOpen && ! context.state.panels.helpShown;
}

/** The row (index into the list) under the point, -1 none. */
int rowAt (const StatesPanelLayout& l, juce::Point<float> at)
{
    for (size_t i = 0; i < l.rows.size(); ++i)
        if (l.rows[i].contains (at))
            return (int) i;
    return -1;
}

/** The field goes after the call that closed it returns (it may be that field's own key call). */
void retireLater (std::unique_ptr<juce::TextEditor> field)
{
    if (field == nullptr)
        return;
    // Hiding and detaching happen at once, so the field is gone from the screen; only its deletion
    // waits for the message loop.
    field->setVisible (false);
    if (auto* parent = field->getParentComponent())
        parent->removeChildComponent (field.get());
    // callAsync stores a std::function, whose captures must be copyable, so a unique_ptr cannot be
    // captured and ownership passes through the raw pointer.
    auto* raw = field.release();
    juce::MessageManager::callAsync ([raw] { delete raw; });
}

/** Another pattern shown in the roll drops an open rename field unstored: the id it renames is a
    state of the sketch it was opened on, and the other sketch may have a state of that id. */
void dropStateRenameOnModelSwitch (const RollContext& context)
{
    auto& panel = panelOf (context);
    // Hooked once per panel state and left in place; with no field open, the hook's call to
    // commitStateRename returns at once.
    if (panel.modelSwitchHooked)
        return;
    panel.modelSwitchHooked = true;
    modelswitch::alsoOnModelSwitch (context, [] (const RollContext& c) { commitStateRename (c, false); });
}

void runMenuItem (const RollContext& context, int item, int stateId)
{
    auto* sequence = context.model.model();
    // The other items pass straight on, and so does keeping a state while some state is current or
    // the roll has no notes.
    if (item == keepItem && sequence != nullptr && sequence->currentStateId() == 0 && sequence->noteCount() > 0
        && stateId != sequence->currentStateId())
    {
        // Keeping another state would drop the notes being edited, which belong to no state.
        context.state.panels.warning.show ("Log your notes first", "They belong to no state - + LOG keeps them before you drop the others.");
        context.host.repaintRoll();
        return;
    }
    deferred::runStateMenuItem (context, item, stateId);
}
} // namespace

// Binding again replaces the hooks with equal ones, so calling this on each press does no harm.
void bindStateHooks (const RollContext& context)
{
    auto& hooks = context.hooks;
    const RollContext* ctx = &context;
    hooks.switchToSketchState = [ctx] (int id) { sketchStates::switchSketchState (*ctx, id, false); };
    hooks.openStateRename = [ctx] (int id) { beginStateRename (*ctx, id); };
    hooks.refreshStatesPanel = [ctx] { sketchStates::refreshAfterStateChange (*ctx); };
}

bool statesPanelMouseDown (const RollContext& context, const RollPress& press)
{
    if (! panelShown (context))
        return false;
    auto& panel = panelOf (context);
    // Read before the layout, because the number of row boxes follows the state count.
    sketchStates::readStates (context, panel);
    const auto l = layoutOf (context);
    const auto at = press.point();
    // A press outside leaves before the commit below, so this function does not close an open
    // rename field for it.
    if (! l.panel.contains (at))
        return false;
    bindStateHooks (context);
    // Closing a field rereads the list, so the branches below index panel.states afresh. A rename
    // changes no count, which keeps the layout above valid.
    commitStateRename (context, true);

    const bool right = press.mods.isPopupMenu();
    if (l.close.contains (at))
    {
        context.state.panels.statesPanelOpen = false;
        context.state.layoutStale = true;
    }
    else if (l.helpButton.contains (at))
    {
        panel.dawHelpOpen = ! panel.dawHelpOpen;
        context.state.layoutStale = true;
    }
    else if (const int pill = [&] {
                 // The search sits in the condition so that it runs only when the earlier controls
                 // missed; -1 sends the press on to the next branch.
                 for (int i = 0; i < 3; ++i)
                     if (l.pills[(size_t) i].contains (at))
                         return i;
                 return -1;
             }();
             pill >= 0)
    {
        if (auto* p = processor::settingsFacet (context.services.processor))
        {
            // The pill's index is itself the stored timing value, and the toasts follow the same
            // order. Without a processor the press changes nothing but still counts as handled.
            p->processorSettings().stateAutoTiming.exchange (pill);
            const char* const toasts[] = { "DAW switches land instantly (notes in progress are picked up)",
                                           "DAW switches land on the next bar line", "DAW switches land at the next loop" };
            context.showToast (toasts[pill], 2200);
        }
    }
    else if (l.log.contains (at))
    {
        // A right press on the tab is swallowed without logging.
        if (! right)
            sketchStates::logSketchState (context, {});
    }
    else if (const int row = rowAt (l, at); row >= 0 && panel.states != nullptr && row < panel.stateCount())
    {
        // Copied out because beginStateRename rereads the list, which may replace the one this id
        // was taken from.
        const int id = (*panel.states)[(size_t) row].id;
        // A double-click arrives as two presses: the first asks for a switch, the second opens the
        // rename field.
        if (right)
            showStateRowMenu (context, id);
        else if (press.clicks >= 2)
            beginStateRename (context, id);
        else
            sketchStates::switchSketchState (context, id, true);
    }
    context.host.repaintRoll();
    return true;
}

void showStateRowMenu (const RollContext& context, int stateId)
{
    juce::PopupMenu menu;
    menu.addItem (switchNowItem, "Switch now");
    menu.addItem (renameItem, "Rename...");
    menu.addItem (keepItem, "Keep this one (drop the others)");
    menu.addSeparator();
    menu.addItem (deleteItem, "Delete");
    // The answer carries the state's id and not its row, since rows may have moved by the time an
    // item is chosen.
    auto answer = menuCallbacks::forMenu (later::RollRef (context), { switchNowItem, renameItem, keepItem, deleteItem },
                                          [stateId] (const RollContext& c, int chosen) { runMenuItem (c, chosen, stateId); });
    if (const auto& present = panelOf (context).presentMenu)
        present (menu, std::move (answer));
    else
        menu.showMenuAsync (uikit::menuPlacement::besidePoint (menu, juce::Desktop::getMousePosition(), context.hooks.rollComponent(), 2), std::move (answer));
}

void beginStateRename (const RollContext& context, int stateId)
{
    // Text in a field that is still open is discarded here. Presses on the panel have already
    // stored theirs, so this matters for calls through the menu or the hook.
    commitStateRename (context, false);
    auto& panel = panelOf (context);
    sketchStates::readStates (context, panel);
    const auto l = layoutOf (context);
    juce::Rectangle<float> row;
    if (panel.states != nullptr)
        for (size_t i = 0; i < panel.states->size() && i < l.rows.size(); ++i)
            if ((*panel.states)[i].id == stateId)
                row = l.rows[i];
    auto* roll = context.host.rollComponent();
    const auto* state = panel.find (stateId);
    // An empty rectangle means the id was not found among the rows. Leaving here, before anything
    // is stored, keeps renamingStateId at -1.
    if (row.getWidth() <= 0.0f || row.getHeight() <= 0.0f || state == nullptr || roll == nullptr)
        return;

    dropStateRenameOnModelSwitch (context);
    panel.renamingStateId = stateId;
    auto field = std::make_unique<juce::TextEditor> ("stateRename");
    field->setMultiLine (false);
    field->setInputRestrictions (24);
    field->setFont (uikit::uiFontSemiBold (11.0f));
    field->setIndents (4, 1);
    const auto accent = context.services.themes != nullptr ? context.services.themes->accent() : juce::Colour (0xff38bdf8);
    field->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1117));
    field->setColour (juce::TextEditor::textColourId, juce::Colour (0xfff1f5f9));
    field->setColour (juce::TextEditor::outlineColourId, accent);
    field->setColour (juce::TextEditor::focusedOutlineColourId, accent);
    field->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    field->setText (state->name, false);
    field->selectAll();
    const RollContext* ctx = &context;
    deferred::attachInlineField (*field, [ctx] (bool commit) { commitStateRename (*ctx, commit); }, true);
    const float s = context.surface.geometry().uiScale();
    // The field starts inside the thumbnail cell, which spans 20 to 76 at scale 1, and so covers
    // the name at 84. A row 240 wide gives a width of 240 - 70 - 50 = 120, leaving the end of the
    // note count visible.
    const float x = row.getX() + 70.0f * s;
    field->setBounds ((int) x, (int) (row.getY() + 2.0f), juce::jmax (0, (int) juce::jmax (row.getRight() - x, 0.0f) - 50),
                      juce::jmax (0, (int) row.getHeight() - 4));
    roll->addAndMakeVisible (*field);
    // JUCE can give the keyboard focus only to a component that is on screen.
    if (roll->isShowing())
        field->grabKeyboardFocus();
    // The roll merely refers to its child; the panel state owns the field until commitStateRename
    // takes it out.
    panel.renameField = std::move (field);
}

void commitStateRename (const RollContext& context, bool commit)
{
    auto& panel = panelOf (context);
    if (panel.renameField == nullptr)
        return;
    // The member is emptied first, so if hiding the field calls back into this function, the
    // nested call returns at the top.
    auto field = std::move (panel.renameField);
    const auto text = field->getText().trim();
    const int id = panel.renamingStateId;
    panel.renamingStateId = -1;
    retireLater (std::move (field));
    auto* sequence = context.model.model();
    // A name that is blank after trimming leaves the old one in place.
    if (commit && id > 0 && text.isNotEmpty() && sequence != nullptr)
    {
        // A new list with the one name changed replaces the old (readers keep the list they hold).
        auto renamed = model::NoteSequence::copyStates (sequence->getStates());
        bool found = false;
        for (auto& state : *renamed)
            if (state.id == id)
            {
                state.name = text;
                found = true;
            }
        // If the state was deleted while its field was open, no list is installed.
        if (found)
        {
            // Installing a list empties the queue: a queued switch is queued again.
            const int queued = sequence->pendingStateId();
            sequence->setStates (*renamed, sequence->currentStateId(), sequence->nextStateId());
            if (queued != 0)
                sequence->queueState (queued);
        }
    }
    sketchStates::readStates (context, panel);
    context.host.repaintRoll();
}

bool hoverStatesPanel (const RollContext& context, const RollPress& pointer)
{
    if (! panelShown (context))
        return false;
    // Unlike a press, hovering does not reread the sketch; it works on the rows as last read.
    const auto l = layoutOf (context);
    const auto at = pointer.point();
    if (! l.panel.contains (at))
        return false;
    bool control = l.close.contains (at) || l.log.contains (at) || l.helpButton.contains (at) || rowAt (l, at) >= 0;
    bool pill = false;
    for (const auto& r : l.pills)
        pill = pill || r.contains (at);
    context.host.setRollCursor (control || pill ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    auto& hover = context.state.hover;
    if (l.helpButton.contains (at))
        hover.hoverHelp = "States from your DAW: automate the \"State\" parameter - Off, 1, 2, 3... picks the numbered row (click for more)";
    else if (pill)
        hover.hoverHelp = "When a DAW-automated state change lands: instantly, on the next bar line, or at the next loop";
    // Repainted on each move over the panel, so the "?" both lights up and goes dark again; the
    // margin of 3 takes in its outline.
    context.host.repaintRollArea (l.helpButton.expanded (3.0f).getSmallestIntegerContainer());
    return true;
}
} // namespace glimmerkey::pianoroll::statesPanel
