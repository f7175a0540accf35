#pragma once

#include "pianoroll/paint/ColumnCounts.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What one paint has already drawn on the same pixels, so that a pile of notes that differ (a
    staircase of lengths held at one start, copies whose curves lie a hair apart) costs what the
    pile's pixels cost, not what its notes cost. Exact copies are left out earlier (BuriedNotes);
    notes that differ each make their own marks, and a pile of a thousand of them asked JUCE for a
    thousand edge tables on the same few pixels, frames of seconds.

    Two kinds of marks are counted, each up to `perPlace` on one place; a mark whose place already
    holds that many of its kind is not drawn:
    - a pitch point's mark, placed on the 2 x 2 px square of its centre, by its look (`markLook`):
      the marks under it lie within two pixels of it, drawn alike;
    - a note's stacked-copy mark (hatch or outline) over the 4 px columns of its row whose middle
      it reaches, counted apart for each row and each band of keys its curve reaches: it is left
      out where every such column already holds that many of those marks, which cover it there.
    Marks that lie apart never meet `perPlace` others on one place, so their picture does not
    change. Message thread only; kept between paints, so a frame allocates nothing once its lists
    have grown. */
class PileBudget
{
public:
    /** Marks of one kind kept on one place (as many as BuriedNotes keeps on top of a pile). */
    static constexpr int perPlace = 4;

    /** Forgets every mark: `area` is where this paint's marks can lie (beyond it none is counted,
        so all are drawn). */
    void beginFrame (juce::Rectangle<float> area);

    /** The look of a pitch point's mark: a plain ring, or the glossy disc of a selected note or
        point, either for a point of its own or an automatic end point. */
    static int markLook (bool glossy, bool original) noexcept { return (glossy ? 1 : 0) | (original ? 2 : 0); }
    static constexpr int markLooks = 4;
    /** Takes a place for a pitch point's mark of `look` centred on (x, y): false when `perPlace`
        marks of that look already lie on its square, so this one is not drawn. */
    bool takeMark (float x, float y, int look);

    /** Takes room for a stacked-copy mark (`outline` true: the kept note's outline, else the
        copy's hatch) of a note on the row whose top is `rowTop`, over [x0, x1), its curve reaching
        the keys `keysReached` (nearest keys, from the row's own): false when every column it covers
        already holds `perPlace` such marks of that row and band. */
    bool takeSpan (float rowTop, juce::Range<int> keysReached, float x0, float x1, bool outline);

    /** How many point marks and stacked-copy marks were refused since beginFrame. */
    std::size_t refusedMarks() const noexcept { return refusedMarkCount; }
    std::size_t refusedSpans() const noexcept { return refusedSpanCount; }

private:
    /** The squares of the area, in units of a mark's square. */
    juce::Rectangle<int> markArea;
    // Four bits a look for each pixel of the area, cleared on the first mark of a paint.
    std::vector<std::uint16_t> marks;
    bool marksCleared = false;
    /** The stacked-copy marks laid over each column of a row and band of keys. */
    ColumnCounts spans;
    std::size_t refusedMarkCount = 0, refusedSpanCount = 0;
};
} // namespace glimmerkey::pianoroll
