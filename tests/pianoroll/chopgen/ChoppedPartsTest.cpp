// A chopped note's parts, however they are made - played, baked, chopped quickly with the
// remembered chop, or drawn over the note - keep what the note says about how it sounds and looks:
// a soloed note on output channel 5 stays soloed on channel 5 in every one of them.
#include "model/ChopBake.h"
#include "model/NoteExpansion.h"
#include "pianoroll/chopgen/QuickChop.h"
#include "pianoroll/paint/ChopSlices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace glimmerkey;

namespace
{
/** A chopped note in four slices with every inherited field away from its default. */
model::NoteData choppedNote()
{
    model::NoteData n;
    n.noteNumber = 62;
    n.microPitch = 0.25;
    n.startBeat = 2.0;
    n.lengthBeats = 4.0;
    n.velocity = 90;
    n.solo = true;
    n.outputChannel = 5;
    n.releaseVelocity = 20;
    n.ghosted = true;
    n.pressurePoints = { { 0.0, 0.3 }, { 1.0, 0.8 } };
    n.pressureEdited = true;
    n.hasCustomColours = true;
    n.colourA = 0xff112233;
    n.colourB = 0xff445566;
    n.lineWidth = 2.5f;
    n.opacity = 0.5f;
    n.hasPointColour = true;
    n.pointColour = 0xff778899;
    n.expressionCCLane = 3;
    n.chopOn = true;
    n.chop.slices = 4;
    n.chop.gap = 0.1;
    n.chop.sliceTimes = { 0.0, 0.25, 0.5, 0.75, 1.0 };
    return n;
}
} // namespace

TEST (ChoppedParts, EveryWayOfChoppingKeepsHowTheNoteSoundsAndLooks)
{
    const auto source = choppedNote();
    struct Maker
    {
        const char* name;
        std::function<std::vector<model::NoteData>()> parts;
    };
    const Maker makers[] = {
        { "played", [&] { return model::expandNotesForExport ({ source }); } },
        { "baked", [&] { return model::bakeChopParts (source).value_or (std::vector<model::NoteData> {}); } },
        { "chopped quickly",
          [&] {
              pianoroll::LastChop last;
              last.slices = 4;
              last.gap = 0.1;
              return pianoroll::quickChop::chopNote (source, last, pianoroll::quickChop::boundaries (last), 0.0, 1.0);
          } },
        { "drawn",
          [&] {
              std::vector<model::NoteData> slices;
              pianoroll::buildChopSlices (source, slices);
              return slices;
          } },
    };
    for (const auto& maker : makers)
    {
        SCOPED_TRACE (maker.name);
        const auto parts = maker.parts();
        ASSERT_EQ (parts.size(), 4u);
        for (const auto& p : parts)
        {
            EXPECT_TRUE (p.solo);
            EXPECT_EQ (p.outputChannel, 5);
            EXPECT_EQ (p.releaseVelocity, 20);
            EXPECT_TRUE (p.ghosted);
            EXPECT_EQ (p.noteNumber, 62);
            EXPECT_DOUBLE_EQ (p.microPitch, 0.25);
            EXPECT_TRUE (p.hasCustomColours);
            EXPECT_EQ (p.colourA, 0xff112233u);
            EXPECT_EQ (p.colourB, 0xff445566u);
            EXPECT_EQ (p.lineWidth, 2.5f);
            // Baking makes notes of their own, drawn at full opacity like any new note; the
            // other ways keep showing the chopped note, so they keep its fade.
            EXPECT_EQ (p.opacity, std::string (maker.name) == "baked" ? model::NoteData {}.opacity : 0.5f);
            EXPECT_EQ (p.pointColour, 0xff778899u);
            EXPECT_EQ (p.expressionCCLane, 3);
            EXPECT_FALSE (p.chopOn) << "a part is never chopped again";
            EXPECT_GE (p.startBeat, source.startBeat);
            EXPECT_LE (p.endBeat(), source.endBeat() + 1e-9);
        }
    }
}
