#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::spectral
{
/** Where renders of the sketch made for a scan go: a per-user folder ($XDG_RUNTIME_DIR/Glimmerkey/
    scan-renders, else ~/.cache/Glimmerkey/scan-renders), never the shared temporary folder where
    another user could plant the folder or a link in its place. Not created here. */
juce::File scanRenderFolder();

/** Creates the folder (mode 0700) when missing; false when it is a symbolic link, not a folder, or
    owned by another user. */
bool prepareScanRenderFolder (const juce::File& folder);

/** A new render's name: "scan-render-YYYYmmdd-HHMMSS-" and 8 hex digits of a random UUID, ".wav". */
juce::String newScanRenderName (juce::Time now);

/** Deletes the "scan-render-*.wav" files directly in the folder last written more than 48 hours
    before `now`; returns how many. Nothing when the folder is a link or not the user's. */
int removeOldScanRenders (const juce::File& folder, juce::Time now);
} // namespace glimmerkey::spectral
