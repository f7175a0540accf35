/*
 * Copies the editable lists into fresh snapshots, each numbered one higher than the last, and
 * hands them to the reader. Learning runs the other way: postCueLearn fills the pending fields and
 * then raises the flag, while applyPendingCueLearn checks them, edits the cue, republishes and
 * lowers the flag. The lock covers edits and copies of the lists but not the reads that build a
 * snapshot, so publishing belongs on the thread that edits.
 */
#include "processor/triggers/TriggerPublisher.h"

namespace glimmerkey::processor
{
TriggerPublisher::TriggerPublisher()
{
    publishTriggerCues();
    publishTriggerModRoutes();
}

std::vector<TriggerCue> TriggerPublisher::copyCues() const
{
    const auto lock = lockLists();
    return cueList;
}

std::vector<TriggerModRoute> TriggerPublisher::copyRoutes() const
{
    const auto lock = lockLists();
    return routeList;
}

void TriggerPublisher::publishTriggerState()
{
    if (cueList.size() > (std::size_t) PublishedTriggerCues::maxCues)
    {
        const auto lock = lockLists();
        cueList.resize ((std::size_t) PublishedTriggerCues::maxCues);
    }
    publishTriggerCues();
    publishTriggerModRoutes();
}

void TriggerPublisher::publishTriggerCues()
{
    auto snapshot = std::make_shared<PublishedTriggerCues>();
    snapshot->version = ++cueVersion;
    // Clamped here too, since a direct call skips the trim in publishTriggerState: 20 cues fill 16
    // slots.
    const auto count = std::min (cueList.size(), (std::size_t) PublishedTriggerCues::maxCues);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& c = cueList[i];
        snapshot->cues[i] = { c.note, c.beat, c.endBeat, c.allOctaves, c.anyKey, c.enabled,
                              c.colorIndex, c.loopDur, c.loopBack, c.sync };
    }
    snapshot->count = count;
    cuePublisher.publish (std::move (snapshot));
}

void TriggerPublisher::publishTriggerModRoutes()
{
    auto snapshot = std::make_shared<PublishedTriggerModRoutes>();
    snapshot->version = ++routeVersion;
    snapshot->routes = routeList;
    routePublisher.publish (std::move (snapshot));
}

bool TriggerPublisher::applyPendingCueLearn()
{
    bool changed = false;
    if (pending.load())
    {
        const int armed = armedCue.load();
        // A result that fails any check changes no cue, yet the flag is still cleared below so the
        // next note can be posted.
        if (pendingToken == token.load() && pendingCue == armed && armed >= 0
            && armed < (int) cueList.size() && pendingNote >= 0 && pendingNote <= 127)
        {
            {
                const auto lock = lockLists();
                auto& cue = cueList[(std::size_t) armed];
                cue.note = pendingNote;
                cue.anyKey = false;
            }
            // Called after the lock's scope ends: trimming the list takes the same non-recursive
            // mutex.
            publishTriggerState();
            armedCue.exchange (-1);
            changed = true;
        }
        pending.store (false);
    }

    reclaimTriggerCues();
    reclaimTriggerModRoutes();
    return changed;
}

void TriggerPublisher::cancelCueLearn()
{
    // Moving the token makes a result posted with an earlier value fail the comparison in
    // applyPendingCueLearn, even if it arrives after the flag is cleared.
    token.fetch_add (1);
    armedCue.exchange (-1);
    token.fetch_add (1);
    pending.store (false);
}

bool TriggerPublisher::postCueLearn (int cueIndex, int note, int channel, std::uint64_t learnTokenSeen) noexcept
{
    if (pending.load())
        return false;
    pendingToken = learnTokenSeen;
    pendingCue = cueIndex;
    pendingNote = note;
    pendingChannel = channel;
    pending.store (true);
    return true;
}
} // namespace glimmerkey::processor
