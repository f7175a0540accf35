#include "pianoroll/keys/StampKeyRows.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/keys/PreviewAuditions.h"
#include "pianoroll/keys/StampAuditionKey.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll
{
namespace
{
bool stampRechord (const RollContext& context, const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey || stampRootNote (context) == nullptr)
        return false;
    applyStampRechord (context);
    return true;
}

bool stampDismiss (const RollContext& context, const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // The custom chord editor floats over everything else of the tool: Escape leaves it first.
    if (cancelCustomChordEditor (context))
        return true;
    // Only a chord build on show is turned down; otherwise Escape goes on to its other jobs.
    auto& stamp = stampStateOf (context);
    if (stampRootNote (context) == nullptr)
        return false;
    auto& stroke = context.registries.folderStates.get<StampStrokeState>();
    stroke.chordRootId = stamp.rootNoteId;
    stroke.chordHash = stampSettingsHash (stamp);
    stamp.rootNoteId = -1;
    stopChordAudition (context);
    context.host.repaintRoll();
    return true;
}

bool stampAuditionKey (const RollContext& context, const juce::KeyPress& key)
{
    const auto& state = context.state;
    if (state.tool.tool != toolStamp || context.services.processor == nullptr || state.panels.helpShown)
        return false;
    const auto* prefs = context.services.preferences;
    const auto binding = stampAuditionKeyPress (prefs != nullptr ? prefs->stampAuditionKey : juce::String());
    if (! isStampAuditionKey (key, binding))
        return false;
    auto& audition = context.state.audition;
    if (! audition.keyPreview)
    {
        audition.previewKeyCode = key.getKeyCode();
        audition.keyPreview = true;
        // The held chord takes over from a Space play-along: its voices stop and it ends.
        audition.spaceHeld = audition.mouseAudition = false;
        previews::releaseStampHoverNotes (context);
        sendHeldNoteOffs (context);
        auditionStampChord (context, false);
        context.host.repaintRoll();
    }
    return true;
}

/** The audition key let go ends the preview it held. */
bool endKeyPreview (const RollContext& context, bool)
{
    auto& audition = context.state.audition;
    if (! audition.keyPreview || juce::KeyPress::isKeyCurrentlyDown (audition.previewKeyCode))
        return false;
    audition.keyPreview = false;
    stopChordAudition (context);
    sendHeldNoteOffs (context);
    return true;
}
} // namespace

void registerStampKeyRows (RollCommandTable& table)
{
    table.bindKeyRow ("stampRechord", stampRechord);
    table.bindKeyRow ("stampDismiss", stampDismiss);
    table.bindKeyRow ("stampAuditionKey", stampAuditionKey);
    table.addKeyStateStep (endKeyPreview);
}
} // namespace glimmerkey::pianoroll
