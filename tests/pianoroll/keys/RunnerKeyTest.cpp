/*
 * Sends Ctrl+Shift+R to the piano roll in several key-event forms and checks the overlay flag, the
 * area the last paint recorded and the pixels. A scene starts with the runner off and a playing
 * playhead on a bent primary note, so one accepted press is enough for the next render to draw the
 * figure. The first test switches it on and off again with renders between; the second gives each
 * key form a scene of its own.
 */
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollBench;
using glimmerkey::test::RollPaintBench;

namespace
{
const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

/** A primary note with a pitch curve under a playing playhead: where the runner rides. */
struct RunnerRoll
{
    RollBench bench { { 1000, 600 } };

    RunnerRoll()
    {
        model::NoteData n;
        n.noteNumber = 62;
        n.startBeat = 1.0;
        n.lengthBeats = 6.0;
        model::PitchPoint a {}, b {};
        b.time = 1.0;
        b.pitch = 2.0;
        n.pitchPoints = { a, b };
        const int id = bench.sequence().addNote (n);
        bench.tick();
        bench.state().selection.primaryId = id;
        bench.state().view.scrollX = 0.0f;
        bench.state().view.scrollY = 127.0f - 70.0f;
        bench.roll().setPlaying (true);
        // Halfway along the note, which spans beats 1 to 7: (4 - 1) / 6 = 0.5. A beat outside that
        // span would leave the playhead off the note.
        bench.roll().setPlayheadBeat (4.0);
    }

    /** Where the last paint drew the runner (and the one before); empty when it did not. */
    juce::Rectangle<float> runnerArea() { return bench.roll().playheadRepaintArea; }
};
} // namespace

TEST (RunnerKey, CtrlShiftRAsLinuxReportsItTogglesTheRunnerAndStartsItAfresh)
{
    RunnerRoll scene;
    auto& state = scene.bench.state();
    ASSERT_FALSE (state.overlays.runner);
    scene.bench.render();
    EXPECT_TRUE (scene.runnerArea().isEmpty());

    // X11 reports Ctrl+Shift+R with the shifted key symbol as the key code and the control code
    // 0x12 as the text character.
    EXPECT_TRUE (scene.bench.input().pressKey (juce::KeyPress ('R', ctrlShift, (juce::juce_wchar) 0x12)));
    EXPECT_TRUE (state.overlays.runner);
    const auto with = scene.bench.render();
    // A copy, since the second press empties the roll's own rectangle and the pixel comparison at
    // the end still needs the old area.
    const auto drawn = scene.runnerArea();
    ASSERT_FALSE (drawn.isEmpty()) << "the runner rides the note while playing";

    EXPECT_TRUE (scene.bench.input().pressKey (juce::KeyPress ('R', ctrlShift, (juce::juce_wchar) 0x12)));
    EXPECT_FALSE (state.overlays.runner);
    // Read before the next render, so the key press itself has to clear the area.
    EXPECT_TRUE (scene.runnerArea().isEmpty()) << "its progress is reset at once";
    const auto without = scene.bench.render();
    EXPECT_TRUE (scene.runnerArea().isEmpty()) << "nothing of the old figure is carried into the next frame";
    EXPECT_GT (RollPaintBench::pixelsChanged (with, without, drawn.getSmallestIntegerContainer()), 100) << "the figure is gone from the frame";
}

TEST (RunnerKey, OnlyCtrlShiftRTogglesTheRunner)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool toggles;
    };
    // Ctrl reduces a letter to its low five bits, so R gives 0x52 & 0x1f = 0x12. The refused Ctrl
    // cases carry that same character, so the modifiers have to decide.
    const Case cases[] = {
        { "lower-case key code", juce::KeyPress ('r', ctrlShift, (juce::juce_wchar) 0x12), true },
        { "control code as key code", juce::KeyPress (0x12, ctrlShift, (juce::juce_wchar) 0x12), true },
        { "without Shift", juce::KeyPress ('R', juce::ModifierKeys::ctrlModifier, (juce::juce_wchar) 0x12), false },
        { "with Alt as well",
          juce::KeyPress ('R', ctrlShift.withFlags (juce::ModifierKeys::altModifier), (juce::juce_wchar) 0x12), false },
        { "Shift+R typed", juce::KeyPress ('R', juce::ModifierKeys::shiftModifier, 'R'), false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // The runner is off in a new scene, so the flag after one press equals the toggles column.
        RunnerRoll scene;
        scene.bench.roll().keyPressed (k.key);
        EXPECT_EQ (scene.bench.state().overlays.runner, k.toggles);
    }
}
