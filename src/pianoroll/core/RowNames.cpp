/*
 * Builds the text shown for a pitch row. A custom name wins; otherwise the spelled note name is
 * used, led by the scale degree when degree labels are on. Degrees are worked out from a 12-bit
 * mask whose bit 0 is the root, not C.
 */
#include "pianoroll/core/RowNames.h"

#include "pianoroll/core/PitchNaming.h"
#include "theory/ScaleTable.h"

namespace glimmerkey::pianoroll
{
namespace
{
int wrap12 (int v) noexcept
{
    // C++ keeps the sign in %, so -1 gives -1 and only the added 12 makes it 11.
    return ((v % 12) + 12) % 12;
}
} // namespace

juce::String scaleDegreeLabel (int pitch, int root, std::uint16_t mask)
{
    const auto inScale = [mask] (int i) { return ((mask >> wrap12 (i)) & 1u) != 0; };
    // Members numbered upward from the root: the root is 1 when it is a member.
    const auto number = [&] (int i) {
        int n = 0;
        for (int k = 0; k <= wrap12 (i); ++k)
            if (inScale (k))
                ++n;
        return n;
    };
    const int i = wrap12 (pitch - root);
    if (inScale (i))
        return juce::String (number (i));
    // The nearer neighbour is tried first, and flats before sharps. In a major scale on C, pitch
    // 66 is 6 above the root; 7 is a member and the fifth one, so the label is flat 5. Offsets
    // past 11 wrap to the root.
    for (int d : { 1, 2 })
        if (inScale (i + d))
            return juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xad")) + juce::String (number (i + d));
    for (int d : { 1, 2 })
        if (inScale (i - d))
            return juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xaf")) + juce::String (number (i - d));
    return juce::String (i + 1);
}

juce::String rowNameForPitch (int pitch, const RollScaleState& scale, const processor::state::CustomNoteSettings& rows,
                              const theory::KeySpelling& spelling)
{
    const auto entry = rows.find (pitch);
    // An entry may exist with an empty name; such a row is labelled like one without an entry.
    if (entry != rows.end() && entry->second.name.isNotEmpty())
        return entry->second.name;
    const auto name = spellNoteName (spelling, pitch, 0);
    if (scale.degreeLabels)
        return scaleDegreeLabel (pitch, wrap12 (scale.root), theory::scaleTableMask (scale.mode))
               + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + name;
    return name;
}
} // namespace glimmerkey::pianoroll
