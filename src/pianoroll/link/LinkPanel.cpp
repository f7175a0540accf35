/*
 * Connects this plug-in instance to the others in the process through the shared InstanceRegistry.
 * A press is tested against a freshly computed LinkPanelLayout and either acts at once or sets
 * moving or mergeActive in LinkPanelState, which dragLinkPanel then follows and releaseLinkPanel
 * ends. A synth swap takes two presses: pressLinkPanel fills the prompt and promptInstance, and
 * pressSynthPrompt carries it out or drops it. For an EDIT link, syncEditLink compares version
 * counters to decide which way notes travel. Code that moves, opens or closes a panel sets
 * layoutStale.
 */
#include "pianoroll/link/LinkPanel.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/DeferredCallbacks.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollInteraction.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/link/LinkPanelLayout.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/instances/InstanceRegistry.h"
#include "uikit/UiFonts.h"

#include <map>

namespace glimmerkey::pianoroll::linkPanel
{
namespace
{
using Instance = processor::InstanceRegistry::Instance;

LinkPanelState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<LinkPanelState>();
}

processor::InstanceRegistry& registry()
{
    return processor::InstanceRegistry::instance();
}

// Needs the full list with the caller in it, because linkPanelLayout takes one off the count for
// this instance's own row.
LinkPanelLayout layoutOf (const RollContext& context, const std::vector<processor::InstanceRegistry::InstanceInfo>& list)
{
    auto* p = context.services.processor;
    const bool editing = p != nullptr && processor::sketchFacet (p)->linkSource() != nullptr;
    return linkPanelLayout (context.surface.geometry(), (int) list.size(), stateOf (context).offset, editing);
}

// Keeps the order of the list: entry k here is row k of the layout, which is how a press finds its
// instance.
std::vector<processor::InstanceRegistry::InstanceInfo> othersIn (const std::vector<processor::InstanceRegistry::InstanceInfo>& list)
{
    std::vector<processor::InstanceRegistry::InstanceInfo> others;
    for (const auto& info : list)
        if (! info.isCaller)
            others.push_back (info);
    return others;
}

void toggleHidden (const RollContext& context, Instance instance)
{
    // Reads the registry's set first, so that the store below does not write back an outdated one.
    loadHiddenLinkInstances (context);
    auto& hidden = stateOf (context).hidden;
    // erase returns 0 when the instance was not in the set, which means it was visible and is now
    // to be hidden.
    if (hidden.erase (instance) == 0)
        hidden.insert (instance);
    storeHiddenLinkInstances (context);
}

// Works as a toggle: the row already linked is unlinked and its notes restored, while any other
// row asks to become the link.
void pressEdit (const RollContext& context, const processor::InstanceRegistry::InstanceInfo& info)
{
    auto& sketch = *processor::sketchFacet (context.services.processor);
    if (sketch.linkSource() != info.instance)
    {
        if (! sketch.followInstance (info.instance))
            showLinkNotice (context, info.displayName + " is already editing your notes");
        // Marks the version just linked as seen, so that syncEditLink does not take it for a new
        // edit and pull it again.
        context.state.timer.linkedSourceVersion = registry().versionOf (info.instance);
    }
    else
    {
        sketch.unfollowAndRestore();
    }
    context.model.syncNotes();
}

void startMerge (const RollContext& context, const RollPress& press, const processor::InstanceRegistry::InstanceInfo& info)
{
    auto& st = stateOf (context);
    st.mergeActive = true;
    st.mergeInstance = info.instance;
    st.mergeName = info.displayName;
    st.mergeColour = juce::Colour (info.colour);
    st.mergePosition = press.point();
    // The list is filled at the press and releaseLinkPanel adds exactly these notes, without
    // asking the registry again.
    st.mergeNotes.clear();
    // The notes of the dragged row's instance only: display names need not be unique.
    for (auto& linked : registry().copyNotesOf (selfOf (context), {}))
        if (linked.instance == info.instance)
            st.mergeNotes.push_back (std::move (linked.note));
    // Closing the panel uncovers the note grid under it, where the notes are to be dropped.
    context.state.panels.linkPanelOpen = false;
    context.state.layoutStale = true;
}

// Takes the field off the roll now but deletes it from a later message. commitLinkRename is
// reached from the field's own callback, so deleting it here could destroy a component whose code
// is still running further up the stack.
void retireField (std::unique_ptr<juce::TextEditor> field)
{
    if (field == nullptr)
        return;
    field->setVisible (false);
    if (auto* parent = field->getParentComponent())
        parent->removeChildComponent (field.get());
    // Ownership goes to a raw pointer because callAsync takes a std::function, which needs a
    // copyable lambda, and a captured unique_ptr is not copyable.
    auto* raw = field.release();
    juce::MessageManager::callAsync ([raw] { delete raw; });
}
} // namespace

bool linkPanelAvailable (const RollContext& context)
{
    auto* p = context.services.processor;
    return p != nullptr && ! processor::settingsFacet (p)->isStandalone();
}

Instance selfOf (const RollContext& context)
{
    auto* p = context.services.processor;
    return p != nullptr ? processor::sketchFacet (p)->selfInstance() : nullptr;
}

void loadHiddenLinkInstances (const RollContext& context)
{
    if (context.services.processor != nullptr)
        stateOf (context).hidden = registry().loadHiddenInstances (selfOf (context));
}

void storeHiddenLinkInstances (const RollContext& context)
{
    if (context.services.processor != nullptr)
        registry().storeHiddenInstances (selfOf (context), stateOf (context).hidden);
}

void showLinkNotice (const RollContext& context, const juce::String& text)
{
    auto& panels = context.state.panels;
    // A new notice replaces the one showing and starts again at full alpha.
    panels.linkNotice = text;
    panels.linkNoticeAlpha = 1.0f;
    context.host.startRollTimer (idleTickMs);
}

bool pressLinkPanel (const RollContext& context, const RollPress& press)
{
    if (! context.state.panels.linkPanelOpen || ! linkPanelAvailable (context))
        return false;
    const auto list = registry().otherInstances (selfOf (context));
    const auto l = layoutOf (context, list);
    const auto at = press.point();
    // The panel floats beside the work: a press elsewhere leaves it open and reaches the roll,
    // so the tools keep drawing while it shows.
    if (! l.panel.contains (at))
        return false;
    auto& st = stateOf (context);
    const auto others = othersIn (list);

    if (l.close.contains (at))
    {
        // The close button lies inside the title band and so is tested before it; the other way
        // round, closing would start a move.
        context.state.panels.linkPanelOpen = false;
        context.state.layoutStale = true;
    }
    else if (l.titleBand.contains (at))
    {
        st.moving = true;
        // Stores the pointer's distance from the offset, so the panel does not jump when the drag
        // begins. Pressing at x 500 with offset 20 stores 480; dragging to 530 then gives offset
        // 50.
        st.moveStart = at - st.offset;
    }
    else if (! l.ownEye.isEmpty() && l.ownEye.contains (at))
    {
        // The layout gives this eye an area only while an EDIT link is held and another instance
        // is listed. This instance then goes in and out of the hidden set like any other.
        toggleHidden (context, selfOf (context));
    }
    else
    {
        // The four areas of a row do not overlap, so the order of these tests is free. A press
        // between them does nothing but still counts as taken.
        for (int k = 0; k < (int) others.size(); ++k)
        {
            const auto& info = others[(size_t) k];
            if (l.editButton (k).contains (at))
            {
                pressEdit (context, info);
                break;
            }
            if (l.synthButton (k).contains (at))
            {
                auto& prompt = context.state.overlays.synthSwap;
                prompt.open = true;
                // True when this row's instance already supplies the synth; confirming then gives
                // back the own synth instead of swapping.
                prompt.restoring = processor::sketchFacet (context.services.processor)->synthSource() == info.instance;
                prompt.otherName = info.displayName;
                // The prompt is answered by a later press, so the instance is kept in the state
                // until then.
                st.promptInstance = info.instance;
                context.state.layoutStale = true;
                break;
            }
            if (l.previewBox (k).contains (at))
            {
                startMerge (context, press, info);
                break;
            }
            if (l.eyeArea (k).contains (at))
            {
                toggleHidden (context, info.instance);
                break;
            }
        }
    }
    context.host.repaintRoll();
    return true;
}

bool pressSynthPrompt (const RollContext& context, const RollPress& press)
{
    auto& prompt = context.state.overlays.synthSwap;
    if (! prompt.open || context.services.processor == nullptr)
        return false;
    const auto& layout = context.surface.layout();
    const auto at = press.point();
    auto& st = stateOf (context);
    if (layout.boundsOf ("synthSwapConfirm").contains (at))
    {
        auto& sketch = *processor::sketchFacet (context.services.processor);
        // The hosted instrument's windows close before the instrument under them goes, and only
        // then: a refused swap leaves them open.
        if (prompt.restoring)
        {
            if (st.onBeforeSynthSwap)
                st.onBeforeSynthSwap();
            sketch.restoreOwnSynth();
        }
        else
        {
            if (! sketch.playThroughLinkedSynth (st.promptInstance, st.onBeforeSynthSwap))
                showLinkNotice (context, prompt.otherName + " is already using your synth");
        }
        // The prompt closes after a refused swap too; the notice is what tells the user.
        prompt.open = false;
    }
    else if (layout.boundsOf ("synthSwapCancel").contains (at) || ! layout.boundsOf ("synthSwapPanel").contains (at))
    {
        prompt.open = false;
    }
    else
    {
        // A press on the prompt but on neither button is swallowed, and the prompt stays open with
        // promptInstance kept for the next press.
        return true;
    }
    // Reached on confirm and on cancel, so no instance is held once the prompt has closed.
    st.promptInstance = nullptr;
    context.state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}

DragOutcome dragLinkPanel (const RollContext& context, const RollPress& pointer)
{
    auto& st = stateOf (context);
    if (st.mergeActive)
    {
        st.mergePosition = pointer.point();
        return DragOutcome::taken;
    }
    if (st.moving)
    {
        // The offset is stored unclamped; linkPanelLayout limits the resulting position, so the
        // panel stops at the edge while the pointer may go on.
        st.offset = pointer.point() - st.moveStart;
        context.state.layoutStale = true;
        return DragOutcome::taken;
    }
    return DragOutcome::goOn;
}

ReleaseOutcome releaseLinkPanel (const RollContext& context, const RollPress& pointer)
{
    auto& st = stateOf (context);
    if (st.moving)
    {
        st.moving = false;
        context.host.repaintRoll();
        return ReleaseOutcome::done;
    }
    if (! st.mergeActive)
        return ReleaseOutcome::goOn;
    // Cleared before the drop is judged: a release outside the grid ends the merge as well and
    // just adds nothing.
    st.mergeActive = false;
    auto* sequence = context.model.model();
    if (sequence != nullptr && ! st.mergeNotes.empty() && context.surface.geometry().noteGridArea().contains (pointer.point()))
    {
        // Group ids belong to the other instance's counter: merged groups get fresh local ids.
        const model::EditTransaction edit (*sequence);
        // Maps each incoming group id to its new local one, so that notes grouped there stay
        // grouped here.
        std::map<int, int> groups;
        const int groupBase = [&] {
            int largest = 0;
            for (const auto& n : context.model.notes())
                largest = juce::jmax (largest, n.groupId);
            return largest;
        }();
        for (auto note : st.mergeNotes)
        {
            if (note.groupId > 0)
            {
                // With 4 as the largest local id, incoming groups 7, 7, 2 become 5, 5, 6: emplace
                // leaves the entry for the second 7 alone, and the map's size supplies the next
                // number. Ids of 0 or below are kept.
                auto [it, added] = groups.emplace (note.groupId, groupBase + (int) groups.size() + 1);
                note.groupId = it->second;
            }
            sequence->addNote (std::move (note));
        }
    }
    st.mergeNotes.clear();
    st.mergeInstance = nullptr;
    // Runs after the transaction has left its scope, so the roll reads the finished edit.
    context.model.syncNotes();
    context.host.repaintRoll();
    return ReleaseOutcome::done;
}

bool doubleClickLinkName (const RollContext& context, const RollPress& press)
{
    if (! context.state.panels.linkPanelOpen || ! linkPanelAvailable (context))
        return false;
    const auto l = layoutOf (context, registry().otherInstances (selfOf (context)));
    if (! l.ownRow.contains (press.point()))
        return false;
    beginLinkRename (context);
    return true;
}

void beginLinkRename (const RollContext& context)
{
    auto& st = stateOf (context);
    auto* roll = context.host.rollComponent();
    // With a field already open this does nothing, so the text being typed is kept.
    if (st.renameField != nullptr || context.services.processor == nullptr || roll == nullptr)
        return;
    const auto l = layoutOf (context, registry().otherInstances (selfOf (context)));
    auto field = std::make_unique<juce::TextEditor> ("linkRename");
    field->setMultiLine (false);
    field->setInputRestrictions (32);
    field->setFont (uikit::uiFontSemiBold (12.0f));
    const auto accent = context.services.themes != nullptr ? context.services.themes->accent() : juce::Colour (0xff38bdf8);
    field->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1117));
    field->setColour (juce::TextEditor::textColourId, juce::Colour (0xfff1f5f9));
    field->setColour (juce::TextEditor::outlineColourId, accent);
    field->setColour (juce::TextEditor::focusedOutlineColourId, accent);
    field->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3b82f6));
    field->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    field->setText (registry().getDisplayName (selfOf (context)), false);
    field->selectAll();
    // The callback holds a pointer to the context, not a copy, so the context must outlive the
    // field.
    const RollContext* ctx = &context;
    deferred::attachInlineField (*field, [ctx] (bool commit) { commitLinkRename (*ctx, commit); }, true);
    const auto row = l.ownRow;
    // Leaves 28 free at the left of the row and 30 at the right: a row 280 wide gives a field of
    // 222.
    field->setBounds (juce::roundToInt (row.getX() + 28.0f), juce::roundToInt (row.getY() + 4.0f),
                      juce::roundToInt (juce::jmax (0.0f, juce::jmax (0.0f, row.getWidth() - 28.0f) - 30.0f)), 20);
    roll->addAndMakeVisible (*field);
    // JUCE expects a component to be on screen before it grabs the keyboard focus.
    if (roll->isShowing())
        field->grabKeyboardFocus();
    // Stored last: until here commitLinkRename finds no field and returns.
    st.renameField = std::move (field);
}

void commitLinkRename (const RollContext& context, bool commit)
{
    auto& st = stateOf (context);
    if (st.renameField == nullptr)
        return;
    // Moved out of the state first, so that a second call, such as one from the focus lost when
    // the field is hidden, finds nothing and returns.
    auto field = std::move (st.renameField);
    auto* p = context.services.processor;
    if (commit && p != nullptr)
    {
        auto name = field->getText().trim();
        if (name.isEmpty())
            name = "Glimmerkey";
        // The name goes to both the registry, which beginLinkRename reads it back from, and the
        // sketch.
        registry().setInstanceName (selfOf (context), name);
        processor::sketchFacet (p)->setInstanceName (name);
    }
    retireField (std::move (field));
    context.host.repaintRoll();
}

void syncEditLink (const RollContext& context)
{
    auto* p = context.services.processor;
    auto* sequence = context.model.model();
    // A gesture only postpones the sync: the versions still differ at a later call, which then
    // does the work.
    if (p == nullptr || sequence == nullptr || isInteracting (context))
        return;
    auto& sketch = *processor::sketchFacet (p);
    const auto target = sketch.linkSource();
    if (target == nullptr)
        return;
    auto& seen = context.state.timer.linkedSourceVersion;
    // Local edits are checked first, so when both sides have changed this step pushes and does not
    // pull.
    if (sequence->version() != sketch.linkSyncedVersion())
    {
        sketch.pushLinkedEdits();
        // Read after the push, so that this side's own edits do not look like remote ones. If the
        // push takes the target from 8 to 9, seen becomes 9 and the next step finds no difference.
        seen = registry().versionOf (target);
    }
    else if (const auto version = registry().versionOf (target); version != seen)
    {
        seen = version;
        sketch.pullLinkedNotes();
        // The pull changed the sequence, so the roll's notes are brought up to date before the
        // repaint.
        context.model.syncNotes();
        context.host.repaintRoll();
    }
}
} // namespace glimmerkey::pianoroll::linkPanel
