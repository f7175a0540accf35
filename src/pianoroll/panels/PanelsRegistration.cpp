/*
 * Hooks the panels folder into the roll's registries. The modals, panels and the help card enter
 * their own records through their register functions, while the help practice double click and the
 * shared drag handler of the blocking modals are bound directly.
 */
#include "pianoroll/panels/PanelsRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/HelpPractice.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/panels/MpeDefaultsModal.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/BlockingModalDrags.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/panels/StretchBpmModal.h"

namespace glimmerkey::pianoroll
{
void registerPanels (RollRegistries& r)
{
    stretchbpm::registerModal (r);
    playbacksettings::registerModal (r);
    mpedefaults::registerModal (r);
    exportpopup::registerModal (r);
    keyboardmidipanel::registerPanel (r);
    shortcutspanel::registerPanel (r);
    helpcard::registerCard (r);
    r.doubleClicks.bind ("helpPractice", helppractice::doubleClick);
    preferencesmodal::registerModal (r);
    // The blocking modals' own drags (sliders, scroll bars), asked in turn.
    r.drags.bind ("blockingModals", [&steps = r.folderStates.get<BlockingModalDrags>().steps] (const RollContext& c, const RollPress& d) {
        // The first step that returns true ends the search. The list is held by reference, so a
        // step added after this binding is asked too.
        for (const auto& step : steps)
            if (step (c, d))
                return DragOutcome::taken;
        return DragOutcome::goOn;
    });
}
} // namespace glimmerkey::pianoroll
