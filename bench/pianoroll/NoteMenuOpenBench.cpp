// The note menu a right click opens on one note among 20,000: the press and the release as the
// roll gets them (the hit test, the selection, the menu's contents worked out for the pointer's
// place on the note and built), then what the menu's window does before it first shows - every
// row measured and the whole menu drawn: the work between the release and a painted menu once the
// menu stops waiting for a possible second press (not timed), the window system's part aside.
#include "RollInputBench.h"

#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "support/ComponentBench.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace glimmerkey::benchinput
{
namespace
{
/** What a menu window does with a menu before it shows it: each row's ideal size, then the
    background and every row drawn (sub-menus open later, on their own). */
juce::Image layOutAndDraw (const juce::PopupMenu& menu, juce::LookAndFeel& lookAndFeel)
{
    std::vector<std::pair<const juce::PopupMenu::Item*, int>> rows;
    int width = 0, height = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        lookAndFeel.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, w, h);
        rows.emplace_back (&item, h);
        width = juce::jmax (width, w);
        height += h;
    }
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    lookAndFeel.drawPopupMenuBackground (g, width, height);
    int y = 0;
    for (const auto& [item, h] : rows)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (0, y);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, width, h }, item->isSeparator, item->isEnabled, false, item->isTicked,
                                       item->subMenu != nullptr, item->text, item->shortcutKeyDescription,
                                       item->image.get(), item->colour == juce::Colour() ? nullptr : &item->colour);
        y += h;
    }
    return image;
}

/** Opens the note menu on the target note once per iteration; with `editBetween`, a note far
    from it first moves by a beat and back by turns (not timed), so every menu follows an edit. */
void openNoteMenus (benchmark::State& state, bool editBetween)
{
    RollInputScene scene ((int) state.range (0));
    // Zoomed to four beats, as a person zooms to pick a note: over the whole sketch a note is a
    // few pixels wide and the press lands on one of its pitch points (whose right click deletes
    // the point) instead of its body.
    scene.roll->restoreView ((float) scene.targetBeat - 1.5f, (float) (127 - scene.targetPitch - 10),
                             (float) scene.roll->state.view.contentBeats / 4.0f, 5.12f);
    scene.roll->surface().layout();
    test::ComponentBench input (*scene.roll);
    juce::PopupMenu shown;
    int menus = 0;
    scene.context().registries.folderStates.get<pianoroll::NoteCommandsState>().present =
        [&] (const juce::PopupMenu& menu, std::function<void (int)>) {
            shown = menu;
            ++menus;
        };
    const auto at = scene.pointAt (scene.targetBeat + 0.5, scene.targetPitch).roundToInt();
    auto& lookAndFeel = scene.roll->getLookAndFeel();
    auto far = scene.sequence.copyNotes().front();
    if (far.id == scene.target)
        far = scene.sequence.copyNotes().back();
    for (auto _ : state)
    {
        if (editBetween)
        {
            state.PauseTiming();
            far.startBeat += far.startBeat >= 1.0 ? -1.0 : 1.0;
            scene.sequence.replaceNote (far.id, far);
            scene.roll->syncModelSnapshot();
            state.ResumeTiming();
        }
        input.rightClick (at);
        // The menu waits out the double-click time for a second press; the wait is not timed.
        pianoroll::notemenu::showPending (scene.context());
        benchmark::DoNotOptimize (layOutAndDraw (shown, lookAndFeel));
    }
    if (menus != (int) state.iterations())
        state.SkipWithError ("a right click on the note opened no menu");
    else if (juce::PopupMenu::MenuItemIterator first (shown, false); ! first.next() || first.getItem().text != "Delete 1 note")
        state.SkipWithError ("the right click opened another menu than the note's");
}

void BM_NoteMenuOpenOnANoteAmongMany (benchmark::State& state)
{
    openNoteMenus (state, false);
}
BENCHMARK (BM_NoteMenuOpenOnANoteAmongMany)->Arg (20000)->Unit (benchmark::kMillisecond);

/** The first menu after an edit: nothing of the last menu's work can be kept. */
void BM_NoteMenuOpenAfterAnEdit (benchmark::State& state)
{
    openNoteMenus (state, true);
}
BENCHMARK (BM_NoteMenuOpenAfterAnEdit)->Arg (20000)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace glimmerkey::benchinput
