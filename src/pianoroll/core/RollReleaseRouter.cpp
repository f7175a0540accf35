#include "pianoroll/core/RollReleaseRouter.h"

#include "pianoroll/core/GroupUpkeep.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::pianoroll
{
namespace
{
// The release's steps in the order they are tried. The typed gestures (new note, note move and
// resize, selection move and stretch, rubber band, play-start and view drags, piano keys, the
// pitch-point drag with its tuning snap) commit and silence their own audition at "activeGesture".
constexpr const char* releaseOrder[] = {
    "entry",         "scrub",           "longPress",
    "armedSegment", // the segment a press armed is selected before the grid's gestures commit
    "activeGesture", "noteDesignDrags",  "overlaySlider",   "playheadSection",
    "cameraModalSliders", "preferencesModal", "overlay",     "freeTransform",
    "repeatSpan",    "quickDetune",     "shortcutThumb",    "hoveredSegment",  "linkMerge",
    // the tool strokes and panels, in the order a release meets them
    "stampPanelDrags", "brushPanelDrags", "stampStroke",    "performNote",     "performRecording",
    "performPanelSlider",
    // the notes, points and menus
    "quickDeleteNote", "quickDeletePoint", "pointMenu",       "noteMenu",
    "erasePaint",
};
} // namespace

RollReleaseRouter::RollReleaseRouter() : entries ("release", releaseOrder)
{
}

const char* RollReleaseRouter::dispatch (const RollContext& context, const RollPress& release) const
{
    for (const auto& e : entries.all())
    {
        if (! e.fn)
            continue;
        switch (e.fn (context, release))
        {
            case ReleaseOutcome::goOn:
                break;
            case ReleaseOutcome::thenTail:
                releaseTail (context);
                return e.name;
            case ReleaseOutcome::done:
                return e.name;
        }
    }
    releaseTail (context);
    return nullptr;
}

void releaseTail (const RollContext& context)
{
    groupUpkeep::runAfterModelChange (context);
    sendHeldNoteOffs (context);
}

bool sendHeldNoteOffs (const RollContext& context)
{
    auto& held = context.state.audition.heldNotes;
    auto* processor = processor::midiFacet (context.services.processor);
    if (held.empty() || processor == nullptr)
        return false;
    for (const auto& note : held)
    {
        const int channel = juce::jlimit (1, 16, note.channel);
        processor->postEditorMidi (juce::MidiMessage::noteOff (channel, juce::jlimit (0, 127, note.key), (juce::uint8) 0));
        processor->postEditorMidi (juce::MidiMessage::pitchWheel (channel, 8192));
    }
    held.clear();
    return true;
}
} // namespace glimmerkey::pianoroll
