#include "pianoroll/core/ChordReadouts.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

namespace
{
struct HeldChordCase
{
    std::vector<int> keys;
    const char* chordPart;
};
} // namespace

// The readout of held keys names the chord's root and its slash bass in the roll's key, just as
// it spells the notes: a player in F major holding B flat, D and F reads Bb, never A#.
TEST (HeldChordReadout, NamesTheRootAndTheBassInTheRollsKey)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    auto& scale = bench.state().scale;
    scale.highlight = true;
    scale.root = 5; // F
    scale.mode = 0; // major

    const HeldChordCase cases[] = {
        { { 46, 50, 53 }, "Chord: Bbmaj  |  Notes: " },
        { { 58, 62, 67 }, "Chord: Gmin/Bb  |  Notes: " },
        { { 51, 55, 58 }, "Chord: Ebmaj  |  Notes: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chordPart);
        bench.state().audition.computerKeysHeld = c.keys;
        const auto text = glimmerkey::pianoroll::heldChordText (bench.roll().context());
        EXPECT_TRUE (text.startsWith (c.chordPart)) << text;
        EXPECT_FALSE (text.contains ("#")) << text;
    }

    // Without a key the same keys read in sharps, as before.
    scale.highlight = false;
    bench.state().audition.computerKeysHeld = { 46, 50, 53 };
    EXPECT_TRUE (glimmerkey::pianoroll::heldChordText (bench.roll().context()).startsWith ("Chord: A#maj"));
}
