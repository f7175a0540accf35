#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <limits>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollState;
class RollGeometry;

/** What the Perform tool keeps beside its take: whether its options panel is open, the slider
    being dragged and where the pointer is while the button is held (the take samples it). */
struct PerformPanelState
{
    bool optionsOpen = false;
    int sliderDrag = -1; ///< -1 none, 0 "Pitch detail"
    juce::Point<float> pointer;
    bool pointerKnown = false;
    bool hookBound = false;
    /** The row the hover highlights and the pointer its readout follows (INT_MIN: none). */
    int hoverRow = std::numeric_limits<int>::min();
    juce::Point<int> hoverPoint { std::numeric_limits<int>::min(), 0 };
};

/** Where the Perform overlay's banner, options button and options panel lie. The panel's
    rectangles are empty while it is closed, and everything is empty with another tool. */
struct PerformOverlayLayout
{
    juce::String bannerText;
    juce::Rectangle<float> banner, optionsButton, panel, title, detailLabel, detailSlider, detailValue, description,
        captureRow, captureSwitch;
    std::array<juce::Rectangle<float>, 3> modes;
};

namespace performpanel
{
inline constexpr const char* modeNames[3] = { "Musical", "Geometric", "Off" };

PerformOverlayLayout layOut (const RollState& state, const RollGeometry& geometry, const PerformPanelState& panel);
PerformOverlayLayout layOut (const RollContext& context);

/** The Perform tool's press: the options button, the open panel's controls (a press outside the
    open panel closes it and goes on), then a left press records at the playhead while playing,
    or arms the take while stopped, and sounds the pitch under the pointer. */
bool press (const RollContext& context, const RollPress& press);

inline constexpr int noHoverRow = std::numeric_limits<int>::min();

/** The pointer over the grid with the Perform tool: the hand over the banner, its options
    button and the open options panel, else the tool's cursor; the row band and the pitch
    readout move with it (the old and the new places repainted). Takes the move. */
bool hover (const RollContext& context, const RollPress& move);
/** The band the hover lights for a row: the keys' edge to the roll's right, 2 px above the row
    and 3 below it. */
juce::Rectangle<int> rowBand (const RollGeometry& geometry, int row);
/** Where the pitch readout beside the pointer is drawn. */
juce::Rectangle<int> readoutArea (juce::Point<int> pointer);
/** The pointer left the roll: no row or readout is lit. */
void forgetHover (const RollContext& context);

/** The fractional pitch under y (the row there, plus how far y lies from its centre). */
double pitchUnder (const RollGeometry& geometry, float y);
/** The "Pitch detail" strength for a pointer x over the slider (0..1). */
float strengthAt (const PerformOverlayLayout& layout, float x) noexcept;
} // namespace performpanel
} // namespace glimmerkey::pianoroll
