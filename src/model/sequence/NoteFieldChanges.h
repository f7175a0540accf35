#pragma once

#include "model/NoteData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::model
{

/** How notes differ from other versions of themselves: for each note, which of its fields differ
    and their values in the other version. An undo step keeps this for the notes its edit changed
    instead of whole copies of them, so a step that moves or transposes thousands of bent notes
    holds a number or two per note, not their curves.

    Notes are recorded one after the other and read back in the same order through a Reader.
    Values are kept bit for bit (a -0.0 stays -0.0): putting them back gives exactly the note
    that was recorded, whatever its numbers. */
class NoteFieldChanges
{
public:
    /** Records the fields in which `other` differs from `note` (another version of the same
        note), with other's values. False, recording nothing, when they are the same bits. */
    bool record (const NoteData& note, const NoteData& other);

    std::size_t size() const noexcept { return masks.size(); }
    bool empty() const noexcept { return masks.empty(); }
    /** About how many bytes the recorded values take, their lists' storage included. */
    std::size_t bytes() const noexcept;

    static constexpr std::size_t listFieldCount = 8;

    /** Where the next recorded note's values are. */
    struct Reader
    {
        std::size_t note = 0, scalarAt = 0;
        std::array<std::size_t, listFieldCount> listAt {};
    };

    /** The next note's recorded values go into `note`, and the values they replace are kept in
        their place: the entry then takes the note back to what it was. */
    void exchange (Reader& reader, NoteData& note);
    /** The next note's recorded values written into `note`; the record stays as it is. */
    void writeInto (Reader& reader, NoteData& note) const;

    /** About how many bytes a note takes, its curves and lists included. */
    static std::size_t bytesOf (const NoteData& note) noexcept;

private:
    template <typename Visit>
    static void forEachList (Visit&& visit);

    std::vector<std::uint64_t> masks; ///< per note: bit k set when field k was recorded
    std::vector<unsigned char> scalarBytes;
    std::vector<std::vector<PitchPoint>> pitchCurves;
    std::vector<std::vector<AutomationPoint>> pressureCurves, slideCurves, panCurves;
    std::vector<std::vector<GradientStop>> gradients;
    std::vector<std::vector<PitchLfo>> pitchLfoLists;
    std::vector<std::vector<ExpressionLfo>> expressionLfoLists;
    std::vector<NoteData::ChopSettings> chops;
    std::size_t listBytes = 0;
};

} // namespace glimmerkey::model
