// Hovering a pitch LFO's depth line tells what a press there does: the depth drag, over the open
// LFO's line and over the line of any LFO whose span holds a selected segment of its curve; the
// Alt key offers an envelope point only on the open LFO's line.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/lfogen/LfoDialogDoubleClick.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollBench.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace lfodepthlinehover
{
const juce::String depthHint = "LFO Depth  |  Drag up/down: depth  -  sideways: rate (Alt = free)";
const juce::String envelopeHint = "LFO envelope  |  Alt+Click: add point with handles";

/** The vibrato note (its LFO between pitch points 1 and 2) as the primary note, with the curve
    segment under its LFO selected and, when asked, the LFO open for editing. */
struct VibratoRoll
{
    RollBench bench { { 1200, 700 } };
    int id = -1;

    explicit VibratoRoll (bool openLfo)
    {
        bench.showAround (1.0, 64.0);
        auto note = glimmerkey::test::vibratoNote();
        id = bench.addNote (64, 2.0, 4.0);
        note.id = id;
        bench.sequence().replaceNote (id, note);
        auto& state = bench.state();
        state.selection.primaryId = id;
        state.selection.segments.insert (id, 1);
        if (openLfo)
            state.lfo.envelopeEdit = { id, 0 };
        state.layoutStale = true;
        bench.tick();
    }

    /** A point on the LFO's depth line three quarters across its span: away from its label (in
        the middle) and from its depth handle (over the highest generated point). */
    std::optional<juce::Point<int>> onLine()
    {
        bench.state().layoutStale = true;
        for (const auto& place : bench.roll().surface().layout().lfos)
            if (place.noteId == id && place.index == 0)
            {
                const float x = std::round (place.x0 + (place.x1 - place.x0) * 0.8f);
                for (float y = 0.0f; y < 700.0f; y += 1.0f)
                    if (pr::lfoDialogDoubleClick::depthLineAt (bench.roll().context(), { x, y }).is (id, 0))
                        return juce::Point<int> ((int) x, (int) y + 5);
            }
        return std::nullopt;
    }

    juce::MouseCursor cursor() { return bench.roll().getMouseCursor(); }
    juce::MouseCursor standard (juce::MouseCursor::StandardCursorType type)
    {
        return pr::rollcursors::forStandard (bench.roll().context(), type);
    }
};

TEST (LfoDepthLineHover, TheLineOfAnLfoOverASelectedSegmentOffersTheDepthDrag)
{
    VibratoRoll roll (false);
    const auto at = roll.onLine();
    ASSERT_TRUE (at.has_value());
    roll.bench.state().hover.hoverHelp = "stale";
    roll.bench.moveToPoint (*at);
    EXPECT_EQ (roll.bench.state().hover.hoverHelp, depthHint);
    EXPECT_EQ (roll.cursor(), roll.standard (juce::MouseCursor::UpDownResizeCursor));
    glimmerkey::test::writeReviewPicture (roll.bench.render(), "lfo-depth-line-hover.png");

    // Alt offers an envelope point only on the open LFO's line: here it stays the depth drag.
    roll.bench.input().mouseMove (*at, juce::ModifierKeys::altModifier);
    EXPECT_EQ (roll.bench.state().hover.hoverHelp, depthHint);

    // The press there does what the hover said: an upward drag deepens the LFO.
    const double before = roll.bench.note (roll.id)->pitchLfos.at (0).depth;
    roll.bench.pressAt (*at);
    roll.bench.dragToPoint (*at - juce::Point<int> (0, 30));
    roll.bench.release();
    EXPECT_GT (roll.bench.note (roll.id)->pitchLfos.at (0).depth, before + 0.05);
}

TEST (LfoDepthLineHover, AltOnTheOpenLfosLineOffersAnEnvelopePoint)
{
    VibratoRoll roll (true);
    const auto at = roll.onLine();
    ASSERT_TRUE (at.has_value());
    roll.bench.moveToPoint (*at);
    EXPECT_EQ (roll.bench.state().hover.hoverHelp, depthHint);
    roll.bench.input().mouseMove (*at, juce::ModifierKeys::altModifier);
    EXPECT_EQ (roll.bench.state().hover.hoverHelp, envelopeHint);
    EXPECT_EQ (roll.cursor(), roll.standard (juce::MouseCursor::PointingHandCursor));
}

TEST (LfoDepthLineHover, TheDepthHandleOfAnUnselectedNotesLfoOffersNothing)
{
    // A press grabs the depth handle of a selected note's LFO only: an unselected note's shows no
    // depth drag.
    VibratoRoll roll (false);
    roll.bench.state().selection.clear();
    roll.bench.state().layoutStale = true;
    roll.bench.tick();
    const auto note = roll.bench.note (roll.id);
    ASSERT_TRUE (note.has_value());
    const auto peak = pr::hits::lfoPeakPoint (roll.bench.roll().context().surface.geometry(), *note, 0);
    ASSERT_TRUE (peak.exists);
    roll.bench.state().hover.hoverHelp = "stale";
    roll.bench.moveToPoint (juce::Point<float> (peak.x, peak.y).roundToInt());
    EXPECT_NE (roll.bench.state().hover.hoverHelp, depthHint);
}
} // namespace lfodepthlinehover
