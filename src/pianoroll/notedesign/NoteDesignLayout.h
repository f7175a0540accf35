#pragma once

#include "pianoroll/notedesign/NoteDesignPicker.h"

#include <array>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
/** The design fields of the note the panel shows (defaults when it is gone). */
struct DesignedNoteLook
{
    float lineWidth = -1.0f;
    bool hasPointColour = false;
    std::uint32_t pointColour = 0xfffbbf24;
    int source = 0;
    int gradientIndex = 0;
    int ccLane = -1;
    std::vector<model::GradientStop> stops;

    static DesignedNoteLook of (const model::NoteData* note);
    /** The stops the gradient editor edits: the note's own, else its preset's (none for an index
        that names no preset). */
    std::vector<model::GradientStop> workingStops() const;
};

/** What the panel's layout reads. */
struct NoteDesignInputs
{
    const NoteDesignPicker& picker;
    bool usesDefault = false;
    DesignedNoteLook note {};
    int rollWidth = 0, rollHeight = 0;
    float scale = 1.0f;
    bool laneCountKnown = true;
    int laneCount = 0;
    juce::String laneName {}; ///< of the note's linked lane; empty: none has it
    bool pitchGlobal = false, pitchHz = false;
    double pitchMin = 0.0, pitchMax = 127.0;
    float noteWidthFactor = 0.35f;
    float scroll = 0.0f; ///< the page's scroll (the roll's `panels.colourPicker` offset)
};

/** Every rectangle of the Note Design panel for one state: what the painter draws and the press,
    drag, hover and wheel handlers test, so input never waits for a paint. Page rectangles are in
    roll coordinates with the scroll applied; they count only inside `viewport`. */
struct NoteDesignBoxes
{
    using R = juce::Rectangle<float>;
    float s = 1.0f;
    R card, headerDrag, useDefault, setDefault, title, subtitle;
    std::array<R, 3> tabs;
    R square, hueStrip, preview, code, solid, gradient, top, bottom;
    std::vector<R> quick;
    float separatorY = 0.0f;
    R viewport;
    float contentHeight = 0.0f, maxScroll = 0.0f, scroll = 0.0f;
    R cancel, apply;
    float L = 0.0f, CW = 0.0f, M = 0.0f, N = 0.0f, SH = 0.0f;

    std::vector<std::pair<R, juce::String>> sections;
    std::vector<float> separators;

    // Colour page
    std::array<R, 6> cards;
    R saveDesign, designNameRow, designOk, noDesigns;
    std::vector<R> designRows, designDeletes;

    // Style page
    R widthValue, widthHit, widthTrack, widthToggle, widthHint;
    float knobRadius = 7.0f;
    R pointAuto, pointCustom, pointHint;
    std::vector<R> pointChips;

    // Expression page
    R off, on, exprHint, pitchLabel, relative, global, rangeLabel, rangeLow, rangeHigh, note, hz, ccLane;
    std::vector<R> sources, presets, stopMarkers;
    R reset, editorLabel, bar, editorHint;
    R saveGradient, gradientNameRow, gradientOk, noGradients;
    std::vector<R> gradientRows, gradientDeletes;

    /** Whether a press at p hits a page rectangle (inside the viewport too). */
    bool inPage (const R& r, juce::Point<float> p) const noexcept { return r.contains (p) && viewport.contains (p); }
};

namespace notedesign
{
/** The card's place: 420 s wide, min(H - 20, 500 s) high, centred plus the drag offset, held
    4 px inside the roll. */
juce::Rectangle<int> cardBounds (int rollWidth, int rollHeight, float scale, juce::Point<float> offset);
NoteDesignBoxes layOut (const NoteDesignInputs& inputs);
/** The line-width slider's knob position for a width (the square-root curve of the drag). */
float widthFraction (float width) noexcept;
/** The width a fraction of the slider sets: 0.02 + 1.98 p². */
float widthForFraction (float p) noexcept;
/** The line width's text: "Global" for a negative width, else its percentage. */
juce::String widthText (float width);
} // namespace notedesign
} // namespace glimmerkey::pianoroll
