#pragma once

#include "pianoroll/scan/ScanPanelRows.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::spectral
{
class ScanLayerControls;
}

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct ScanPanelState;
struct ScanPanelScroll;

/** Where the scan panel's controls lie. A control that is not shown keeps an empty rectangle and
    is never hit. */
struct ScanPanelLayout
{
    float scale = 1.0f;
    int tab = 1;
    float contentHeight = 0.0f;
    juce::Rectangle<float> panel, header, fftButton, clear, compare, body, footer;
    std::array<juce::Rectangle<float>, 5> tabs;
    std::array<juce::Rectangle<float>, 3> monitorChoices; ///< AUDIO, SYNTH, BOTH
    juce::Rectangle<float> monitorSlider, monitorTrack, trace;
    juce::String fftText;

    struct Row
    {
        int layerId = -1;
        juce::Rectangle<float> row, visibility, swatch, opacity, solo, up, down, remove;
    };
    std::array<Row, 8> rows;
    /** The rows of LOOK, NOTES and ALIGN. */
    std::vector<ScanBodyRow> bodyRows;
    int rowCount = 0;
    juce::Rectangle<float> layerList;
    int rowsAbove = 0, rowsBelow = 0;

    /** The EXTRACT tab: its rows' tops and its controls (a disabled button has no rectangle). */
    struct Extract
    {
        float sourceTop = 0, rangeTop = 0, engineTop = 0, notesTop = 0, keepTop = 0, statusTop = 0, warningTop = 0;
        std::array<juce::Rectangle<float>, 2> engine, notes;
        juce::Rectangle<float> keepTuning, keepTrack;
        std::array<juce::Rectangle<float>, 3> buttons;     ///< Analyze, Accept, Discard preview
        std::array<juce::Rectangle<float>, 3> buttonBars;  ///< drawn whether enabled or not
    } extract;
};

namespace scanPanel
{
/** The tabs' names, in order. */
extern const char* const tabNames[5];

/** What the panel is laid out from. */
struct PanelInputs
{
    juce::Rectangle<float> grid;
    float hostRight = 0.0f;
    float scale = 1.0f;
    int tab = 1;
    const spectral::ScanLayerControls* layers = nullptr;
    /** What the EXTRACT tab shows: the engine, bent notes, whether the buttons can act. */
    int engine = 0;
    bool bent = false, canAnalyze = false, canAccept = false, canDiscard = false;
    /** What the LOOK, NOTES and ALIGN rows show. */
    const prefs::Preferences* preferences = nullptr;
    bool anchorSnap = true;
    juce::String rangeLabel { "Full" };
};

/** Lays the panel out (nothing without an active layer). It holds the list's first row and the
    body's scroll inside their ranges and stores the list and body areas the wheel scrolls. */
ScanPanelLayout layOut (const PanelInputs& in, const ScanPanelState& panel, ScanPanelScroll& scroll);
/** The body's height for a tab. */
float bodyHeight (int tab, int layerCount, float scale);
} // namespace scanPanel
} // namespace glimmerkey::pianoroll
