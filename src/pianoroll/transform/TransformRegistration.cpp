#include "pianoroll/transform/TransformRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/transform/FreeTransformInput.h"
#include "pianoroll/transform/FreeTransformPainting.h"
#include "pianoroll/transform/FreeTransformSession.h"
#include "pianoroll/transform/QuickDetuneRail.h"
#include "pianoroll/transform/TransformStates.h"
#include "pianoroll/notes/NotesState.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll
{
namespace
{
bool freeTransformShortcutOn (const RollContext& context)
{
    return context.services.preferences == nullptr || context.services.preferences->freeTransformShortcut;
}

void registerFreeTransform (RollRegistries& r)
{
    // While a transform is open it is offered every press, drag, release, move and key first.
    r.presses.bind ("freeTransform", [] (const RollContext& context, const RollPress& press) {
        updateFreeTransformBar (context);
        return freetransform::freeTransformMouseDown (context, press);
    });
    r.drags.bind ("freeTransform", [] (const RollContext& context, const RollPress& drag) {
        return freetransform::freeTransformMouseDrag (context, drag) ? DragOutcome::taken : DragOutcome::goOn;
    });
    r.releases.bind ("freeTransform", [] (const RollContext& context, const RollPress& release) {
        return freetransform::freeTransformMouseUp (context, release) ? ReleaseOutcome::done : ReleaseOutcome::goOn;
    });
    r.hover.bindMove ("freeTransform", [] (const RollContext& context, const RollPress& pointer) {
        updateFreeTransformBar (context);
        return freetransform::freeTransformHover (context, pointer);
    });
    r.commands.bindKeyRow ("freeTransform", freetransform::freeTransformKeyPressed);
    const auto& mesh = r.folderStates.get<FreeTransformState>();
    r.paintPasses.bind ("drawFreeTransform", [&mesh] (const RollPaintContext& c) { return freetransform::drawFreeTransform (c, mesh); },
                        [&mesh] (const RollPaintContext&) { return mesh.open; });
    // The note menus' item and Ctrl+T (unless switched off) open a transform or apply the open one.
    // Ctrl+T decides before Ctrl with the tune key (t) opens the Tune dialog.
    // While it is on, Ctrl+T is Free Transform's alone: the Tune dialog (Ctrl with the tune key)
    // names it in no menu then.
    r.commands.add ("toggleFreeTransform", "Free Transform",
                    CommandKeys::exactly ({ juce::KeyPress ('T', juce::ModifierKeys::ctrlModifier, 0) }).claiming (freeTransformShortcutOn),
                    [] (const RollContext& context, const juce::KeyPress& key) {
                        if (key.isValid() && ! freeTransformShortcutOn (context))
                            return false;
                        freetransform::toggleFreeTransform (context);
                        return true;
                    }, "tuneDialog");
}
void registerQuickDetune (RollRegistries& r)
{
    // The selection box's middle handles arm the rail (the notes folder asks before stretching);
    // while it is armed the rail sees presses, drags, releases, moves and keys first. Its wheel
    // step is the panels' ("quickDetune" in gestures/PanelWheelSteps.cpp).
    r.folderStates.get<NotesState>().armQuickDetune = quickdetune::armQuickDetune;
    r.presses.bind ("quickDetune", quickdetune::quickDetuneMouseDown);
    r.drags.bind ("quickDetune", [] (const RollContext& context, const RollPress& drag) {
        return quickdetune::quickDetuneMouseDrag (context, drag) ? DragOutcome::taken : DragOutcome::goOn;
    });
    r.releases.bind ("quickDetune", [] (const RollContext& context, const RollPress&) {
        return quickdetune::quickDetuneMouseUp (context) ? ReleaseOutcome::done : ReleaseOutcome::goOn;
    });
    r.hover.bindMove ("quickDetune", quickdetune::quickDetuneMouseMove);
    r.commands.bindKeyRow ("quickDetune", quickdetune::quickDetuneKeyPressed);
    const auto& rail = r.folderStates.get<QuickDetuneState>();
    r.paintPasses.bind ("drawQuickDetune", [&rail] (const RollPaintContext& c) { return quickdetune::drawQuickDetune (c, rail); },
                        [&rail] (const RollPaintContext&) { return rail.armed; });
}
} // namespace

void registerTransform (RollRegistries& r)
{
    registerFreeTransform (r);
    registerQuickDetune (r);
}
} // namespace glimmerkey::pianoroll
