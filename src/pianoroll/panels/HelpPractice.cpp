/*
 * Finds the help card's practice note under a point and adds a pitch point to it on a
 * double-click. doubleClick hands the position to addPointAt, which locates the note with noteAt
 * and converts the position to the note's own coordinates. Both work out the note's rectangle with
 * the same formulas, so a change to one must be repeated in the other.
 */
#include "pianoroll/panels/HelpPractice.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/core/RollPress.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::helppractice
{
namespace
{
struct PracticeRow
{
    float top = 0.0f, height = 0.0f;
};

/** A row's drawn band: 1.5 px inside its slice of the area at the top and the bottom. */
PracticeRow rowOf (const juce::Rectangle<float>& area, int row)
{
    // An area 100 px high at y 0 has slices of 20 px, so row 2 runs from 41.5 to 58.5. Below 15 px
    // the height turns negative and no point can hit the row.
    const float slice = area.getHeight() / (float) rowCount;
    return { area.getY() + (float) row * slice + 1.5f, slice - 3.0f };
}

// The width must exceed the margin, or the span left for the notes would be zero or negative.
bool usable (const juce::Rectangle<float>& area) noexcept
{
    return area.getWidth() > leftMargin && area.getHeight() > 0.0f && std::isfinite (area.getX()) && std::isfinite (area.getY());
}
} // namespace

int noteAt (const HelpPracticeState& practice, float x, float y)
{
    const auto& area = practice.area;
    if (! usable (area) || ! std::isfinite (x) || ! std::isfinite (y) || ! area.contains (x, y))
        return -1;
    const float span = area.getWidth() - leftMargin;
    for (size_t i = 0; i < practice.notes.size(); ++i)
    {
        const auto& n = practice.notes[i];
        if (n.row < 0 || n.row >= rowCount)
            continue;
        const float left = area.getX() + leftMargin + span * n.start;
        const float width = span * n.length;
        const auto row = rowOf (area, n.row);
        // Both edges count as inside, so where two notes touch, the one earlier in the list wins.
        if (x >= left && x <= left + width && y >= row.top && y <= row.top + row.height)
            return (int) i;
    }
    return -1;
}

bool addPointAt (HelpPracticeState& practice, float x, float y)
{
    const int index = noteAt (practice, x, y);
    if (index < 0)
        return false;
    auto& note = practice.notes[(size_t) index];
    const auto& area = practice.area;
    const float span = area.getWidth() - leftMargin;
    const float left = area.getX() + leftMargin + span * note.start;
    const float width = span * note.length;
    const auto row = rowOf (area, note.row);
    const float middle = row.top + row.height / 2.0f;
    // A zero-width note or a row squeezed to nothing still takes the point at its start or middle.
    const float px = width > 0.0f ? juce::jlimit (0.0f, 1.0f, (x - left) / width) : 0.0f;
    // Full deflection lies at 0.4 of the row height: in a row 17 px high that is 6.8 px, so a
    // click 3.4 px above the middle gives 0.5. The sign is flipped because screen y grows
    // downward.
    const float reach = 0.4f * row.height;
    const float py = reach > 0.0f ? juce::jlimit (-1.0f, 1.0f, -(y - middle) / reach) : 0.0f;
    const HelpPracticeState::Point point { px, py };
    // Needs the points already sorted; a point with an equal x goes after the existing ones.
    const auto at = std::upper_bound (note.points.begin(), note.points.end(), point,
                                      [] (const auto& a, const auto& b) { return a.x < b.x; });
    note.points.insert (at, point);
    return true;
}

bool doubleClick (const RollContext& context, const RollPress& press)
{
    if (! helpcard::isOpen (context.state) || ! context.registries.folderStates.has<HelpPracticeState>())
        return false;
    auto& practice = context.registries.folderStates.get<HelpPracticeState>();
    if (! practice.area.contains (press.x, press.y))
        return false;
    // Inside the area the double-click is the practice's, whether or not it lands on a note.
    if (addPointAt (practice, press.x, press.y))
        context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::helppractice
