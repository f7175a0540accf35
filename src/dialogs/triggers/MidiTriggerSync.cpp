// The trigger dialog keeping in step with the processor: cues and settings changed behind the
// open dialog (a restored state, a learned key) are taken over instead of being written over.
#include "dialogs/triggers/MidiTriggerDialog.h"

#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/triggers/TriggerCue.h"

#include <algorithm>

namespace glimmerkey::dialogs
{
namespace
{
// Exact comparison of the beats is intended: both sides are copies of processor state, so
// untouched values are equal. A field added to TriggerCue must be added here too, or a change to
// it alone goes unnoticed.
bool sameTriggerCue (const processor::TriggerCue& a, const processor::TriggerCue& b)
{
    return a.note == b.note && a.beat == b.beat && a.endBeat == b.endBeat && a.allOctaves == b.allOctaves && a.anyKey == b.anyKey
           && a.enabled == b.enabled && a.colorIndex == b.colorIndex && a.loopDur == b.loopDur && a.loopBack == b.loopBack
           && a.sync == b.sync && a.name == b.name;
}

bool sameTriggerCues (const std::vector<processor::TriggerCue>& a, const std::vector<processor::TriggerCue>& b)
{
    return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), sameTriggerCue);
}
} // namespace

void MidiTriggerDialog::markProcessorStateSeen()
{
    if (processor == nullptr)
        return;
    const auto& settings = processor::settingsFacet (processor)->processorSettings();
    seen.valid = true;
    seen.cues = processor::sketchFacet (processor)->triggerCues();
    seen.enabled = settings.triggerEnabled.load();
    seen.loopWhileHeld = settings.triggerLoopWhileHeld.load();
    seen.tieAtLoop = settings.triggerTieAtLoop.load();
}

bool MidiTriggerDialog::adoptProcessorChanges()
{
    if (processor == nullptr)
        return false;
    // Without an earlier snapshot there is nothing to compare with, so the first call only records
    // one and leaves the dialog's cues alone.
    if (! seen.valid)
    {
        markProcessorStateSeen();
        return false;
    }
    const auto& settings = processor::settingsFacet (processor)->processorSettings();
    const auto now = processor::sketchFacet (processor)->triggerCues();
    // The comparison is with the last seen state, not with the dialog's own cues, so an edit here
    // that is not yet committed does not pass for a change in the processor.
    if (sameTriggerCues (now, seen.cues) && settings.triggerEnabled.load() == seen.enabled
        && settings.triggerLoopWhileHeld.load() == seen.loopWhileHeld && settings.triggerTieAtLoop.load() == seen.tieAtLoop)
        return false;
    cues = now;
    triggerEnabled = settings.triggerEnabled.load();
    loopWhileHeld = settings.triggerLoopWhileHeld.load();
    tieAtLoop = settings.triggerTieAtLoop.load();
    // Indices past the new end are dropped and the rest keep their position: when five cues become
    // three, a selection of 3 turns into -1 and a selection of 2 stays.
    const int n = (int) cues.size();
    if (learnCue >= n)
        setLearnCue (-1);
    if (selectedCue >= n)
        selectedCue = -1;
    if (learnedCue >= n)
        learnedCue = -1;
    // Renewing the snapshot keeps the next call from taking the same change over again.
    markProcessorStateSeen();
    fitHeight();
    repaint();
    return true;
}
} // namespace glimmerkey::dialogs
