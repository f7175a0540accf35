#include "pianoroll/panels/PanelsRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/ShortcutsPanel.h"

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
    r.addModal ("stretchBpm", flagRecord (&RollModalFlags::stretchBpm));
    r.addModal ("playbackSettings", flagRecord (&RollModalFlags::playbackSettings));
    r.addModal ("mpeDefaults", flagRecord (&RollModalFlags::mpeDefaults));
    r.addModal ("recording", flagRecord (&RollModalFlags::mpeRecord));
    r.addModal ("aiConnect", flagRecord (&RollModalFlags::aiConnect));
    r.addModal ("export", flagRecord (&RollModalFlags::exportModal));
    r.addModal ("design", flagRecord (&RollModalFlags::design));
    keyboardmidipanel::registerPanel (r);
    shortcutspanel::registerPanel (r);
    helpcard::registerCard (r);
    preferencesmodal::registerModal (r);
}
} // namespace glimmerkey::pianoroll
