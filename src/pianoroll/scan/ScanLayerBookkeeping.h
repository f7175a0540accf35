#pragma once

#include "spectral/ScanLayerControls.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's side of the spectrogram scan layers: adding, clearing, following the active layer
    and repainting when a layer's analysis publishes. */
namespace scanLayers
{
/** What a new layer is added with. */
struct NewLayer
{
    juce::String path;
    juce::String name;        ///< empty: the file's name
    double tempo = 0.0;       ///< the host tempo; not above 0: 120
    double anchorBeat = 0.0;  ///< where the file's first sample lies
    bool replaceActive = false;
    /** A render of the sketch made for the scan: deleted with its layer, or when the layer cannot be
        added. Only files inside the folder of scan renders are ever deleted. */
    bool deleteFileOnFailure = false;
    int channelMode = 0;      ///< 0 average, 1 first, 2 second channel
    int fftMode = 0;
    double fileTempo = -1.0;  ///< the tempo the file was made at; not above 0: unknown
    double sectionStartSec = -1.0, sectionEndSec = -1.0;
};

/** Where the roll renders audio it scans (the only place a failed add may delete from). */
juce::File temporaryRenderFolder();

/** Adds a layer for an existing file: refused for a missing file, and at 8 layers (with a warning)
    unless the active one is replaced. True when added. */
bool addScanLayer (const RollContext& context, const NewLayer& layer);
/** Opens the "Scan Audio" card for a chosen audio file; its Scan button adds the layer. */
void openScanAudio (const RollContext& context, const juce::File& file);
/** Removes every layer (and a shown extraction). */
void clearScanLayers (const RollContext& context);
/** Follows the set's active layer; returns its id (-1 none). */
int syncActiveScanLayer (const RollContext& context);
/** Gives every layer a callback that repaints the roll, posted to the message thread and only
    while the roll exists. */
void watchScanLayers (const RollContext& context);
/** Empty callbacks for every layer, so that no worker calls into a roll that is going away. */
void unwatchScanLayers (const RollContext& context);
} // namespace scanLayers
} // namespace glimmerkey::pianoroll
