#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}
namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::pianoroll
{
struct RollState;
class RollGeometry;
class RollLayout;
class RollNotes;

/** What a paint pass reads: the graphics context, the roll's state, geometry, layout and note
    copy, and the stores it takes colours and settings from. Passes draw; they change nothing. */
struct RollPaintContext
{
    juce::Graphics& g;
    const RollState& state;
    const RollGeometry& geometry;
    const RollLayout& layout;
    const RollNotes& notes;
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const processor::WindowFacingProcessor* processor = nullptr;
};
} // namespace glimmerkey::pianoroll
