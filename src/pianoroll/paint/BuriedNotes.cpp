#include "pianoroll/paint/BuriedNotes.h"

#include "model/CurveHash.h"
#include "model/NoteCopies.h"
#include "pianoroll/core/RollGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace glimmerkey::pianoroll
{
namespace
{
/** How far beyond the grid a note's ends still count: its outline and markers reach that far in. */
constexpr float edgeMarginPx = 64.0f;
/** The width of the columns counted: a note lies under others when every column whose middle it
    reaches is reached by them, so coarser columns bury fewer notes but let a buried one reach
    further past them. */
constexpr float columnPx = 4.0f;
/** The pixel rows above and below the grid whose counts are found in a flat table. */
constexpr int directRowMargin = 1024;
/** Ids up to this many past twice the notes looked at have a place in the flat table. */
constexpr std::size_t idMargin = std::size_t { 1 } << 20;

/** Equal for copies of a note (and for some others: a set's notes are compared whole). */
std::uint64_t copyHash (const model::NoteData& n, bool selected) noexcept
{
    model::CurveHash h;
    h.mix (n.startBeat);
    h.mix (n.lengthBeats);
    h.mix ((double) n.noteNumber);
    h.mix (n.microPitch);
    h.mix (selected ? 1.0 : 0.0);
    h.mix (n.pitchPoints);
    return h.value();
}
} // namespace

void BuriedNotes::clear() noexcept
{
    cover.forgetRows();
    for (const auto& f : found)
        placeOfId[(std::size_t) f.id] = 0;
    found.clear();
    foundAside.clear();
    buriedCount = 0;
}

BuriedNotes::Found& BuriedNotes::foundFor (const model::NoteData* note)
{
    const int id = note->id;
    if (id >= 0 && (std::size_t) id < idLimit)
    {
        if ((std::size_t) id >= placeOfId.size())
            placeOfId.resize ((std::size_t) id + 1, 0);
        auto& place = placeOfId[(std::size_t) id];
        if (place != 0 && found[place - 1].note == note)
            return found[place - 1];
        if (place == 0)
        {
            found.push_back ({ note, id, 0, {} });
            place = (std::uint32_t) found.size();
            return found.back();
        }
    }
    // Kept aside in the order met; find and findUnderCopies sort them once they are done.
    foundAside.push_back ({ note, id, 0, {} });
    return foundAside.back();
}

const BuriedNotes::Found* BuriedNotes::lookUp (const model::NoteData* note) const noexcept
{
    const int id = note->id;
    if (id >= 0 && (std::size_t) id < placeOfId.size())
        if (const auto place = placeOfId[(std::size_t) id]; place != 0 && found[place - 1].note == note)
            return &found[place - 1];
    if (foundAside.empty())
        return nullptr;
    const auto at = std::lower_bound (foundAside.begin(), foundAside.end(), Found { note, id, 0, {} });
    return at != foundAside.end() && at->note == note ? &*at : nullptr;
}

void BuriedNotes::bury (const model::NoteData* note)
{
    auto& f = foundFor (note);
    if ((f.kinds & buriedKind) == 0)
        ++buriedCount;
    f.kinds |= buriedKind;
}

void BuriedNotes::look (const model::NoteData* note, int keptId)
{
    const float w = geometry->pixelsPerBeat() * (float) note->lengthBeats;
    if (! (w >= narrow) || note->id == keptId)
        return;
    const float x0 = geometry->beatToX (note->startBeat);
    const float row = std::floor (geometry->pitchToY (note->effectivePitch()));
    if (! std::isfinite (x0) || ! std::isfinite (row) || std::abs (row) > 1.0e6f)
        return;
    // The columns whose middle the note reaches are the ones it covers: a staircase's ends, a hair
    // apart, fall on the same columns instead of each showing from under the ones above it. A
    // note left out reaches past the notes over it by half a column (2 px) at most at either end.
    const auto reached = cover.reached (x0, x0 + w);
    if (reached.isEmpty())
        return;
    const int from = reached.getStart(), to = reached.getEnd();
    // Rows are told apart by their pixel row (a whole number of at most a million).
    auto* counts = cover.row ((std::uint64_t) (std::int64_t) row);
    if (counts == nullptr)
        return;
    const bool under = std::all_of (counts + from, counts + to, [] (std::uint8_t n) { return n >= keptOnTop; });
    if (under)
    {
        bury (note);
        return;
    }
    Found* kept = nullptr;
    if (std::all_of (counts + from, counts + to, [] (std::uint8_t n) { return n >= 1; }))
    {
        kept = &foundFor (note);
        kept->kinds |= underTopKind;
    }
    // Where it shows: from the first column with room left to the last one, out to its own ends
    // where those columns are its first or last.
    int firstShown = from, lastShown = to - 1;
    while (counts[firstShown] >= keptOnTop)
        ++firstShown;
    while (counts[lastShown] >= keptOnTop)
        --lastShown;
    if (firstShown > from || lastShown < to - 1)
    {
        const float left = cover.left();
        const float shownLeft = firstShown > from ? left + (float) firstShown * columnPx : juce::jmin (x0, left + (float) from * columnPx);
        const float shownRight = lastShown < to - 1 ? left + (float) (lastShown + 1) * columnPx
                                                    : juce::jmax (x0 + w, left + (float) to * columnPx);
        if (kept == nullptr)
            kept = &foundFor (note);
        kept->kinds |= shownKind;
        kept->columns = { std::floor (shownLeft), std::ceil (shownRight) };
    }
    for (int i = from; i < to; ++i)
        if (counts[i] < keptOnTop)
            ++counts[i];
}

void BuriedNotes::find (const RollGeometry& geo, juce::Rectangle<float> grid, float narrowWidth, int keptId,
                        const std::vector<const model::NoteData*>& lower, const std::vector<const model::NoteData*>& upper)
{
    clear();
    idLimit = 2 * (lower.size() + upper.size()) + idMargin;
    geometry = &geo;
    narrow = narrowWidth;
    cover.reset (grid.getX() - edgeMarginPx, grid.getWidth() + 2.0f * edgeMarginPx, columnPx);
    // The pixel rows around the grid (nearly every note's that can show) are counted in a flat
    // table; a row further out, of a note bent far into the view, goes through the map.
    const auto firstRow = (std::int64_t) std::floor (grid.getY()) - directRowMargin;
    cover.keepDirect ((std::uint64_t) firstRow,
                      (std::size_t) juce::jlimit (0, 1 << 16, (int) std::ceil (grid.getHeight()) + 2 * directRowMargin));
    // From the top down: the last notes drawn over a column are the ones it shows.
    for (auto it = upper.rbegin(); it != upper.rend(); ++it)
        look (*it, keptId);
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        look (*it, keptId);
    std::sort (foundAside.begin(), foundAside.end());
    geometry = nullptr;
}

void BuriedNotes::buryCopiesAmong (std::size_t from, std::size_t to)
{
    // Nearly always one set: notes of one hash that are no copies of each other are rare.
    copySets.clear();
    for (std::size_t i = from; i < to; ++i)
    {
        const auto& candidate = candidates[i];
        const auto set = std::find_if (copySets.begin(), copySets.end(), [&] (const CopySet& s) {
            return s.top->selected == candidate.selected && model::sameApartFromId (*s.top->note, *candidate.note);
        });
        if (set == copySets.end())
            copySets.push_back ({ &candidate, 1 });
        else if (set->count >= keptOnTop)
            bury (candidate.note);
        else
            ++set->count;
    }
}

void BuriedNotes::findUnderCopies (int keptId, const std::vector<const model::NoteData*>& lower,
                                   const std::vector<const model::NoteData*>& upper)
{
    clear();
    idLimit = 2 * (lower.size() + upper.size()) + idMargin;
    candidates.clear();
    // From the top down, as find: the copies drawn last are the ones that show.
    const auto add = [&] (const std::vector<const model::NoteData*>& list, bool selected) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->id != keptId)
                candidates.push_back ({ copyHash (**it, selected), candidates.size(), *it, selected });
    };
    add (upper, true);
    add (lower, false);
    // Sorted, not hashed into a map: the lists keep their room between paints, so a frame
    // allocates nothing once they have grown.
    std::sort (candidates.begin(), candidates.end());
    for (std::size_t from = 0; from < candidates.size();)
    {
        std::size_t to = from + 1;
        while (to < candidates.size() && candidates[to].hash == candidates[from].hash)
            ++to;
        if (to - from > (std::size_t) keptOnTop)
            buryCopiesAmong (from, to);
        from = to;
    }
    std::sort (foundAside.begin(), foundAside.end());
}

bool BuriedNotes::contains (const model::NoteData* note) const noexcept
{
    const auto* f = buriedCount != 0 ? lookUp (note) : nullptr;
    return f != nullptr && (f->kinds & buriedKind) != 0;
}
} // namespace glimmerkey::pianoroll

namespace glimmerkey::pianoroll
{
bool BuriedNotes::liesUnderTop (const model::NoteData* note) const noexcept
{
    const auto* f = lookUp (note);
    return f != nullptr && (f->kinds & underTopKind) != 0;
}

juce::Range<float> BuriedNotes::shownPartOf (const model::NoteData* note) const noexcept
{
    const auto* f = lookUp (note);
    return f != nullptr && (f->kinds & shownKind) != 0 ? f->columns : juce::Range<float>();
}
} // namespace glimmerkey::pianoroll
