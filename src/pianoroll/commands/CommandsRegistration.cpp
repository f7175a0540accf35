#include "pianoroll/commands/CommandsRegistration.h"

#include "pianoroll/core/RollContext.h"

#include "pianoroll/commands/Flip.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/MultiNoteMenuItems.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/PaintStrokes.h"
#include "pianoroll/commands/RepeatSpanControl.h"
#include "pianoroll/commands/RightPress.h"
#include "pianoroll/commands/SmartCopies.h"
#include "pianoroll/commands/TimeStretchSelection.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/notes/QuickDelete.h"
#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
void registerCommands (RollRegistries& r)
{
    r.presses.bind ("rightPress", rightpress::press);
    // The note menu opens when the button comes up, whichever press armed it: a right press
    // (here) or a quick-delete press held too long (notes/).
    r.releases.bind ("noteMenu", [] (const RollContext& context, const RollPress& release) {
        if (notemenu::showPending (context))
            return ReleaseOutcome::thenTail;
        return releaseNoteMenu (context, release);
    });
    rightpress::registerMultiNoteSections (r);
    multinotemenu::registerItems (r);
    join::registerJoin (r);
    smartcopies::registerSmartCopies (r);
    repeatspan::registerRepeatSpan (r);
    timestretch::registerTimeStretch (r);
    paintstrokes::registerPaintStrokes (r);

    // The flips: rows of the command table, so the multi-note menu and the flip button run the same.
    r.commands.add ("flipHorizontal", "Flip Horizontal (Reverse)", {}, [] (const RollContext& c, const juce::KeyPress&) {
        return keyedits::heldByDrag (c) || flip::horizontal (c);
    });
    r.commands.add ("flipVertical", "Flip Vertical", {}, [] (const RollContext& c, const juce::KeyPress&) {
        return keyedits::heldByDrag (c) || flip::vertical (c);
    });
}
} // namespace glimmerkey::pianoroll
