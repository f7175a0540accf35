// The roll's chrome under load: a pointer move over the header and over the grid among 20,000
// notes (the whole hover chain), one note-strike step while playing over 20,000 notes, and the
// sketch-states panel drawn with eight states.

#include "RollInputBench.h"

#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/states/SketchStateSwitching.h"
#include "pianoroll/states/StatesPanelState.h"
#include "pianoroll/strikes/NoteStrikes.h"

namespace
{
using glimmerkey::benchinput::RollInputScene;

void BM_ChromeHoverMove (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    const auto& strip = scene.roll->surface().layout().transport;
    const juce::Point<float> overPill { strip.left + strip.buttonWidth * 0.5f, strip.top + strip.buttonHeight * 0.5f };
    const auto overGrid = scene.pointAt (scene.targetBeat + 2.25, scene.targetPitch + 3);
    // Range 1: over a tool pill (the header's step ends the move); 0: over the grid beside a note
    // (every step of the chain runs).
    const auto p = state.range (1) != 0 ? overPill : overGrid;
    float wobble = 0.0f;
    for (auto _ : state)
    {
        wobble = wobble > 0.0f ? 0.0f : 1.0f;
        glimmerkey::pianoroll::pointer::moved (c, { p.x + wobble, p.y, {}, 0 });
    }
}
BENCHMARK (BM_ChromeHoverMove)->Args ({ 20000, 1 })->Args ({ 20000, 0 })->Unit (benchmark::kMicrosecond);

void BM_NoteStrikeStep (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    glimmerkey::pianoroll::NoteStrikeState strikes;
    double playhead = scene.targetBeat, now = 1000.0;
    for (auto _ : state)
    {
        playhead += 0.05;
        now += 33.0;
        const glimmerkey::pianoroll::NoteStrikeInputs in { true, true, playhead, now, c.model.copiedVersion() };
        auto& byTime = c.registries.folderStates.get<glimmerkey::pianoroll::NoteTimeIndex>();
        benchmark::DoNotOptimize (updateNoteStrikes (strikes, c.model.notes(), byTime, in, c.surface.geometry()));
    }
}
BENCHMARK (BM_NoteStrikeStep)->Arg (20000)->Unit (benchmark::kMicrosecond);

/** A whole frame of 2,000 notes with the states panel (eight states) open, or closed (range 0):
    the difference is the panel's cost. */
void BM_FrameWithStatesPanel (benchmark::State& state)
{
    RollInputScene scene (2000);
    auto& sequence = scene.sequence;
    for (int i = 0; i < 8; ++i)
        sequence.logCurrentAsState ({});
    scene.roll->state.panels.statesPanelOpen = state.range (0) != 0;
    scene.roll->state.layoutStale = true;
    glimmerkey::pianoroll::sketchStates::readStates (
        scene.context(), scene.roll->registries().folderStates.get<glimmerkey::pianoroll::StatesPanelState>());
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        scene.roll->paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_FrameWithStatesPanel)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
