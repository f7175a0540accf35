/*
 * Wires the chop commands and the roll's chop hook to the code that does the work: opening the
 * generator, raising its dialog, repeating the last chop or saving a rhythm. The table and the
 * hook keep lambdas that hold a raw pointer to the sessions, so the sessions must outlive both.
 */
#include "pianoroll/chopgen/ChopGeneratorRegistration.h"

#include "dialogs/chop/ChopDialog.h"
#include "pianoroll/chopgen/ChopRhythmSave.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/chopgen/QuickChop.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/RollSessions.h"

namespace glimmerkey::pianoroll
{
void registerChopGenerator (RollSessions& sessions, RollHooks& hooks)
{
    auto& commands = sessions.rollContext().registries.commands;
    sessions.rollContext().registries.folderStates.get<QuickBarActionLinks>().declareRow (4, { "chop" }, { "chopDialog" });
    auto* all = &sessions;
    // Holds the pointer by value, so the copies kept inside the commands stay valid after this
    // function returns.
    const auto openOn = [all] (const RollContext& c) { chopSession::open (*all, c); };
    // The point indexes set the range only with exactly one note selected and 0 <= first < last: 2
    // and 5 chop from point 2's time to point 5's.
    hooks.chopSelection = [all] (int firstPoint, int lastPoint) { chopSession::open (*all, all->rollContext(), firstPoint, lastPoint); };
    commands.add ("chopDialog", "Chop...", CommandKeys::ctrlOf ("chop"), [openOn] (const RollContext& c, const juce::KeyPress&) {
        openOn (c);
        return true;
    });
    commands.add ("chop", "Chop", CommandKeys::ofAction ("chop"), [all, openOn] (const RollContext& c, const juce::KeyPress&) {
        // While the generator is open the key only brings it forward.
        if (auto* dialog = chopSession::openDialog (*all); dialog != nullptr && dialog->isVisible())
        {
            dialog->toFront (true);
            return true;
        }
        quickChop::repeatLastChop (c, [&c, openOn] { openOn (c); });
        return true;
    });
    commands.add ("saveChopRhythm", "Save as Chop Rhythm...", CommandKeys::exactly ({}), [all] (const RollContext& c, const juce::KeyPress&) {
        chopRhythmSave::saveSelectionAsChopRhythm (*all, c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll
