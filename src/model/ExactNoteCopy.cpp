#include "model/ExactNoteCopy.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace glimmerkey::model
{
namespace
{
/** A list of plain values with room for exactly `count`: its own block when that is the size,
    else a new one of that size (the old goes now). */
template <typename T>
void exactRoom (std::vector<T>& target, std::size_t count)
{
    static_assert (std::is_trivially_copyable_v<T>, "a list of lists is shaped element by element");
    if (target.capacity() == count)
        return;
    std::vector<T> exact;
    exact.reserve (count);
    target.swap (exact);
}

template <typename T>
void exactRoomFor (std::vector<T>& target, const std::vector<T>& source)
{
    exactRoom (target, source.size());
}

/** Every list of an LFO: shaping and counting both go through here, so a list added to an LFO
    is added once. `target` is const where only the source is read. */
template <typename TargetLfo, typename Lfo, typename Visit>
void forEachLfoList (TargetLfo& target, const Lfo& source, Visit&& visit)
{
    visit (target.shapePoints, source.shapePoints);
    visit (target.depthPoints, source.depthPoints);
    visit (target.speedPoints, source.speedPoints);
    visit (target.generatedPoints, source.generatedPoints);
}

/** Every list of a note, in one place: a list added to NoteData belongs here, or its copy
    allocates wherever the copy runs and the store asks for less room than the copy takes.
    `visitLfos` takes the LFO lists, `visit` every other list. */
template <typename Target, typename Visit, typename VisitLfos>
void forEachList (Target& target, const NoteData& source, Visit&& visit, VisitLfos&& visitLfos)
{
    visit (target.pitchPoints, source.pitchPoints);
    visit (target.pressurePoints, source.pressurePoints);
    visit (target.slidePoints, source.slidePoints);
    visit (target.panPoints, source.panPoints);
    visit (target.expressionGradientStops, source.expressionGradientStops);
    visitLfos (target.pitchLfos, source.pitchLfos);
    visitLfos (target.expressionLfos, source.expressionLfos);
    visit (target.chop.speedEnv, source.chop.speedEnv);
    visit (target.chop.velocityEnv, source.chop.velocityEnv);
    visit (target.chop.gapEnv, source.chop.gapEnv);
    visit (target.chop.sliceTimes, source.chop.sliceTimes);
    visit (target.chop.rhythmRanges, source.chop.rhythmRanges);
}

/** The LFO list holds as many LFOs as the source, each shaped like its counterpart: the
    assignment then copies LFO over LFO, list over shaped list, and makes none anew. */
template <typename Lfo>
void shapeLfos (std::vector<Lfo>& target, const std::vector<Lfo>& source)
{
    if (target.capacity() != source.size())
    {
        std::vector<Lfo> exact;
        exact.reserve (source.size());
        target.swap (exact);
    }
    target.resize (source.size()); // within the room; a new LFO's lists are empty
    for (std::size_t i = 0; i < source.size(); ++i)
        forEachLfoList (target[i], source[i], [] (auto& t, const auto& s) { exactRoomFor (t, s); });
}

template <typename T>
std::size_t listBytes (const std::vector<T>& list) noexcept
{
    return list.size() * sizeof (T);
}

template <typename Lfo>
std::size_t lfoBytes (const std::vector<Lfo>& lfos) noexcept
{
    std::size_t bytes = listBytes (lfos);
    for (const auto& lfo : lfos)
        forEachLfoList (lfo, lfo, [&bytes] (const auto&, const auto& s) { bytes += listBytes (s); });
    return bytes;
}
} // namespace

std::size_t exactCopyBytes (const NoteData& source) noexcept
{
    std::size_t bytes = sizeof (NoteData);
    forEachList (
        source, source, [&bytes] (const auto&, const auto& s) { bytes += listBytes (s); },
        [&bytes] (const auto&, const auto& s) { bytes += lfoBytes (s); });
    return bytes;
}

void shapeForExactCopy (NoteData& target, const NoteData& source)
{
    forEachList (
        target, source, [] (auto& t, const auto& s) { exactRoomFor (t, s); },
        [] (auto& t, const auto& s) { shapeLfos (t, s); });
}

} // namespace glimmerkey::model
