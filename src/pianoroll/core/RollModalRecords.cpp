#include "pianoroll/core/RollModalRecords.h"

#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"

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
// panel take presses while open but leave the tools' keys and wheel alone.
constexpr ModalPlace modalOrder[] = {
    { "scanAudio", "scanAudioModal", false },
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
            return;
        }
    knownOrReported (false, "modal", name);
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
    return e.record.isOpen ? e.record.isOpen (state) : e.open;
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
    for (const auto& e : entries)
        if (std::strcmp (e.candidate, candidate) == 0 && isOpen (e, context.state))
            if (! e.record.press || e.record.press (context, p))
                return true;
    return false;
}

bool RollModalRecords::key (const RollContext& context, const juce::KeyPress& k) const
{
    for (const auto& e : entries)
        if (e.blocksRoll && isOpen (e, context.state) && e.record.key && e.record.key (context, k))
            return true;
    return false;
}

bool RollModalRecords::wheel (const RollContext& context, const RollWheel& w) const
{
    for (const auto& e : entries)
        if (e.blocksRoll && isOpen (e, context.state))
            if (! e.record.wheel || e.record.wheel (context, w))
                return true;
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
