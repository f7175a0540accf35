#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::prefs
{
/** What one paint of a window part drew, pass by pass: the name of every pass that drew
    something and the rectangle it covered, in drawing order. A painter records into one only
    while a test bench or a diagnostic hands it one (null otherwise), so a normal paint costs one
    pointer test per pass. */
class PaintReport
{
public:
    struct Entry
    {
        juce::String pass;
        juce::Rectangle<int> bounds;
    };

    void add (const juce::String& pass, juce::Rectangle<int> bounds) { entries.push_back ({ pass, bounds }); }
    void clear() noexcept { entries.clear(); }

    const std::vector<Entry>& getEntries() const noexcept { return entries; }
    bool contains (const juce::String& pass) const;
    /** The rectangle the first pass of that name covered; empty when it did not draw. */
    juce::Rectangle<int> boundsOf (const juce::String& pass) const;
    /** The passes in drawing order (a pass that drew twice is listed twice). */
    juce::StringArray passNames() const;

private:
    std::vector<Entry> entries;
};
} // namespace glimmerkey::prefs
