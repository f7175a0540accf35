#include "pianoroll/keys/LauncherRows.h"

#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/stamps/AuditionKeyCapture.h"
#include "pianoroll/stamps/StampState.h"
#include "spectral/ScanLayerControls.h"


namespace glimmerkey::pianoroll
{
namespace
{
using K = juce::KeyPress;

bool stampKeyPicker (const RollContext& context, const K& key)
{
    auto& stamp = stampStateOf (context);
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
    table.bindKeyRow ("stampKeyPicker", stampKeyPicker);
    // Swaps the two compared scan layers; passes the key on when there is nothing to swap.
    table.add ("toggleScanAB", "Scan Layer A/B", CommandKeys::ofAction ("toggleScanAB"), [] (const RollContext& c, const K&) {
        auto* layers = c.services.scanLayers;
        if (layers == nullptr || ! layers->swapComparison())
            return false;
        scanLayers::syncActiveScanLayer (c);
        c.host.repaintRoll();
        return true;
    });
}
} // namespace glimmerkey::pianoroll
