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
    {
        exactRoomFor (target[i].shapePoints, source[i].shapePoints);
        exactRoomFor (target[i].depthPoints, source[i].depthPoints);
        exactRoomFor (target[i].speedPoints, source[i].speedPoints);
        exactRoomFor (target[i].generatedPoints, source[i].generatedPoints);
    }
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
        bytes += listBytes (lfo.shapePoints) + listBytes (lfo.depthPoints) + listBytes (lfo.speedPoints)
                 + listBytes (lfo.generatedPoints);
    return bytes;
}
} // namespace

std::size_t exactCopyBytes (const NoteData& source) noexcept
{
    // The same lists shapeForExactCopy shapes.
    return sizeof (NoteData) + listBytes (source.pitchPoints) + listBytes (source.pressurePoints)
           + listBytes (source.slidePoints) + listBytes (source.panPoints) + listBytes (source.expressionGradientStops)
           + lfoBytes (source.pitchLfos) + lfoBytes (source.expressionLfos) + listBytes (source.chop.speedEnv)
           + listBytes (source.chop.velocityEnv) + listBytes (source.chop.gapEnv) + listBytes (source.chop.sliceTimes)
           + listBytes (source.chop.rhythmRanges);
}

void shapeForExactCopy (NoteData& target, const NoteData& source)
{
    // Every list of a note; a list added to NoteData belongs here too, or its copy allocates
    // wherever the copy runs.
    exactRoomFor (target.pitchPoints, source.pitchPoints);
    exactRoomFor (target.pressurePoints, source.pressurePoints);
    exactRoomFor (target.slidePoints, source.slidePoints);
    exactRoomFor (target.panPoints, source.panPoints);
    exactRoomFor (target.expressionGradientStops, source.expressionGradientStops);
    shapeLfos (target.pitchLfos, source.pitchLfos);
    shapeLfos (target.expressionLfos, source.expressionLfos);
    exactRoomFor (target.chop.speedEnv, source.chop.speedEnv);
    exactRoomFor (target.chop.velocityEnv, source.chop.velocityEnv);
    exactRoomFor (target.chop.gapEnv, source.chop.gapEnv);
    exactRoomFor (target.chop.sliceTimes, source.chop.sliceTimes);
    exactRoomFor (target.chop.rhythmRanges, source.chop.rhythmRanges);
}

} // namespace glimmerkey::model
