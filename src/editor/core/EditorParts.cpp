/*
 * Works out what is lying over the window at the moment. openOverlays asks the parts and the
 * registered views anew on each call and keeps no list between calls; keyboardOverlay picks one
 * entry out of its result and isAnyOverlayOpen tests whether it is empty, so an overlay added to
 * that list reaches both. isAnyPopupOpen widens the answer to JUCE's modal components.
 */
#include "editor/core/EditorParts.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/files/HouseModal.h"
#include "editor/files/SketchOpenDialog.h"
#include "editor/news/WhatsNewDialog.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/ModeOnboardingDialog.h"
#include "views/routing/MpeGuideDialog.h"
#include "views/routing/MpeCheckDialog.h"
#include "views/routing/RoutingDialog.h"

namespace glimmerkey::editor
{
// The pointers are borrowed: the parts and `added` keep the components, so use the result at once
// and do not store it. The order is the order of asking, not the stacking order.
std::vector<juce::Component*> EditorParts::openOverlays() const
{
    std::vector<juce::Component*> open;
    if (auto* d = startup.onboardingDialog())
        open.push_back (d);
    if (auto* d = startup.whatsNewDialog())
        open.push_back (d);
    if (auto* d = mpeCheck.dialog())
        open.push_back (d);
    if (auto* d = midiSettings.dialog())
        open.push_back (d);
    if (auto* c = quickStart.catcher())
        open.push_back (c);
    // The cards and dialogs the header, the file commands and the exports put over the window.
    const juce::Component* const cards[] = { menus.confirmation(),         menus.guideDialog(),
                                             files.openDialog(),           files.audio.settingsModal(),
                                             files.audio.progressModal(),  files.audio.resultModal(),
                                             files.scanAudio.entryModal() };
    // Being there is not enough for these cards: one that exists but is hidden is left out. The
    // array holds pointers to const, hence the cast back for callers that need the component
    // itself.
    for (const auto* card : cards)
        if (card != nullptr && card->isVisible())
            open.push_back (const_cast<juce::Component*> (card));
    for (const auto& added : context.views.added)
        if (added.spec.placement == ViewPlacement::overlay && added.component->isVisible())
            open.push_back (added.component.get());
    return open;
}

juce::Component* EditorParts::keyboardOverlay() const
{
    juce::Component* top = nullptr;
    // Child order decides what is on top, as JUCE draws later children in front: of overlays at
    // indices 12 and 30, the one at 30 wins. indexOf gives -1 for a component that is not a direct
    // child of the window, and the strict comparison with -1 drops it.
    int topIndex = -1;
    const auto& children = context.window.getChildren();
    for (auto* overlay : openOverlays())
        if (overlay->getWantsKeyboardFocus() && overlay->isShowing())
            if (const int index = children.indexOf (overlay); index > topIndex)
            {
                top = overlay;
                topIndex = index;
            }
    return top;
}

bool EditorParts::isAnyOverlayOpen() const
{
    return quickStart.isShowing() || ! openOverlays().empty();
}

bool EditorParts::isAnyPopupOpen() const
{
    if (isAnyOverlayOpen())
        return true;
    // Menus, call-outs and alerts are their own windows, held in the modal state while they are
    // up; one that is not on the screen is not open for the user.
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (const auto* c = modal.getModalComponent (i); c != nullptr && c->isShowing())
            return true;
    return false;
}
} // namespace glimmerkey::editor
