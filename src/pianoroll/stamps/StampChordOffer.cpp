#include "pianoroll/stamps/StampChordOffer.h"

namespace glimmerkey::pianoroll
{
std::vector<model::NoteData> stampOfferedChord (const RollContext&)
{
    return {};
}
} // namespace glimmerkey::pianoroll
