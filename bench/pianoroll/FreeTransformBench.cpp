#include "RollInputBench.h"

#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/PointerInput.h"
#include "pianoroll/transform/FreeTransformInput.h"
#include "pianoroll/transform/FreeTransformPainting.h"
#include "pianoroll/transform/FreeTransformSession.h"
#include "pianoroll/transform/MeshNoteWarp.h"
#include "pianoroll/transform/TransformStates.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/sessions/EditSession.h"

#include <cmath>
#include <vector>

namespace glimmerkey::benchinput
{
namespace
{
/** Every note of the scene in one open transform, the mesh grabbed inside (a move of the whole
    selection), optionally sliced 4 x 4 with curved nodes and in refit mode. */
struct TransformScene
{
    RollInputScene scene;
    pianoroll::RollPress down;

    TransformScene (int noteCount, bool curvedRefit) : scene (noteCount)
    {
        const auto& c = scene.context();
        for (const auto& n : scene.roll->notes())
            c.state.selection.notes.insert (n.id);
        pianoroll::freetransform::toggleFreeTransform (c);
        auto& mesh = pianoroll::freeTransformOf (c);
        if (curvedRefit)
        {
            for (const double at : { 0.25, 0.5, 0.75 })
            {
                mesh.addSlice (true, at);
                mesh.addSlice (false, at);
            }
            for (size_t i = 0; i < mesh.handles.size(); i += 3)
            {
                auto& h = mesh.handles[i];
                h.curved = true;
                h.hOut = { 2.0, 1.0 };
                h.hIn = { -2.0, -1.0 };
                h.vOut = { 0.5, 2.0 };
                h.vIn = { -0.5, -2.0 };
            }
            mesh.mode = 1;
        }
        const auto p = scene.pointAt (scene.targetBeat + 0.5, scene.targetPitch);
        down = { p.x, p.y, juce::ModifierKeys::leftButtonModifier, 1 };
        pianoroll::updateFreeTransformBar (c);
        pianoroll::freetransform::freeTransformMouseDown (c, down);
    }
};

/** The notes the open transform warps, as they were when it opened. */
const std::vector<model::NoteData>& openedNotesOf (const pianoroll::RollContext& c)
{
    return c.registries.folderStates.get<pianoroll::FreeTransformSessionState>().session->snapshot();
}

/** One drag event of the transform: the mesh moves a row up or down and every saved note is warped
    again, written, published, copied back by the roll and laid out. */

void runTransformDrag (benchmark::State& state, bool curvedRefit)
{
    TransformScene t ((int) state.range (0), curvedRefit);
    const auto& c = t.scene.context();
    const float row = t.scene.roll->surface().geometry().rowHeight();
    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        const pianoroll::RollPress drag { t.down.x + (up ? 3.0f : 0.0f), t.down.y - (up ? row : 0.0f),
                                          juce::ModifierKeys::leftButtonModifier, 1 };
        pianoroll::pointer::dragged (c, drag, std::abs (drag.y - t.down.y));
        benchmark::DoNotOptimize (&t.scene.roll->surface().layout());
    }
    state.counters["notes"] = (double) openedNotesOf (c).size();
    pianoroll::freetransform::cancelFreeTransform (c);
}

void BM_FreeTransformDragStep (benchmark::State& state) { runTransformDrag (state, false); }

/** The warp alone, for the split of a drag step: every saved note through a moved mesh. */
void BM_FreeTransformWarpOnly (benchmark::State& state)
{
    TransformScene t ((int) state.range (0), false);
    auto mesh = pianoroll::freeTransformOf (t.scene.context());
    const std::vector<model::NoteData> saved = openedNotesOf (t.scene.context());
    std::vector<model::NoteData> into (saved.size());
    std::vector<int> map;
    bool up = false;
    for (auto _ : state)
    {
        up = ! up;
        for (auto& n : mesh.nodes)
            n.y += up ? 1.0 : -1.0;
        for (size_t i = 0; i < saved.size(); ++i)
            pianoroll::transformNoteInto (mesh, saved[i], into[i], &map);
        benchmark::DoNotOptimize (into.data());
    }
}
void BM_FreeTransformDragStepCurvedRefit (benchmark::State& state) { runTransformDrag (state, true); }
} // namespace

BENCHMARK (BM_FreeTransformDragStep)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FreeTransformWarpOnly)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FreeTransformDragStepCurvedRefit)->Arg (1000)->Unit (benchmark::kMillisecond);
} // namespace glimmerkey::benchinput
