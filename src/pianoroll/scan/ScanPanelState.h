#pragma once

#include "pianoroll/core/ScrollableArea.h"
#include "spectral/trace/ScanTrace.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The scan panel's two scrolled parts: its list of layers (four rows show) and its body. */
struct ScanPanelScroll
{
    juce::Rectangle<float> layerList;
    int firstLayerRow = 0;
    ScrollableArea body;
    bool locked = false; ///< a running extraction holds the body still
};

/** The frequencies the scan display is limited to, in Hz; both 0: no range. */
struct ScanFrequencyRange
{
    double lowHz = 0.0, highHz = 0.0;
};

/** The scan panel's own state: its place, its look choices, its scrolls (the wheel steps read them)
    and the display's frequency range (the spectrogram's painting reads it). */
struct ScanPanelState
{
    ScanPanelScroll scroll;
    ScanFrequencyRange range;
    juce::Point<float> offset; ///< the user's displacement from the panel's home place
    bool collapsed = false;    ///< only the header shows
    bool traceEnabled = false;
    bool advancedOpen = false; ///< LOOK's "Advanced detail" group
    float traceSmoothing = 0.09f, traceQuantize = 0.22f;
    /** How the tracer reads the scan, for a trace drawn over it and for the classic extraction,
        and how far from a drawn path it looks for the scan's line. */
    spectral::TraceSettings traceSettings;
    double guidedTraceTolerance = 1.5; ///< semitones
    /** The tip the last pointer move over the panel showed, and when it is due: a move to another
        control with the same texts keeps them. */
    juce::String lastTip;
    double lastTipDue = 0.0;
    bool lastTipShown = false;
    /** Set once the panel's own behaviours are bound to the roll's hooks. */
    bool hooksBound = false;
};
} // namespace glimmerkey::pianoroll
