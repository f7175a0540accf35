/*
 * Stores the difference between two versions of a note as a mask of differing fields plus those
 * fields' values. Recording appends one mask per changed note, raw bytes for plain fields and a
 * copy for each differing list, so the stores are packed streams without per-note offsets. Replay
 * therefore depends on order: a Reader starts at zero and takes the recorded notes in turn,
 * stepping past just the values each mask names. One replay swaps values with the note, the other
 * copies them. A running byte total lets the memory estimate skip walking the stored lists.
 */
#include "model/sequence/NoteFieldChanges.h"

#include "model/sequence/SameBits.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace glimmerkey::model
{
namespace
{
// Every field of a note is in one of the two tables below: a field missing there would come back
// from an undo as the newer version had it. The size catches a field added without them.
static_assert (sizeof (void*) != 8 || sizeof (NoteData) == 480, "a new field of NoteData belongs in the tables here");

/** The plain fields, each kept by its bytes. */
constexpr auto scalarFields = std::make_tuple (
    &NoteData::noteNumber, &NoteData::microPitch, &NoteData::startBeat, &NoteData::lengthBeats, &NoteData::velocity,
    &NoteData::id, &NoteData::pressureEdited, &NoteData::slideEdited, &NoteData::panEdited, &NoteData::chopOn,
    &NoteData::releaseVelocity, &NoteData::soundEndBeat, &NoteData::curveOriginBeat, &NoteData::ghosted, &NoteData::solo,
    &NoteData::hasCustomColours, &NoteData::colourA, &NoteData::outputChannel, &NoteData::colourB,
    &NoteData::designDefault, &NoteData::expressionColour, &NoteData::expressionGradient, &NoteData::expressionCCLane,
    &NoteData::lineWidth, &NoteData::groupId, &NoteData::opacity, &NoteData::hasPointColour, &NoteData::pointColour,
    &NoteData::rawTake);
// Also the bit of the first list field: plain fields take bits 0 to 28, the eight lists bits 29 to
// 36.
constexpr std::size_t scalarCount = std::tuple_size_v<decltype (scalarFields)>;
static_assert (scalarCount + NoteFieldChanges::listFieldCount <= 64, "one mask bit per field");

// The index reaches `visit` as a type, usable as a constant. The comma fold visits left to right,
// and recording and replay both rely on that same order to find their values.
template <typename Tuple, typename Visit, std::size_t... I>
void forEachIndexed (const Tuple& tuple, Visit&& visit, std::index_sequence<I...>)
{
    (visit (std::integral_constant<std::size_t, I> {}, std::get<I> (tuple)), ...);
}

template <typename Tuple, typename Visit>
void forEachIndexed (const Tuple& tuple, Visit&& visit)
{
    forEachIndexed (tuple, visit, std::make_index_sequence<std::tuple_size_v<Tuple>> {});
}

//==============================================================================
template <typename T>
std::enable_if_t<std::is_trivially_copyable_v<T>, std::size_t> heapBytes (const std::vector<T>& list) noexcept
{
    // Capacity, not size, since spare room is allocated too. Trivially copyable elements own no
    // heap memory of their own; the LFO lists, whose elements do, have overloads below.
    return list.capacity() * sizeof (T);
}

template <typename Lfo>
std::size_t lfoBytes (const Lfo& lfo) noexcept
{
    return heapBytes (lfo.shapePoints) + heapBytes (lfo.depthPoints) + heapBytes (lfo.speedPoints) + heapBytes (lfo.generatedPoints);
}

std::size_t heapBytes (const std::vector<PitchLfo>& list) noexcept
{
    std::size_t bytes = list.capacity() * sizeof (PitchLfo);
    for (const auto& lfo : list)
        bytes += lfoBytes (lfo);
    return bytes;
}

std::size_t heapBytes (const std::vector<ExpressionLfo>& list) noexcept
{
    std::size_t bytes = list.capacity() * sizeof (ExpressionLfo);
    for (const auto& lfo : list)
        bytes += lfoBytes (lfo);
    return bytes;
}

std::size_t heapBytes (const NoteData::ChopSettings& chop) noexcept
{
    return heapBytes (chop.speedEnv) + heapBytes (chop.velocityEnv) + heapBytes (chop.gapEnv) + heapBytes (chop.sliceTimes)
           + heapBytes (chop.rhythmRanges);
}

template <typename T>
constexpr std::size_t storedSize() noexcept
{
    // Except for the chop settings, each stored value is a vector, and its own size is taken to be
    // the same whatever it holds.
    return std::is_same_v<T, NoteData::ChopSettings> ? sizeof (T) : sizeof (std::vector<char>);
}
} // namespace

//==============================================================================
template <typename Visit>
void NoteFieldChanges::forEachList (Visit&& visit)
{
    using F = NoteFieldChanges;
    // A pair's position is both its mask bit (after the plain fields) and its slot in
    // Reader::listAt, so the number of pairs must equal listFieldCount.
    forEachIndexed (std::make_tuple (std::make_pair (&NoteData::pitchPoints, &F::pitchCurves),
                                     std::make_pair (&NoteData::pressurePoints, &F::pressureCurves),
                                     std::make_pair (&NoteData::slidePoints, &F::slideCurves),
                                     std::make_pair (&NoteData::panPoints, &F::panCurves),
                                     std::make_pair (&NoteData::expressionGradientStops, &F::gradients),
                                     std::make_pair (&NoteData::pitchLfos, &F::pitchLfoLists),
                                     std::make_pair (&NoteData::expressionLfos, &F::expressionLfoLists),
                                     std::make_pair (&NoteData::chop, &F::chops)),
                    visit);
}

// Values are appended as differences are found and the mask last. A note moved in startBeat and
// soundEndBeat alone sets bits 2 and 11, giving mask 2052. When this returns false there is no
// entry, so replay must not be called for that note.
bool NoteFieldChanges::record (const NoteData& note, const NoteData& other)
{
    std::uint64_t mask = 0;
    forEachIndexed (scalarFields, [&] (auto bit, auto member) {
        if (sameBits (note.*member, other.*member))
            return;
        mask |= std::uint64_t { 1 } << bit;
        const auto* bytes = reinterpret_cast<const unsigned char*> (&(other.*member));
        scalarBytes.insert (scalarBytes.end(), bytes, bytes + sizeof (other.*member));
    });
    forEachList ([&] (auto index, auto fields) {
        const auto [member, store] = fields;
        if (sameBits (note.*member, other.*member))
            return;
        // The one is 64 bits wide because list bits go past 31.
        mask |= std::uint64_t { 1 } << (scalarCount + index);
        (this->*store).push_back (other.*member);
        listBytes += heapBytes (other.*member);
    });
    if (mask == 0)
        return false;
    masks.push_back (mask);
    return true;
}

std::size_t NoteFieldChanges::bytes() const noexcept
{
    std::size_t stored = masks.capacity() * sizeof (std::uint64_t) + scalarBytes.capacity() + listBytes;
    forEachList ([&] (auto, auto fields) {
        using Stored = typename std::decay_t<decltype ((this->*fields.second))>::value_type;
        stored += (this->*fields.second).capacity() * storedSize<Stored>();
    });
    return stored;
}

// The mask stays valid after the swap because the same fields still differ. A second pass with a
// fresh Reader, over the same notes in the same order, reverses the first. The Reader must not
// have passed the last recorded note.
void NoteFieldChanges::exchange (Reader& reader, NoteData& note)
{
    const auto mask = masks[reader.note++];
    forEachIndexed (scalarFields, [&] (auto bit, auto member) {
        if ((mask & (std::uint64_t { 1 } << bit)) == 0)
            return;
        auto& field = note.*member;
        std::remove_reference_t<decltype (field)> kept;
        unsigned char* stored = scalarBytes.data() + reader.scalarAt;
        // Fields are packed without padding, so a stored value may be misaligned for its type; it
        // is copied bytewise, never read in place.
        std::memcpy (&kept, stored, sizeof (kept));
        std::memcpy (stored, &field, sizeof (kept));
        std::memcpy (&field, &kept, sizeof (kept));
        reader.scalarAt += sizeof (kept);
    });
    forEachList ([&] (auto index, auto fields) {
        if ((mask & (std::uint64_t { 1 } << (scalarCount + index))) == 0)
            return;
        const auto [member, store] = fields;
        // Each list kind counts separately: if just the first and third notes changed their pitch
        // curves, the third reads pitchCurves[1].
        auto& stored = (this->*store)[reader.listAt[index]++];
        // Taken off before the swap and added back after it, as the list now stored may take a
        // different amount of room.
        listBytes -= heapBytes (stored);
        std::swap (stored, note.*member);
        listBytes += heapBytes (stored);
    });
}

void NoteFieldChanges::writeInto (Reader& reader, NoteData& note) const
{
    const auto mask = masks[reader.note++];
    forEachIndexed (scalarFields, [&] (auto bit, auto member) {
        if ((mask & (std::uint64_t { 1 } << bit)) == 0)
            return;
        auto& field = note.*member;
        std::memcpy (&field, scalarBytes.data() + reader.scalarAt, sizeof (field));
        reader.scalarAt += sizeof (field);
    });
    forEachList ([&] (auto index, auto fields) {
        if ((mask & (std::uint64_t { 1 } << (scalarCount + index))) == 0)
            return;
        const auto [member, store] = fields;
        // Copied, not swapped, so the same record can be applied again with a fresh Reader.
        note.*member = (this->*store)[reader.listAt[index]++];
    });
}

// sizeof covers the plain fields and the lists' own objects; the sum adds what they allocate. The
// lists are named by hand here, so one added to forEachList must be added here too.
std::size_t NoteFieldChanges::bytesOf (const NoteData& n) noexcept
{
    return sizeof (NoteData) + heapBytes (n.pitchPoints) + heapBytes (n.pressurePoints) + heapBytes (n.slidePoints)
           + heapBytes (n.panPoints) + heapBytes (n.expressionGradientStops) + heapBytes (n.pitchLfos)
           + heapBytes (n.expressionLfos) + heapBytes (n.chop);
}

} // namespace glimmerkey::model
