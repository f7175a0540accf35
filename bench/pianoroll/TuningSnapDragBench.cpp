// One drag step of a pitch point with the tuning snap on, over a sketch of bent notes (twelve
// points a note, chords of four) above a pedal as long as the whole sketch, the tuning's roots
// following the bass: the hit test under the pointer, the point's move, its snap, the publish,
// the roll's note copy refreshed and the layout. The step snaps the dragged point, whose root
// comes from the notes sounding with it, so its cost should follow those notes, not the sketch.
// Args: the notes, and 0 to drag a point of a chord's note, or the points of the pedal bent and
// dragged itself (every note of the sketch lies under it; a long drawn curve has many points).
// And a group drag over a sketch lying on stacked copies of its notes (below).
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "theory/TuningDefinition.h"
#include "support/BentSketch.h"
#include "support/BuiltInTuningIndex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace glimmerkey
{
namespace
{
model::NoteSequence::NoteList bentChordsOverAPedal (int count)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count + 1);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 48 + (i * 7) % 36;
        n.startBeat = (i / 4) * 0.5;
        n.lengthBeats = 1.0;
        for (int k = 0; k < 12; ++k)
            n.pitchPoints.push_back ({ k / 11.0, 0.3 * ((k + i) % 5) - 0.6, -0.02, 0.0, 0.02, 0.0, false, false });
        notes.push_back (std::move (n));
    }
    model::NoteData pedal;
    pedal.noteNumber = 36;
    pedal.lengthBeats = notes.back().endBeat();
    notes.push_back (pedal);
    return notes;
}

void BM_TunedPitchPointDragStep (benchmark::State& state)
{
    const int count = (int) state.range (0);
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (bentChordsOverAPedal (count));
    auto roll = std::make_unique<PianoRollEditor> (&sequence);
    roll->setBounds (0, 0, 1920, 1080);
    roll->syncModelSnapshot();
    const auto& c = roll->context();

    c.state.grid.edo = 12;
    pianoroll::tuningactions::stateOf (c).tuningIndex = test::builtInTuningIndex ("5-Limit Major");
    c.state.grid.tuningSnap = true;
    pianoroll::tuningactions::refreshSnapTuning (c);
    if (c.state.grid.snapTuning == nullptr || ! c.state.grid.snapTuning->rootDependent)
    {
        state.SkipWithError ("no tuning whose roots follow the bass");
        return;
    }

    const auto& notes = roll->notes();
    // With `state.range (1)` points the pedal is bent and is the note dragged: every note of the
    // sketch lies around it, and a long drawn curve has many points asking for roots.
    const int pedalPoints = (int) state.range (1);
    const bool dragThePedal = pedalPoints > 0;
    if (dragThePedal)
    {
        const int pedal = notes[notes.size() - 1].id;
        std::vector<model::PitchPoint> points;
        for (int k = 0; k < pedalPoints; ++k)
            points.push_back ({ k / (pedalPoints - 1.0), 0.2 * (k % 3), 0.0, 0.0, 0.0, 0.0, false, false });
        sequence.setPitchPoints (pedal, points);
        roll->syncModelSnapshot();
    }
    const auto target = dragThePedal ? notes[notes.size() - 1] : notes[notes.size() / 2];
    const int index = dragThePedal ? pedalPoints / 2 : 5;
    const auto& point = target.pitchPoints[(size_t) index];
    const double pointBeat = target.startBeat + target.lengthBeats * point.time;
    roll->state.view.contentBeats = (int) std::ceil (notes.contentEnd() + 8.0);
    roll->restoreView ((float) pointBeat - 4.0f, (float) (127 - target.noteNumber - 10), 8.0f, 5.12f);
    roll->surface().layout();

    const auto g = roll->surface().geometry();
    const juce::Point<float> down { g.beatToX (pointBeat), g.pitchToY (target.noteNumber + point.pitch) + g.rowHeight() * 0.5f };
    const pianoroll::RollPress press { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 };
    pianoroll::PointDragGesture::Press pressed { target.id, index, point.time, point.pitch, false, false };
    c.gestures.begin (c, std::make_unique<pianoroll::PointDragGesture> (c, pressed, press));
    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        const pianoroll::RollPress drag { down.x, down.y - (up ? 2.0f * g.rowHeight() : 0.0f), juce::ModifierKeys::altModifier, 1 };
        benchmark::DoNotOptimize (pianoroll::hits::noteIdAt (c, drag.x, drag.y));
        pianoroll::pointer::dragged (c, drag, std::abs (drag.y - down.y));
        benchmark::DoNotOptimize (&roll->surface().layout());
    }
    c.gestures.cancel (c);
}
BENCHMARK (BM_TunedPitchPointDragStep)
    ->Args ({ 20000, 0 })
    ->Args ({ 200000, 0 })
    ->Args ({ 20000, 12 })
    ->Args ({ 20000, 400 })
    ->Unit (benchmark::kMicrosecond);

/** `distinct` bent notes as a take leaves them, each stacked `copies` times over itself (a
    sketch pasted over itself again and again); the sequence gives the copies their own ids. */
model::NoteSequence::NoteList stackedBentCopies (int distinct, int copies)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) distinct * (size_t) copies);
    for (int i = 0; i < distinct; ++i)
    {
        const auto note = benchsupport::bentNote (i);
        for (int c = 0; c < copies; ++c)
            notes.push_back (note);
    }
    return notes;
}

// One drag step of a group of selected pitch points, one on every note of a sketch whose bent
// notes lie stacked on copies of themselves, with the tuning snap on and its roots following
// the bass: every step snaps every selected point, and each point's root comes from the notes
// sounding with it, most of them copies sounding the very same pitch.
// Args: the notes before they were stacked, and the copies of each.
void BM_TunedGroupDragOverStackedCopies (benchmark::State& state)
{
    model::NoteSequence sequence;
    sequence.replaceAllNotesWithNewIds (stackedBentCopies ((int) state.range (0), (int) state.range (1)));
    auto roll = std::make_unique<PianoRollEditor> (&sequence);
    roll->setBounds (0, 0, 1920, 1080);
    roll->syncModelSnapshot();
    const auto& c = roll->context();

    c.state.grid.edo = 12;
    pianoroll::tuningactions::stateOf (c).tuningIndex = test::builtInTuningIndex ("5-Limit Major");
    c.state.grid.tuningSnap = true;
    pianoroll::tuningactions::refreshSnapTuning (c);
    if (c.state.grid.snapTuning == nullptr || ! c.state.grid.snapTuning->rootDependent)
    {
        state.SkipWithError ("no tuning whose roots follow the bass");
        return;
    }
    c.state.tool.tool = pianoroll::toolPoint;
    const auto& notes = roll->notes();
    constexpr int index = 5;
    for (const auto& n : notes)
        c.state.selection.points.insert (n.id, index);

    const auto target = notes[notes.size() / 2];
    const auto& point = target.pitchPoints[(size_t) index];
    const double pointBeat = target.startBeat + target.lengthBeats * point.time;
    roll->state.view.contentBeats = (int) std::ceil (notes.contentEnd() + 8.0);
    roll->restoreView ((float) pointBeat - 4.0f, (float) (127 - target.noteNumber - 10), 8.0f, 5.12f);
    roll->surface().layout();

    const auto g = roll->surface().geometry();
    const juce::Point<float> down { g.beatToX (pointBeat), g.pitchToY (target.noteNumber + point.pitch) + g.rowHeight() * 0.5f };
    const pianoroll::RollPress press { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 };
    pianoroll::PointDragGesture::Press pressed { target.id, index, point.time, point.pitch, true, false };
    c.gestures.begin (c, std::make_unique<pianoroll::PointDragGesture> (c, pressed, press));
    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        const pianoroll::RollPress drag { down.x, down.y - (up ? 2.0f * g.rowHeight() : 0.0f), juce::ModifierKeys::altModifier, 1 };
        pianoroll::pointer::dragged (c, drag, std::abs (drag.y - down.y));
    }
    c.gestures.cancel (c);
}
BENCHMARK (BM_TunedGroupDragOverStackedCopies)
    ->Args ({ 2000, 1 })
    ->Args ({ 2000, 8 })
    ->Args ({ 2000, 32 })
    ->Args ({ 250, 256 })
    ->Args ({ 100000, 2 })
    ->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey
