// A view zoomed out over a whole take: the narrow bodies of thousands of bent notes lie on one
// another dozens deep, and a frame that filled each on its own cost what the notes cost, not what
// the pixels do (a paste of a big sketch over itself froze the window for seconds a frame). They
// are drawn together, and the picture keeps what a musician sees there: every note on its keys,
// a note drawn later over one drawn before it, and a translucent note over what lies under it.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/NarrowBentNote.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;

constexpr juce::uint32 crowdColour = 0xff0d9488;

model::NoteData bentNoteOf (int noteNumber, double start, juce::uint32 colour)
{
    model::NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = 0.5;
    n.hasCustomColours = true;
    n.colourA = n.colourB = colour;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ k / 11.0, std::sin (start * 2.4 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
    return n;
}
} // namespace

TEST (CrowdedNarrowBodies, ACrowdIsDrawnAtThePixelsCostWithEveryNoteAndItsOrderKept)
{
    RollPaintBench bench (1200, 700);
    bench.hideBackdrop();
    // A take's notes an eighth of a beat apart, at half a pixel a beat: four of them start in each
    // pixel column, each a fraction of a pixel wide.
    model::NoteSequence::NoteList crowd;
    constexpr int crowdSize = 3000;
    for (int i = 0; i < crowdSize; ++i)
        crowd.push_back (bentNoteOf (60 + i % 17, 2.0 + i * 0.125, crowdColour));
    // Apart from the crowd, above the keys it reaches: pairs lying on each other, each a pixel
    // wide from a pixel's edge (so it covers that pixel whole, filled on its own or not).
    const double pairs = 2.0 + crowdSize * 0.125 + 41.0;
    struct Pair
    {
        const char* name;
        double start;
        float upperOpacity;
        bool upperSelected;
    };
    const std::vector<Pair> cases = {
        { "a selected note over one that is not", pairs, 1.0f, true },
        { "a half-clear note over an opaque one", pairs + 40.0, 0.5f, true },
        { "a half-clear note under nothing selected", pairs + 80.0, 0.5f, false },
    };
    const juce::Colour lower (0xffdc2626), upper (0xff2563eb);
    for (const auto& c : cases)
    {
        auto under = bentNoteOf (79, c.start, lower.getARGB());
        // Rising a key: its pen covers the rows from its own key to the next.
        under.pitchPoints = { RollPaintBench::pitchPoint (0.0, 0.0), RollPaintBench::pitchPoint (1.0, 1.0) };
        under.lengthBeats = 2.0;
        auto over = under;
        over.colourA = over.colourB = upper.getARGB();
        over.opacity = c.upperOpacity;
        // A third of a key higher: its pen still covers part of the other's, but it does not
        // sound the same pitch, so neither is marked as a stacked copy of the other.
        over.microPitch = 0.4;
        crowd.push_back (under);
        crowd.push_back (over);
    }
    bench.sequence.setNotesWithNewIds (crowd);
    bench.render(); // the timeline takes the notes' length
    bench.zoomToPixelsPerBeat (0.5f);
    bench.scrollTo (0.0, 82.0);
    const auto notes = bench.sequence.copyNotes();
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].upperSelected)
            bench.state.selection.notes.insert (notes[(std::size_t) crowdSize + 2 * i + 1].id);

    juce::Image image (juce::Image::ARGB, 1200, 700, true, juce::SoftwareImageType());
    int crowdFills = 0;
    {
        bench.render(); // the frame's layout
        glimmerkey::test::FillWatcher counter (image, juce::Colour (crowdColour));
        juce::Graphics g (counter);
        bench.passes.run (bench.context (g), nullptr, nullptr, nullptr);
        crowdFills = counter.rectFills + (int) counter.fills.size();
    }
    glimmerkey::test::writeReviewPicture (image, "crowded-narrow-bodies.png");
    EXPECT_LT (crowdFills, crowdSize / 10) << "the crowd's bodies were filled one by one";

    const auto view = bench.geometry();
    ASSERT_LT (view.pixelsPerBeat() * 0.5f, 1.0f);
    const float rowH = view.rowHeight();
    int missing = 0;
    double firstMissing = -1.0;
    for (int i = 0; i < crowdSize; ++i)
    {
        const auto& n = notes[(std::size_t) i];
        const int x = (int) std::floor (view.beatToX (n.startBeat + n.lengthBeats * 0.5));
        const int y = (int) (view.pitchToY (n.noteNumber + n.pitchAt (n.startBeat + n.lengthBeats * 0.5)) + rowH * 0.5f);
        if (image.getPixelAt (x, y).getAlpha() == 0 && missing++ == 0)
            firstMissing = n.startBeat;
    }
    EXPECT_EQ (missing, 0) << "the first starts at beat " << firstMissing;

    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto& under = notes[(std::size_t) crowdSize + 2 * i];
        const auto& over = notes[(std::size_t) crowdSize + 2 * i + 1];
        const auto areaOf = [&] (const model::NoteData& n) {
            return glimmerkey::pianoroll::NarrowBentNote::area (n, view, bench.memory.frame, view.beatToX (n.startBeat),
                                                               view.pixelsPerBeat() * (float) n.lengthBeats,
                                                               view.pitchToY (n.effectivePitch()), rowH);
        };
        const auto both = areaOf (under).getIntersection (areaOf (over));
        ASSERT_GE (both.getHeight(), 3.0f) << "the two notes' pens do not overlap";
        const auto pixel = image.getPixelAt ((int) std::floor (both.getCentreX()), (int) std::floor (both.getCentreY()));
        const auto shownUpper = c.upperSelected ? upper.interpolatedWith (juce::Colours::white, 0.35f) : upper;
        if (c.upperOpacity >= 1.0f)
        {
            EXPECT_LE (RollPaintBench::distance (pixel, shownUpper), 6) << pixel.toDisplayString (true);
            continue;
        }
        // Half of each: the translucent note lies over the opaque one, not under it.
        const auto blend = lower.interpolatedWith (shownUpper, c.upperOpacity);
        EXPECT_LE (RollPaintBench::distance (pixel, blend), 12) << pixel.toDisplayString (true);
    }
}
