#include "pianoroll/panels/PanelsRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/panels/MpeDefaultsModal.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/panels/StretchBpmModal.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** A record whose open flag is one of the modal flags the roll's state keeps. */
RollModalRecord flagRecord (bool RollModalFlags::*flag)
{
    RollModalRecord record;
    record.isOpen = [flag] (const RollState& s) { return s.panels.modals.*flag; };
    return record;
}
} // namespace

void registerPanels (RollRegistries& r)
{
    r.addModal ("setPitch", flagRecord (&RollModalFlags::setPitch));
    stretchbpm::registerModal (r);
    playbacksettings::registerModal (r);
    mpedefaults::registerModal (r);
    // Both light their buttons under the pointer.
    r.hover.bindMove ("mpeDefaultsAndStretch", [] (const RollContext& context, const RollPress&) {
        const auto& modals = context.state.panels.modals;
        if (! modals.mpeDefaults && ! modals.stretchBpm)
            return false;
        context.host.repaintRoll();
        return true;
    });
    r.addModal ("recording", flagRecord (&RollModalFlags::mpeRecord));
    r.addModal ("aiConnect", flagRecord (&RollModalFlags::aiConnect));
    exportpopup::registerModal (r);
    r.addModal ("design", flagRecord (&RollModalFlags::design));
    keyboardmidipanel::registerPanel (r);
    shortcutspanel::registerPanel (r);
    helpcard::registerCard (r);
    preferencesmodal::registerModal (r);
}
} // namespace glimmerkey::pianoroll
