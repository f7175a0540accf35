#pragma once

#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "processor/instances/InstanceRegistry.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct LinkPanelState;
class RollGeometry;

/** The link panel over the other plug-in instances of the process: EDIT links, the synth prompt,
    which instances show as ghost notes, moving the panel, renaming this instance and dragging
    another instance's notes into this sketch. */
namespace linkPanel
{
/** Whether linking exists: a processor that runs inside a host (not the stand-alone app). */
bool linkPanelAvailable (const RollContext& context);
/** This instance's identity in the registry (null without a processor). */
processor::InstanceRegistry::Instance selfOf (const RollContext& context);

/** Presses on the open panel (true when taken; a press outside goes on to the roll). */
bool pressLinkPanel (const RollContext& context, const RollPress& press);
/** Presses while the synth prompt shows: it takes every one. */
bool pressSynthPrompt (const RollContext& context, const RollPress& press);
/** A drag that moves the panel or carries another instance's notes. */
DragOutcome dragLinkPanel (const RollContext& context, const RollPress& pointer);
/** The release of such a drag: a merge over the note grid adds the notes as one undo step. */
ReleaseOutcome releaseLinkPanel (const RollContext& context, const RollPress& pointer);
/** A double-click on this instance's row opens the rename field. */
bool doubleClickLinkName (const RollContext& context, const RollPress& press);
void beginLinkRename (const RollContext& context);
void commitLinkRename (const RollContext& context, bool commit);

/** The hidden set as the registry keeps it for this instance (new instances start hidden). */
void loadHiddenLinkInstances (const RollContext& context);
void storeHiddenLinkInstances (const RollContext& context);
/** Shows a refusal under the panel for about 1.3 s. */
void showLinkNotice (const RollContext& context, const juce::String& text);

/** The EDIT link's two-way sync, one timer step: edits made here go to the linked instance,
    edits made there come here; nothing while a gesture runs. */
void syncEditLink (const RollContext& context);
} // namespace linkPanel
} // namespace glimmerkey::pianoroll
