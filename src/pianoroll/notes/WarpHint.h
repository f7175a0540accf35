#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
class RollGeometry;
struct RollContext;
struct RollPaintContext;
struct RollPress;
struct RollState;

/** The "Ctrl+T to Warp" pill drawn with the selection box: its body opens a free transform on the
    selection, its close button hides it for good ("warpHintDismissed"). */
namespace warpHint
{
struct Boxes
{
    juce::Rectangle<float> pill, close; ///< both empty while the hint is not shown
};

/** Where the pill goes for a selection box (empty when dismissed or when it does not fit). */
Boxes place (const RollGeometry& geometry, const RollState& state, const prefs::Preferences& preferences,
             juce::Rectangle<float> selectionBox);
/** The hint's text: the platform's shortcut followed by " to Warp". */
juce::String text();
void draw (const RollPaintContext& c, const Boxes& boxes);
/** The press on the pill: the close button dismisses, the body toggles the free transform. */
bool press (const RollContext& context, const RollPress& press);
/** The pointer over the pill: the hand. */
bool hover (const RollContext& context, const RollPress& pointer);
} // namespace warpHint
} // namespace glimmerkey::pianoroll
