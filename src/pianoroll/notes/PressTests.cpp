#include "pianoroll/notes/PressTests.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <cmath>

namespace glimmerkey::pianoroll::pressTests
{
bool isSelected (const RollSelection& selection, int id) noexcept
{
    return selection.isSelected (id);
}

bool selectedPointUnderPointer (const RollContext& context, float x, float y)
{
    if (context.state.tool.expressionLaneInEdit != 0)
        return false;
    const auto& selection = context.state.selection;
    const auto part = hits::pitchPointAt (context.surface.geometry(), context.model.notes(), selection, hits::CurveFocus {}, x, y);
    return part.isValid() && selection.points.contains (part.noteId, part.index);
}

bool noteSpansPointerX (const RollContext& context, int noteId, float x)
{
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr)
        return false;
    const auto screen = hits::noteScreen (context.surface.geometry(), *note);
    return screen.width > 1.0f && screen.x <= x && x <= screen.x + screen.width;
}

const juce::MouseCursor& toolCursor (const std::array<juce::MouseCursor, 7>& cursors, int tool) noexcept
{
    return tool >= 1 && tool <= 6 ? cursors[(size_t) tool] : cursors[0];
}

bool panelRectangleHit (juce::Rectangle<float> control, juce::Rectangle<float> panel, juce::Point<float> at) noexcept
{
    return ! control.isEmpty() && control.contains (at) && panel.contains (at);
}

juce::Point<double> curvePositionIn (juce::Rectangle<float> area, float x, float y) noexcept
{
    const double w = juce::jmax (1.0, (double) area.getWidth());
    const double h = juce::jmax (1.0, (double) area.getHeight());
    const double u = ((double) x - area.getX()) / w;
    const double v = ((double) area.getBottom() - y) / h;
    return { std::isfinite (u) ? juce::jlimit (0.0, 1.0, u) : 0.0, std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.0 };
}

double stripPositionIn (juce::Rectangle<float> area, float x) noexcept
{
    const double u = ((double) x - area.getX()) / juce::jmax (1.0, (double) area.getWidth());
    return std::isfinite (u) ? juce::jlimit (0.0, 1.0, u) : 0.0;
}
} // namespace glimmerkey::pianoroll::pressTests
