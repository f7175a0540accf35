/*
 * Looks passes up by scanning the entries from the first drawn, comparing names with case, so the
 * earliest of several equal names answers.
 */
#include "prefs/PaintReport.h"

namespace glimmerkey::prefs
{
bool PaintReport::contains (const juce::String& pass) const
{
    for (const auto& e : entries)
        if (e.pass == pass)
            return true;
    return false;
}

juce::Rectangle<int> PaintReport::boundsOf (const juce::String& pass) const
{
    for (const auto& e : entries)
        if (e.pass == pass)
            return e.bounds;
    // A pass recorded with empty bounds gives the same result; contains tells the two apart.
    return {};
}

juce::StringArray PaintReport::passNames() const
{
    juce::StringArray names;
    for (const auto& e : entries)
        names.add (e.pass);
    return names;
}
} // namespace glimmerkey::prefs
