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

    Three kinds of marks are counted; a mark whose place already holds its kind's share is not
    drawn:
    - a pitch point's mark, `perPlace` on the square of its centre, by its look (`markLook`): the
      marks under it lie within the square of it, drawn alike. The square is 2 x 2 px, or in a
      crowded view (more notes than pixel columns) as wide as the mark: there tens of thousands of
      long notes lay their marks over every part of the view, a few apart on each pixel but a few
      hundred on each mark's size, and a frame drew every one of them;
    - in a view that is not crowded, a selected point's mark, one on a square half as wide as the
      mark (counted apart from the other marks, so it shows wherever they lie): a recorded bend of
      thousands of points, all selected, lays them a fraction of a pixel apart, and every frame
      after a move drew each of them, hundreds of times over each pixel of its ribbon; marks
      further apart than the square's diagonal never share one, so each of them shows;
    - a selected pitch point's bezier handle, by the place of its diamond: `perPlace` on a 2 x 2 px
      square, or in a crowded view one on a box of the diamond's size (as the end handles of a
      crowd are thinned), where the handles of a whole selection's points lie on one another;
    - a note's stacked-copy mark (hatch or outline) over the 4 px columns of its row whose middle
      it reaches, counted apart for each row and each band of keys its curve reaches: it is left
      out where every such column already holds that many of those marks, which cover it there.
    Marks that lie apart never meet their share of others on one place, so their picture does
    not change. Message thread only; kept between paints, so a frame allocates nothing once its lists
    have grown. */
class PileBudget
{
public:
    /** Marks of one kind kept on one place (as many as BuriedNotes keeps on top of a pile). */
    static constexpr int perPlace = 4;

    /** The sides of the places one paint counts marks on. */
    struct Places
    {
        float markPx = 2.0f;    ///< a pitch point's mark's square
        float handlePx = 2.0f;  ///< a bezier handle's diamond's square
        int handlesPerPlace = perPlace;
        float selectedMarkPx = 2.0f; ///< a selected point's mark's square, in a view not crowded
        /** A crowded view's: a mark's square as wide as the mark (`markSize`), a handle's as wide
            as its diamond (`diamondSize`), holding one handle. */
        static Places crowded (float markSize, float diamondSize) noexcept;
        /** A view's that is not crowded, its marks `markSize` wide. */
        static Places apart (float markSize) noexcept;
    };

    /** Forgets every mark: `area` is where this paint's marks can lie (beyond it none is counted,
        so all are drawn), `places` how far apart marks on one place may lie. Until the next
        beginFrame or endFrame, the takes count. */
    void beginFrame (juce::Rectangle<float> area, Places places);
    /** Every take grants its room until the next beginFrame: what is drawn after the notes pass
        (a flash, a repeat, a dialog's preview) draws every mark of its notes. */
    void endFrame() noexcept { counting = false; }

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

    /** Takes a place for a selected point's mark (`original`: an automatic end point's) centred on
        (x, y), in a view that is not crowded: false when one of its kind already lies on its
        square, so this one is not drawn. */
    bool takeSelectedMark (float x, float y, bool original);

    /** Takes a place for a bezier handle whose diamond is centred on (x, y): false when its square
        already holds its share of handles, so this one is not drawn. */
    bool takeHandle (float x, float y);

    /** How many point marks, stacked-copy marks and handles were refused since beginFrame. */
    std::size_t refusedMarks() const noexcept { return refusedMarkCount; }
    std::size_t refusedSpans() const noexcept { return refusedSpanCount; }
    std::size_t refusedHandles() const noexcept { return refusedHandleCount; }

private:
    /** A grid of counts over the paint's area, cleared on its first take of a paint. */
    struct PlaceGrid
    {
        float side = 2.0f;
        juce::Rectangle<int> area; ///< in squares of `side`
        bool cleared = false;
        void reset (juce::Rectangle<float> over, float squareSide);
        /** The square holding (x, y), or null outside the area. */
        template <typename Cell>
        Cell* cellAt (std::vector<Cell>& cells, float x, float y);
    };

    bool counting = false;
    Places sides;
    PlaceGrid markGrid, handleGrid, selectedGrid;
    // Four bits a look for each square of the area.
    std::vector<std::uint16_t> marks;
    std::vector<std::uint8_t> handles;
    // A bit for each kind of selected mark (of its own, an end point's) on each square.
    std::vector<std::uint8_t> selectedMarks;
    /** The stacked-copy marks laid over each column of a row and band of keys. */
    ColumnCounts spans;
    std::size_t refusedMarkCount = 0, refusedSpanCount = 0, refusedHandleCount = 0;
};
} // namespace glimmerkey::pianoroll
