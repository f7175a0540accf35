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
/** The width of the columns counted: a note lies under others when every column it touches is
    wholly covered by them, so coarser columns only bury fewer notes. */
constexpr float columnPx = 4.0f;
/** Rows counted at most in one paint; notes on further rows are drawn whole. */
constexpr std::size_t maxRows = 4096;
constexpr std::size_t noSet = ~(std::size_t) 0;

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
    copySetOfHash.clear();
    copySets.clear();
    rowIndex.clear();
    buried.clear();
    shown.clear();
}

std::uint8_t* BuriedNotes::coverOfRow (int rowKey)
{
    const auto found = rowIndex.find (rowKey);
    if (found != rowIndex.end())
        return cover.data() + found->second * (std::size_t) columns;
    if (rowIndex.size() >= maxRows)
        return nullptr;
    const std::size_t index = rowIndex.size();
    if (cover.size() < (index + 1) * (std::size_t) columns)
        cover.resize ((index + 1) * (std::size_t) columns);
    std::fill_n (cover.data() + index * (std::size_t) columns, columns, (std::uint8_t) 0);
    rowIndex.emplace (rowKey, index);
    return cover.data() + index * (std::size_t) columns;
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
    // The columns the note touches, and the ones it covers whole.
    const float a = (x0 - left) / columnPx, b = (x0 + w - left) / columnPx;
    const int touchedFrom = juce::jlimit (0, columns, (int) std::floor (a));
    const int touchedTo = juce::jlimit (0, columns, (int) std::ceil (b));
    if (touchedFrom >= touchedTo)
        return;
    auto* counts = coverOfRow ((int) row);
    if (counts == nullptr)
        return;
    const bool under = std::all_of (counts + touchedFrom, counts + touchedTo, [] (std::uint8_t n) { return n >= keptOnTop; });
    if (under)
    {
        buried.push_back (note);
        return;
    }
    // Where it shows: from the first column it touches with room left to the last one.
    int firstShown = touchedFrom, lastShown = touchedTo - 1;
    while (counts[firstShown] >= keptOnTop)
        ++firstShown;
    while (counts[lastShown] >= keptOnTop)
        --lastShown;
    if (firstShown > touchedFrom || lastShown < touchedTo - 1)
        shown.push_back ({ note, { left + (float) firstShown * columnPx, left + (float) (lastShown + 1) * columnPx } });
    const int coveredFrom = juce::jlimit (0, columns, (int) std::ceil (a));
    const int coveredTo = juce::jlimit (0, columns, (int) std::floor (b));
    for (int i = coveredFrom; i < coveredTo; ++i)
        if (counts[i] < keptOnTop)
            ++counts[i];
}

void BuriedNotes::find (const RollGeometry& geo, juce::Rectangle<float> grid, float narrowWidth, int keptId,
                        const std::vector<const model::NoteData*>& lower, const std::vector<const model::NoteData*>& upper)
{
    clear();
    geometry = &geo;
    narrow = narrowWidth;
    left = grid.getX() - edgeMarginPx;
    columns = juce::jmax (1, (int) std::ceil ((grid.getWidth() + 2.0f * edgeMarginPx) / columnPx));
    // From the top down: the last notes drawn over a column are the ones it shows.
    for (auto it = upper.rbegin(); it != upper.rend(); ++it)
        look (*it, keptId);
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        look (*it, keptId);
    std::sort (buried.begin(), buried.end(), std::less<const model::NoteData*>());
    std::sort (shown.begin(), shown.end());
    geometry = nullptr;
}

void BuriedNotes::lookForCopies (const model::NoteData* note, bool selected, int keptId)
{
    if (note->id == keptId)
        return;
    const auto [first, isNew] = copySetOfHash.try_emplace (copyHash (*note, selected), copySets.size());
    if (isNew)
    {
        copySets.push_back ({ note, selected, 1, noSet });
        return;
    }
    for (std::size_t i = first->second;; i = copySets[i].next)
    {
        auto& set = copySets[i];
        if (set.selected == selected && model::sameApartFromId (*set.top, *note))
        {
            if (set.count >= keptOnTop)
                buried.push_back (note);
            else
                ++set.count;
            return;
        }
        if (set.next == noSet)
        {
            set.next = copySets.size();
            copySets.push_back ({ note, selected, 1, noSet });
            return;
        }
    }
}

void BuriedNotes::findUnderCopies (int keptId, const std::vector<const model::NoteData*>& lower,
                                   const std::vector<const model::NoteData*>& upper)
{
    clear();
    // From the top down, as find: the copies drawn last are the ones that show.
    for (auto it = upper.rbegin(); it != upper.rend(); ++it)
        lookForCopies (*it, true, keptId);
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        lookForCopies (*it, false, keptId);
    std::sort (buried.begin(), buried.end(), std::less<const model::NoteData*>());
    copySetOfHash.clear();
    copySets.clear();
}

bool BuriedNotes::contains (const model::NoteData* note) const noexcept
{
    return ! buried.empty() && std::binary_search (buried.begin(), buried.end(), note, std::less<const model::NoteData*>());
}
} // namespace glimmerkey::pianoroll

namespace glimmerkey::pianoroll
{
juce::Range<float> BuriedNotes::shownPartOf (const model::NoteData* note) const noexcept
{
    if (shown.empty())
        return {};
    const auto at = std::lower_bound (shown.begin(), shown.end(), ShownPart { note, {} });
    return at != shown.end() && at->note == note ? at->columns : juce::Range<float>();
}
} // namespace glimmerkey::pianoroll
