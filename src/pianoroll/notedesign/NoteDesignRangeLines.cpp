#include "pianoroll/notedesign/NoteDesignRangeLines.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLookState.h"
#include "pianoroll/notedesign/NoteDesignLayout.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::designrange
{
bool shown (const NoteDesignPicker& picker, const DesignedNoteLook& note, const RollLookState& look) noexcept
{
    return picker.open && ! picker.brushMode && look.exprPitchGlobal && note.source == 3;
}

float lineY (const RollGeometry& geometry, double pitch) noexcept
{
    // The inverse of valueAt: a drag to the line keeps its value.
    return geometry.pitchToY (pitch - 0.5);
}

int hitEdge (const NoteDesignPicker& picker, const DesignedNoteLook& note, const RollLookState& look,
             const RollGeometry& geometry, juce::Point<float> p) noexcept
{
    if (! shown (picker, note, look) || ! geometry.noteGridArea().contains (p))
        return 0;
    if (std::abs (p.y - lineY (geometry, look.exprPitchMin)) <= 4.0f)
        return 1;
    if (std::abs (p.y - lineY (geometry, look.exprPitchMax)) <= 4.0f)
        return 2;
    return 0;
}

double valueAt (const RollGeometry& geometry, float y, bool fine) noexcept
{
    double v = geometry.yToPitch (y) + 0.5;
    if (! std::isfinite (v))
        v = 0.0;
    if (! fine)
        v = std::round (v);
    return juce::jlimit (0.0, 127.0, v);
}

void draw (juce::Graphics& g, const RollGeometry& geometry, const RollLookState& look, juce::Colour accent)
{
    const auto grid = geometry.noteGridArea();
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (grid.getSmallestIntegerContainer());
    g.setFont (uikit::uiFontSemiBold (9.0f));
    const struct
    {
        double pitch;
        const char* label;
    } ends[] = { { look.exprPitchMin, "Low" }, { look.exprPitchMax, "High" } };
    for (const auto& end : ends)
    {
        const float y = lineY (geometry, end.pitch);
        g.setColour (accent.withAlpha (0.85f));
        g.fillRect (grid.getX(), y - 1.0f, grid.getWidth(), 2.0f);
        g.drawText (end.label, juce::Rectangle<float> (grid.getX() + 6.0f, y - 14.0f, 60.0f, 12.0f), juce::Justification::centredLeft,
                    false);
    }
}
} // namespace glimmerkey::pianoroll::designrange
