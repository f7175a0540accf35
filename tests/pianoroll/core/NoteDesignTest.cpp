/*
 * Retints a sketch of three notes for a new theme and checks which colours follow it and how the
 * change is published. One note has default colours, one carries the old theme's colour and one
 * its own pair; the first two and the roll's default design take the new colour, in one version
 * step with no undo entry.
 */
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;

TEST (NoteDesign, ANewThemeRetintsTheNotesThatFollowItAndPublishesOnce)
{
    RollBench bench;
    auto& sequence = bench.sequence();
    const std::uint32_t oldNote = 0xff22c55e, oldFill = 0xff16a34a;
    const int plain = sequence.createNote (60, 0.0, 1.0);
    const int oldThemed = sequence.createNote (62, 1.0, 1.0);
    // The second colour differs from oldFill, yet the note must follow: matching the old note
    // colour is enough.
    sequence.setNoteColours (oldThemed, oldNote, 0xff000001);
    const int own = sequence.createNote (64, 2.0, 1.0);
    sequence.setNoteColours (own, 0xffff0000, 0xff00ff00);
    bench.tick();
    const auto version = sequence.version();
    const int depth = sequence.undoDepth();
    bench.state().look.design.custom = true; // a solid default design follows the theme too

    glimmerkey::pianoroll::noteDesign::retintNotesForTheme (bench.roll().context(), oldNote, oldFill);

    const auto n = bench.roll().context().services.themes->currentNoteColour();
    // The expected second colour darkens each channel and keeps alpha: 200 becomes about 174.
    const auto d = juce::Colour::fromFloatRGBA (n.getFloatRed() * 0.86956525f, n.getFloatGreen() * 0.86956525f,
                                                n.getFloatBlue() * 0.86956525f, n.getFloatAlpha());
    for (int id : { plain, oldThemed })
    {
        SCOPED_TRACE (id);
        const auto note = *sequence.findNote (id);
        EXPECT_EQ (note.colourA, n.getARGB());
        EXPECT_EQ (note.colourB, d.getARGB());
        EXPECT_TRUE (note.designDefault);
    }
    EXPECT_EQ (sequence.findNote (own)->colourA, 0xffff0000u); // the user's own colours stay
    EXPECT_EQ (sequence.version(), version + 1);
    EXPECT_EQ (sequence.undoDepth(), depth);
    EXPECT_EQ (bench.state().look.design.colourA, n.getARGB());
    EXPECT_EQ (bench.state().look.design.colourB, n.getARGB());
    EXPECT_EQ (bench.roll().notes().findById (plain)->colourA, n.getARGB());
}
