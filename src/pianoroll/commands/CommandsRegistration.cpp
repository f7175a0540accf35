#include "pianoroll/commands/CommandsRegistration.h"

#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/RightPress.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/press/RollPress.h"

namespace glimmerkey::pianoroll
{
void registerCommands (RollRegistries& r)
{
    r.presses.bind ("rightPress", rightpress::press);
    // The note menu armed by a right press opens when the button comes up.
    r.releases.bind ("noteMenu", [] (const RollContext& context, const RollPress&) {
        return notemenu::showPending (context) ? ReleaseOutcome::thenTail : ReleaseOutcome::goOn;
    });
    rightpress::registerMultiNoteSections (r);
}
} // namespace glimmerkey::pianoroll
