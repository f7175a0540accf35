#include "pianoroll/core/RollModalRecords.h"

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollState.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
struct ModalPlace
{
    const char* name;
    const char* candidate;
    bool blocksRoll;
};

// The order the press tries them in. The Scan Audio modal has its own early candidate; the export
// modal and the Design panel come after the note bookkeeping; the link confirmation and the link
// panel take presses while open but leave the tools' keys and wheel alone. "Save as Pattern" and
// the custom chord editor dim the whole roll and take every press, so they are overlays.
constexpr ModalPlace modalOrder[] = {
    { "scanAudio", "scanAudioModal", false },
    { "saveStampDialog", "inRollModals", true },
    { "customChordEditor", "inRollModals", true },
    { "setPitch", "inRollModals", true },
    { "stretchBpm", "inRollModals", true },
    { "playbackSettings", "inRollModals", true },
    { "tuningSnap", "inRollModals", true },
    { "mpeDefaults", "inRollModals", true },
    { "recording", "inRollModals", true },
    { "preferences", "inRollModals", true },
    { "camera", "inRollModals", true },
    { "synthLinkConfirm", "inRollModals", false },
    { "linkPanel", "inRollModals", false },
    // The sketch states panel: its presses are the header controls' (it takes none here); it is
    // stacked with the others so that Escape closes it when it lies on top.
    { "statesPanel", "inRollModals", false },
    { "export", "exportAndDesign", true },
    { "design", "exportAndDesign", true },
};
} // namespace

RollModalRecords::RollModalRecords()
{
    for (const auto& p : modalOrder)
        entries.push_back ({ p.name, p.candidate, p.blocksRoll, {}, false });
}

bool RollModalRecords::bind (const char* name, RollModalRecord record)
{
    for (auto& e : entries)
        if (std::strcmp (e.name, name) == 0)
        {
            if (e.bound)
                namedStepsBoundTwice().push_back (name);
            e.record = std::move (record);
            e.bound = true;
            return true;
        }
    return knownOrReported (false, "modal", name);
}

void RollModalRecords::setOpen (const char* name, bool open)
{
    for (auto& e : entries)
        if (std::strcmp (e.name, name) == 0)
        {
            e.open = open;
            // Opened again while open (from under another): it comes to the top.
            e.stamp = open ? nextOpenStamp() : 0u;
            return;
        }
    knownOrReported (false, "modal", name);
}

void RollModalRecords::setPaintSlot (const char* name, int slot)
{
    for (auto& e : entries)
        if (std::strcmp (e.name, name) == 0)
            e.paintSlot = slot;
}

bool RollModalRecords::isBound (const char* name) const noexcept
{
    for (const auto& e : entries)
        if (std::strcmp (e.name, name) == 0)
            return e.bound;
    return false;
}

bool RollModalRecords::canShow (const char* name) const noexcept
{
    for (const auto& e : entries)
        if (std::strcmp (e.name, name) == 0)
            return e.bound && (e.record.paint || e.record.press || e.record.key);
    return false;
}

bool RollModalRecords::isOpen (const Entry& e, const RollState& state) const
{
    // A modal the registry keeps open counts before its folder has bound a record: openers ask
    // canShow first, so only a test opens one unbound.
    const bool open = e.record.isOpen ? e.record.isOpen (state) : e.open;
    // A record that keeps its own open state is stamped when first seen open.
    if (! open)
        e.stamp = 0;
    else if (e.stamp == 0)
        e.stamp = nextOpenStamp();
    return open;
}

std::vector<const RollModalRecords::Entry*> RollModalRecords::openByStamp (const RollState& state) const
{
    std::vector<const Entry*> open;
    for (const auto& e : entries)
        if (isOpen (e, state))
            open.push_back (&e);
    std::stable_sort (open.begin(), open.end(), [] (const Entry* a, const Entry* b) { return a->stamp < b->stamp; });
    return open;
}

unsigned RollModalRecords::topmostStamp (const RollState& state, bool overlaysOnly) const
{
    unsigned top = 0;
    for (const auto* e : openByStamp (state))
        if (! overlaysOnly || e->blocksRoll)
            top = std::max (top, e->stamp);
    return top;
}

bool RollModalRecords::closeTopmost (const RollContext& context, const juce::KeyPress& escape)
{
    const auto open = openByStamp (context.state);
    if (open.empty())
        return false;
    const auto& top = *open.back();
    if (top.record.key && top.record.key (context, escape))
        return true;
    if (top.record.close)
        top.record.close (context);
    else if (! top.record.isOpen)
        setOpen (top.name, false);
    else
        return false;
    context.host.repaintRoll();
    return true;
}

juce::Rectangle<int> RollModalRecords::paintStacked (const char* name, const RollPaintContext& context) const
{
    std::vector<const Entry*> painted;
    const Entry* self = nullptr;
    int highestSlot = -1;
    for (const auto* e : openByStamp (context.state))
        if (e->record.paint)
        {
            painted.push_back (e);
            highestSlot = std::max (highestSlot, e->paintSlot);
            if (std::strcmp (e->name, name) == 0)
                self = e;
        }
    if (self == nullptr)
        return {};
    if (painted.size() == 1)
        return self->record.paint (context);
    if (self->paintSlot != highestSlot)
        return {};
    juce::Rectangle<int> drawn;
    for (const auto* e : painted)
        drawn = drawn.getUnion (e->record.paint (context));
    return drawn;
}

bool RollModalRecords::anyOverlayOpen (const RollState& state) const
{
    for (const auto& e : entries)
        if (e.blocksRoll && isOpen (e, state))
            return true;
    return false;
}

bool RollModalRecords::isOpen (const char* name, const RollState& state) const
{
    for (const auto& e : entries)
        if (std::strcmp (e.name, name) == 0)
            return isOpen (e, state);
    return false;
}

std::vector<const char*> RollModalRecords::openNames (const RollState& state) const
{
    std::vector<const char*> names;
    for (const auto& e : entries)
        if (isOpen (e, state))
            names.push_back (e.name);
    return names;
}

bool RollModalRecords::press (const char* candidate, const RollContext& context, const RollPress& p) const
{
    // An overlay opened later lies over the others: they leave the press to it, wherever in the
    // press order its own candidate comes.
    const unsigned topOverlay = topmostStamp (context.state, true);
    for (const auto& e : entries)
        if (std::strcmp (e.candidate, candidate) == 0 && isOpen (e, context.state) && e.stamp >= topOverlay)
            if (! e.record.press || e.record.press (context, p))
                return true;
    return false;
}

const char* RollModalRecords::pressOverRoll (const RollContext& context, const RollPress& p) const
{
    const auto open = openByStamp (context.state);
    for (auto e = open.rbegin(); e != open.rend(); ++e)
    {
        // Under an overlay nothing is offered here: the overlays take their presses in order.
        if ((*e)->blocksRoll)
            return nullptr;
        if (! (*e)->record.press || (*e)->record.press (context, p))
            return (*e)->candidate;
    }
    return nullptr;
}

bool RollModalRecords::key (const RollContext& context, const juce::KeyPress& k) const
{
    const auto open = openByStamp (context.state);
    for (auto e = open.rbegin(); e != open.rend(); ++e)
        if ((*e)->blocksRoll && (*e)->record.key && (*e)->record.key (context, k))
            return true;
    return false;
}

bool RollModalRecords::wheel (const RollContext& context, const RollWheel& w) const
{
    const auto open = openByStamp (context.state);
    for (auto e = open.rbegin(); e != open.rend(); ++e)
        if ((*e)->blocksRoll)
            return ! (*e)->record.wheel || (*e)->record.wheel (context, w);
    return false;
}

bool isOverlayOpen (const RollState& state)
{
    const auto* records = state.panels.modals;
    return records != nullptr && records->anyOverlayOpen (state);
}

bool isModalOpen (const RollState& state, const char* name)
{
    const auto* records = state.panels.modals;
    return records != nullptr && records->isOpen (name, state);
}

void setModalOpen (RollState& state, const char* name, bool open)
{
    if (auto* records = state.panels.modals)
        records->setOpen (name, open);
}
} // namespace glimmerkey::pianoroll
