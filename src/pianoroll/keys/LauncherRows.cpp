#include "pianoroll/keys/LauncherRows.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/keys/RollCommandTable.h"
#include "pianoroll/stamps/AuditionKeyCapture.h"
#include "prefs/PreferenceAccessors.h"
#include "spectral/ScanLayerSet.h"

#include <iterator>

namespace glimmerkey::pianoroll
{
namespace
{
using K = juce::KeyPress;

constexpr const char* waiting[] = {
    "toggleFreeTransform", "grooveDialog", "quantizeDialog", "repeatQuantize",
    "simplify",            "equation",
    "tune",      "tuneDialog",  "copyLaneRange",  "pasteIntoLane",
};

bool freeTransformKeyOn (const RollContext& c)
{
    return c.services.preferences == nullptr || prefs::PreferenceAccessors (*c.services.preferences).freeTransformShortcut();
}

/** A row waiting for its launcher takes its key and changes nothing, as the launcher will when
    its guard (a selection, a closed dialog) fails: the key must not reach a later row. */
bool takeKey (const RollContext&, const K&)
{
    return true;
}

void addIfMissing (RollCommandTable& table, const char* id, const juce::String& label, CommandKeys keys,
                   RollCommandTable::Handler handler)
{
    if (! table.has (id))
        table.add (id, label, std::move (keys), std::move (handler));
}

bool stampKeyPicker (const RollContext& context, const K& key)
{
    auto& stamp = context.state.stamp;
    if (! stamp.auditionKeyCapture)
        return false;
    if (stamp.auditionKeyChip.getWidth() <= 0.0f || stamp.auditionKeyChip.getHeight() <= 0.0f)
    {
        // The picker was never drawn: it cannot be what the user is typing at.
        stamp.auditionKeyCapture = false;
        return false;
    }
    return captureAuditionKey (context, key);
}
} // namespace

void registerLauncherRows (RollCommandTable& table)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto ofAction = CommandKeys::ofAction;
    const auto ctrlOf = CommandKeys::ctrlOf;
    const auto exactly = [] (std::initializer_list<K> keys) { return CommandKeys::exactly (keys); };

    table.bindKeyRow ("stampKeyPicker", stampKeyPicker);

    // Free Transform opens on the selection (or applies) with Ctrl+T unless switched off.
    addIfMissing (table, "toggleFreeTransform", "Free Transform", exactly ({ K ('T', ctrl, 0) }),
                  [] (const RollContext& c, const K&) { return freeTransformKeyOn (c); });
    addIfMissing (table, "grooveDialog", "Groove...", exactly ({ K ('G', shift, 0) }), takeKey);
    addIfMissing (table, "quantizeDialog", "Quantize...", exactly ({ K ('Q', shift, 0) }), takeKey);
    addIfMissing (table, "repeatQuantize", "Quantize Again", exactly ({ K ('Q', {}, 0) }), takeKey);
    // Ctrl+Q passes on when no simplify launcher ran.
    addIfMissing (table, "simplify", "Simplify...", exactly ({ K ('Q', ctrl, 0) }),
                  [] (const RollContext&, const K&) { return false; });
    addIfMissing (table, "equation", "Equation...", ofAction ("equation"), takeKey);
    addIfMissing (table, "tune", "Tune", ofAction ("tune"), takeKey);
    addIfMissing (table, "tuneDialog", "Tune...", ctrlOf ("tune"), takeKey);
    // The lane clipboard passes Ctrl+C and Ctrl+V on to the notes while no lane range applies.
    addIfMissing (table, "copyLaneRange", "Copy Lane Range", exactly ({ K ('C', ctrl, 0) }),
                  [] (const RollContext&, const K&) { return false; });
    addIfMissing (table, "pasteIntoLane", "Paste Into Lane", exactly ({ K ('V', ctrl, 0) }),
                  [] (const RollContext&, const K&) { return false; });

    // Swaps the two compared scan layers; passes the key on when there is nothing to swap.
    addIfMissing (table, "toggleScanAB", "Scan Layer A/B", ofAction ("toggleScanAB"), [] (const RollContext& c, const K&) {
        auto* layers = c.services.scanLayers;
        if (layers == nullptr || ! layers->swapComparison())
            return false;
        scanLayers::syncActiveScanLayer (c);
        c.host.repaintRoll();
        return true;
    });
}

const char* const* waitingLauncherIds (int& count) noexcept
{
    count = (int) std::size (waiting);
    return waiting;
}
} // namespace glimmerkey::pianoroll
