/*
 * Connects the Note Design panel to the roll: its painting, layout target, input handlers, menu
 * command and the settings kept with the view. The picker and panel states are fetched once from
 * the folder states and captured by reference, so they must stay at the same address for as long
 * as the bindings are used. The picker's open flag switches both the paint pass and the card's
 * layout target. The view entry at the end reads and writes the same five settings, so they
 * survive a round trip.
 */
#include "pianoroll/notedesign/NoteDesignPresses.h"

#include "pianoroll/brush/BrushState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignPainter.h"
#include "pianoroll/core/RollPaintContext.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateValues.h"

#include <cmath>

#include <utility>

namespace glimmerkey::pianoroll::notedesign
{
namespace
{
/** "Change Design...": the panel for the note the menu was opened on, else the primary note. */
bool openFromCommand (const RollContext& context, const juce::KeyPress&)
{
    auto& panel = panelOf (context);
    const int id = panel.menuNoteId >= 0 ? panel.menuNoteId : context.state.selection.primaryId;
    // Both menu values are cleared before the note is checked, so a failed command leaves no
    // target behind and the next one without a menu note uses the primary note.
    const bool onSelection = std::exchange (panel.menuOnSelection, false);
    panel.menuNoteId = -1;
    // The remembered note may have been deleted since the menu opened, so the id is looked up
    // again.
    if (id < 0 || context.model.notes().findById (id) == nullptr)
        return false;
    openForNote (context, id, onSelection);
    return true;
}

// A finite value is limited, so 200 becomes 127 and -5 becomes 0; NaN or infinity gives the
// fallback, since limiting cannot repair a NaN.
double finiteIn (double v, double fallback)
{
    return std::isfinite (v) ? juce::jlimit (0.0, 127.0, v) : fallback;
}
} // namespace

void registerNoteDesign (RollRegistries& r)
{
    auto& picker = r.folderStates.get<NoteDesignPicker>();
    auto& panel = r.folderStates.get<NoteDesignPanelState>();
    // The second function gates the pass: paint is for the open panel only.
    r.paintPasses.bind (
        "drawColorPicker", [&picker, &panel] (const RollPaintContext& c) { return paint (c, picker, panel); },
        [&picker] (const RollPaintContext&) { return picker.open; });
    r.presses.bind ("noteDesign", press);
    // Tests the bounds recorded by the layout step below, which adds the target only while the
    // picker is open, so the covered area follows the card when it is moved.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        return context.surface.layout().boundsOf ("noteDesignCard").contains (at);
    });
    // The card lies over the quick bar and the grid's other targets: presses on it find the card.
    r.layoutSteps.add (
        "noteDesignCard",
        [&picker] (const RollLayoutContext& c, RollLayout& layout) {
            if (picker.open)
                layout.addTarget ("noteDesignCard", cardBounds (c.geometry.width(), c.geometry.height(), c.geometry.uiScale(), picker.offset).toFloat());
        },
        [&picker] (const RollLayoutContext&, LayoutDigest& digest) {
            // Lists the picker values the step above reads. If the card's place comes to depend on
            // another one, add it here too, or a change to it would not show in the digest.
            digest.add (picker.open);
            digest.add (picker.offset.x);
            digest.add (picker.offset.y);
        });
    // A false from drag means the panel armed nothing, so the outcome is goOn and the drag is left
    // to others. The release binding below passes on a false in the same way.
    r.drags.bind ("notePanelDrag", [] (const RollContext& c, const RollPress& d) { return drag (c, d) ? DragOutcome::takenNoRepaint : DragOutcome::goOn; });
    r.releases.bind ("noteDesignDrags", [] (const RollContext& c, const RollPress&) {
        return release (c) ? ReleaseOutcome::thenTail : ReleaseOutcome::goOn;
    });
    r.commands.bindKeyRow ("colourPickerNames", key);
    r.hover.bindMove ("colourPicker", hover);
    r.commands.add ("changeDesign", "Change Design...", {}, openFromCommand);
    // The two colours become the picker's pair, and the picker is then set from the first. The
    // function is stored in the panel state but captures the picker, so both must live equally
    // long.
    panel.followTheme = [&picker] (std::uint32_t n, std::uint32_t d) {
        picker.colourA = n;
        picker.colourB = d;
        setPickerFrom (picker, n);
    };
    // The brush panel's picked-colour swatch opens this picker in its brush mode.
    r.folderStates.get<BrushState>().openColourPicker = openForBrush;

    // Whether the panel's notes follow the default design and how pitch maps onto a gradient
    // travel with the sketch's view.
    namespace keys = processor::state::viewkeys;
    // The first function loads and the second saves. A new setting has to go into both, or it is
    // either never stored or never restored.
    r.viewKeys.add (
        "noteDesign",
        [] (const RollContext& context, const processor::state::ViewStateValues& m) {
            // The key is called autoColor, but the value it carries is the panel's showsDefault
            // flag.
            panelOf (context).showsDefault = m.get (keys::autoColor);
            auto& look = context.state.look;
            look.exprPitchGlobal = m.get (keys::exprPitchGlobal);
            // An end that is not finite falls back to its own edge of the full range, 0 for the
            // low one and 127 for the high one. The two are not ordered: a stored 80 and 40 load
            // unchanged, because a low end above the high one is allowed.
            look.exprPitchMin = finiteIn (m.get (keys::exprPitchMin), 0.0);
            look.exprPitchMax = finiteIn (m.get (keys::exprPitchMax), 127.0);
            look.exprPitchHz = m.get (keys::exprPitchHz);
        },
        [] (const RollContext& context, processor::state::ViewStateValues& m) {
            // Values are written as they stand; the limiting happens on loading.
            m.set (keys::autoColor, panelOf (context).showsDefault);
            const auto& look = context.state.look;
            m.set (keys::exprPitchGlobal, look.exprPitchGlobal);
            m.set (keys::exprPitchMin, look.exprPitchMin);
            m.set (keys::exprPitchMax, look.exprPitchMax);
            m.set (keys::exprPitchHz, look.exprPitchHz);
        });
}
} // namespace glimmerkey::pianoroll::notedesign
