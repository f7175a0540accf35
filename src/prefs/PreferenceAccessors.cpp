/*
 * Holds the setters that need more than the header's one-line pattern: a value that goes to one of
 * two places, a list kept beside it, or a special zero. Each changes the shared store first and
 * saves last, so the save sees the whole change.
 */
#include "prefs/PreferenceAccessors.h"

#include "prefs/Theme.h"

#include <algorithm>

namespace glimmerkey::prefs
{
void PreferenceAccessors::setCameraShake (float value, bool saveNow)
{
    // NaN or infinity leaves the old amount in place, though a requested save still runs.
    storeBounded (p.cameraFollowAmount, value, 0.0f, 1.0f);
    if (saveNow)
        p.save();
}

void PreferenceAccessors::setRecordRawAndSimplified (bool value)
{
    p.recordRawAndSimplified = value;
    p.save();
}

void PreferenceAccessors::setUiScale (int percent)
{
    const int bounded = juce::jlimit (75, 200, percent);
    // The two scales stay separate, so a change made as a plug-in leaves uiScale and its chosen
    // mark alone.
    if (p.runningAsPlugin)
        p.uiScalePlugin = bounded;
    else
    {
        p.uiScale = bounded;
        p.uiScaleChosen = true;
    }
    p.save();
}

void PreferenceAccessors::setBrushColour (juce::uint32 colour)
{
    p.brushColour = colour;
    if (colour != 0)
    {
        auto& recent = p.brushRecentColours;
        // Removing the colour before putting it in front keeps the list free of repeats: choosing
        // C from A, B, C gives C, A, B. A new colour on a full list makes seven, and the cut drops
        // the oldest.
        recent.erase (std::remove (recent.begin(), recent.end(), colour), recent.end());
        recent.insert (recent.begin(), colour);
        if (recent.size() > 6)
            recent.resize (6);
    }
    p.save();
}

void PreferenceAccessors::setPianoKeyUserWidth (int width)
{
    // Zero is tested before the limits, which would otherwise turn automatic into 28.
    p.pianoKeyUserWidth = width <= 0 ? 0 : juce::jlimit (28, 240, width);
    p.save();
}

void PreferenceAccessors::setGridOpacity (const Theme& theme, float value)
{
    // The limits below would let NaN through, since its comparisons are all false.
    if (! std::isfinite (value))
        return;
    const float v = juce::jlimit (0.0f, 1.0f, value);
    p.themeGridOpacity[theme.name] = v;
    p.gridOpacity = v;
    p.save();
}

void PreferenceAccessors::setStampAuditionKey (const juce::String& description)
{
    p.stampAuditionKey = description;
    p.save();
}

void PreferenceAccessors::setPlayheadImageFile (const juce::String& path)
{
    p.playheadImageFile = path;
    p.save();
}

juce::String PreferenceAccessors::uiScaleReport() const
{
    return "ui_scale " + juce::String (p.uiScalePercent()) + " | plugin_context " + juce::String (p.runningAsPlugin ? 1 : 0)
           + " | uiScale " + juce::String (p.uiScale) + " chosen " + juce::String (p.uiScaleChosen ? 1 : 0)
           + " | uiScalePlugin " + juce::String (p.uiScalePlugin) + " | fit " + juce::String (p.fitScalePercent)
           + " default " + juce::String (p.suggestedScalePercent);
}
} // namespace glimmerkey::prefs
