#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The grid menu's "Time Signature" submenu: Auto (follow host) as item 700, then twelve fixed
    signatures as items 701 to 712. */
namespace timesignaturemenu
{
inline constexpr int followHostItem = 700;
inline constexpr int firstSignatureItem = 701;

/** The submenu's title, "Time Signature  (7/8)" with the roll's signature. */
juce::String title (const RollContext& context);
/** The submenu: Auto ticked while following (with the host's signature or "no host meter"), then
    the fixed signatures, the roll's own ticked while not following. */
juce::PopupMenu build (const RollContext& context);
/** Carries out a chosen item; false for an id that is not one of the submenu's. */
bool choose (const RollContext& context, int itemId);
} // namespace timesignaturemenu
} // namespace glimmerkey::pianoroll
