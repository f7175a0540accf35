#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::uikit
{
/** Signs that some menu items begin with but that no installed menu font has a glyph for (JUCE
    draws a missing glyph as an empty box): the menu look-and-feel draws them as small vector
    pictures instead, so the item's text, which callers match on, keeps its sign. */
namespace menusigns
{
/** The target sign (U+1F3AF) the Learn items start with. */
constexpr juce::juce_wchar target = 0x1F3AF;

/** A menu text split into a sign the menus draw themselves and the words after it (one space
    after the sign is dropped); `sign` is 0 and `rest` the whole text when it starts with none. */
struct SplitText
{
    juce::juce_wchar sign = 0;
    juce::String rest;
};
SplitText splitLeadingSign (const juce::String& text);

/** Draws a sign centred in `box` (as large as its smaller side) in the graphics' current colour. */
void draw (juce::Graphics& g, juce::juce_wchar sign, juce::Rectangle<float> box);
} // namespace menusigns
} // namespace glimmerkey::uikit
