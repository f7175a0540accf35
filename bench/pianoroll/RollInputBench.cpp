/*
 * Builds a large synthetic sketch in a roll and times pointer work on it: finding the note under
 * the pointer, and one drag step of a gesture. The scene's constructor fills the sequence, syncs
 * the roll's note copy and puts the view around a middle note, so every benchmark here starts from
 * the same prepared state. The drag benchmark hands a factory to the shared drag loop, which
 * begins the gesture once, feeds it alternating pointer positions and cancels it at the end.
 */
#include "RollInputBench.h"

#include "model/EditTransaction.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/core/RollGestureSlot.h"

#include <cmath>

namespace glimmerkey::benchinput
{
RollInputScene::RollInputScene (int noteCount)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) noteCount);
    for (int i = 0; i < noteCount; ++i)
    {
        model::NoteData n;
        // 7 and 60 share no factor, so 60 notes in a row take each pitch from 36 to 95 once: 36,
        // 43, 50 and so on, with the tenth wrapping to 39.
        n.noteNumber = 36 + (i * 7) % 60;
        n.startBeat = i * 0.25;
        n.lengthBeats = 1.0;
        if (i % 4 == 0)
            for (int p = 0; p < 8; ++p)
                n.pitchPoints.push_back ({ p / 7.0, 0.5 * std::sin (p * 0.8) });
        notes.push_back (std::move (n));
    }
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    roll = std::make_unique<PianoRollEditor> (&sequence);
    roll->setBounds (0, 0, 1920, 1080);
    roll->syncModelSnapshot();
    const auto& copy = roll->notes();
    // Needs a noteCount of at least 1, since an empty copy has no middle element.
    const auto& middle = copy[copy.size() / 2];
    target = middle.id;
    targetBeat = middle.startBeat;
    targetPitch = middle.noteNumber;
    // For 20,000 notes this is 5008 beats; the last note ends at 5000.75.
    roll->state.view.contentBeats = (int) std::ceil (noteCount * 0.25 + 8.0);
    roll->restoreView ((float) targetBeat - 4.0f, (float) (127 - targetPitch - 10), 8.0f, 5.12f);
    // Lays the roll out here, so the first timed iteration doesn't pay for it.
    roll->surface().layout();
}

juce::Point<float> RollInputScene::pointAt (double beat, double pitch)
{
    const auto g = roll->surface().geometry();
    return { g.beatToX (beat), g.pitchToY (pitch) + g.rowHeight() * 0.5f };
}

void runDragStep (benchmark::State& state, const GestureMaker& make)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    const auto down = scene.pointAt (scene.targetBeat + 0.5, scene.targetPitch);
    const float row = scene.roll->surface().geometry().rowHeight();
    c.gestures.begin (c, make (c, scene.target, { down.x, down.y, juce::ModifierKeys::leftButtonModifier, 1 }));
    bool up = false;
    for (auto _ : state)
    {
        // The row must change on every iteration: a repeated position would leave the pitch as it
        // is, and the step would return before editing.
        up = ! up;
        const pianoroll::RollPress drag { down.x, down.y - (up ? row : 0.0f), juce::ModifierKeys::leftButtonModifier, 1 };
        benchmark::DoNotOptimize (pianoroll::hits::noteIdAt (c, drag.x, drag.y));
        pianoroll::pointer::dragged (c, drag, std::abs (drag.y - down.y));
        benchmark::DoNotOptimize (&scene.roll->surface().layout());
    }
    c.gestures.cancel (c);
}

namespace
{
constexpr pianoroll::RollGestureKind benchPitchDragKind { "benchPitchDrag", true };

/** The simplest editing gesture: the pressed note follows the pointer's row. */
class PitchDrag : public pianoroll::EditingGesture
{
public:
    PitchDrag (const pianoroll::RollContext& c, int id, float y, int pitch) : EditingGesture (c), noteId (id), fromY (y), fromPitch (pitch) {}
    const pianoroll::RollGestureKind& kind() const noexcept override { return benchPitchDragKind; }

protected:
    // Measures from the press, not from the previous drag, so rounding never accumulates. Screen y
    // grows downwards: one row up gives fromPitch + 1, and returning to the press gives fromPitch.
    // A missing note or an unchanged pitch makes no edit and returns false.
    bool step (const pianoroll::RollContext& c, const pianoroll::RollPress& p) override
    {
        const float row = c.surface.geometry().rowHeight();
        const int pitch = fromPitch + (int) std::lround ((fromY - p.y) / row);
        const auto* note = c.model.notes().findById (noteId);
        if (note == nullptr || note->noteNumber == pitch)
            return false;
        sequence()->moveNote (noteId, pitch, note->startBeat);
        return true;
    }

private:
    int noteId;
    float fromY;
    int fromPitch;
};

/** The note under the pointer among many notes, from the roll's index of notes by time. */
void BM_RollHitTestUnderPointer (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    int i = 0;
    for (auto _ : state)
    {
        // The probes stay within the target's one-beat length (offsets 0 to 0.7) but cycle over
        // its row and the two above, so hits and misses are both timed.
        const auto p = scene.pointAt (scene.targetBeat + 0.1 * (i % 8), scene.targetPitch + (i % 3));
        ++i;
        benchmark::DoNotOptimize (pianoroll::hits::noteIdAt (c, p.x, p.y));
    }
}
BENCHMARK (BM_RollHitTestUnderPointer)->Arg (20000)->Unit (benchmark::kMicrosecond);

/** The same walking every note (what the index saves). */
void BM_RollHitTestWalkingEveryNote (benchmark::State& state)
{
    RollInputScene scene ((int) state.range (0));
    const auto& c = scene.context();
    const auto g = c.surface.geometry();
    int i = 0;
    for (auto _ : state)
    {
        // Same probe points as the indexed benchmark, so the two times compare directly.
        const auto p = scene.pointAt (scene.targetBeat + 0.1 * (i % 8), scene.targetPitch + (i % 3));
        ++i;
        benchmark::DoNotOptimize (pianoroll::hits::noteIdAt (g, c.model.notes(), c.state.selection, p.x, p.y));
    }
}
BENCHMARK (BM_RollHitTestWalkingEveryNote)->Arg (20000)->Unit (benchmark::kMicrosecond);

void BM_RollDragStepEditingGesture (benchmark::State& state)
{
    runDragStep (state, [] (const pianoroll::RollContext& c, int id, const pianoroll::RollPress& press) {
        // The id comes from the roll's own note copy, so the lookup finds a note to dereference.
        return std::make_unique<PitchDrag> (c, id, press.y, c.model.notes().findById (id)->noteNumber);
    });
}
BENCHMARK (BM_RollDragStepEditingGesture)->Arg (20000)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace glimmerkey::benchinput
