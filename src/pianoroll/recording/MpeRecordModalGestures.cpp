/*
 * Carries out the two drags of the Recording card: moving it by its title strip and setting a
 * strength of take simplification. The card's press handler creates each gesture; drag then
 * updates the shared RecordingState or the preferences and asks for a repaint. A strength is
 * written unsaved while the pointer moves and written again with saving on when the drag ends.
 */
#include "pianoroll/recording/MpeRecordModalGestures.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/recording/RecordingState.h"
#include "prefs/PreferenceAccessors.h"

namespace glimmerkey::pianoroll
{
void mperecordmodal::setStrength (const RollContext& context, int which, float value, bool save)
{
    if (context.services.preferences == nullptr)
        return;
    prefs::PreferenceAccessors accessors (*context.services.preferences);
    const float v = juce::jlimit (0.0f, 1.0f, value);
    if (which == 0)
        accessors.setRecordSimplifyStrength (v, save);
    else
        accessors.setRecordSimplifyStrengthExpr (v, save);
}

void MpeRecordModalMove::drag (const RollContext& context, const RollPress& press)
{
    context.registries.folderStates.get<RecordingState>().modal.offset = press.point() - grab;
    context.host.repaintRoll();
}

void MpeRecordSliderDrag::drag (const RollContext& context, const RollPress& press)
{
    mperecordmodal::setStrength (context, which, mperecordmodal::strengthAt (track, press.x), false);
    context.host.repaintRoll();
}

void MpeRecordSliderDrag::end (const RollContext& context, const RollPress&)
{
    auto& modal = context.registries.folderStates.get<RecordingState>().modal;
    modal.draggedSlider = -1;
    if (context.services.preferences != nullptr)
    {
        prefs::PreferenceAccessors accessors (*context.services.preferences);
        // Takes the value the last drag left in the preferences and writes it back with save on;
        // the release position itself is not used.
        mperecordmodal::setStrength (context, which, which == 0 ? accessors.recordSimplifyStrength() : accessors.recordSimplifyStrengthExpr(),
                                     true);
    }
    context.host.repaintRoll();
}

void MpeRecordSliderDrag::cancel (const RollContext& context)
{
    // A cancelled drag keeps and saves its last value too. The end step ignores its press, so an
    // empty one will do.
    end (context, {});
}
} // namespace glimmerkey::pianoroll
