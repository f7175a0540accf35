#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::views
{
/** The vowel stage's ten holds as five columns, one per vowel (OO, OH, AH, EH, EE), each held
    low and high: two circles side by side, a bracket under them, the vowel's name and the word it
    sounds like. A taken hold is a filled disc, the armed one has an outer ring (red while it
    records). Sizes are design pixels times `scale`. */
namespace vowelgrid
{
constexpr int holdCount = 10;

/** The grid's design height: circles, bracket, name and a two-line example. */
int preferredHeight (float scale);
/** The circle of each hold (hold h = 2 x vowel + 0 low, 1 high). */
std::array<juce::Rectangle<int>, holdCount> circles (juce::Rectangle<int> area, float scale);
/** The hold whose circle, enlarged by round(4 x scale), holds `at`; -1 none. */
int holdAt (juce::Rectangle<int> area, float scale, juce::Point<int> at);
/** "as in b-OO-t" ... "as in b-EE-t". */
const char* exampleWord (int vowel) noexcept;

struct State
{
    std::array<bool, holdCount> taken {};
    int armed = -1;
    bool capturing = false;
    juce::Colour accent; ///< taken holds and the armed ring: the skin's accent
};
void paint (juce::Graphics& g, juce::Rectangle<int> area, float scale, const State& state);
} // namespace vowelgrid
} // namespace glimmerkey::views
