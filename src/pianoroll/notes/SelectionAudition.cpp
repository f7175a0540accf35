#include "pianoroll/notes/SelectionAudition.h"

#include "model/CurveEvaluation.h"
#include "model/NoteData.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/notes/NotesState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::pianoroll::selectionAudition
{
int bendFor (double semitones, int bendRange) noexcept
{
    const int range = bendRange > 0 ? juce::jmin (96, bendRange) : 1;
    const double units = std::isfinite (semitones) ? std::round (8192.0 / range * semitones) : 0.0;
    return (int) juce::jlimit (0.0, 16383.0, 8192.0 + units);
}

void start (const RollContext& context, float x)
{
    // The previous audition's notes end first (note-off and a centred bend each).
    sendHeldNoteOffs (context);
    context.state.audition.heldNotes.clear();
    auto* midi = processor::midiFacet (context.services.processor);
    auto* transport = processor::transportFacet (context.services.processor);
    const auto& selection = context.state.selection;
    if (midi == nullptr || selection.notes.size() < 2)
        return;

    const double beat = context.surface.geometry().xToBeat (x);
    if (! std::isfinite (beat))
        return;
    const int range = transport->pitchBendRange();
    const auto& expression = context.registries.folderStates.get<NotesState>().sendAuditionExpression;
    int channel = firstChannel;
    for (const auto& n : context.model.notes())
    {
        if (channel > lastChannel)
            break;
        if (! selection.isSelected (n.id) || ! (n.startBeat <= beat && beat < n.startBeat + n.lengthBeats))
            continue;
        double pitch = n.microPitch;
        if (! n.pitchPoints.empty())
            pitch += model::evaluatePitchCurve (n.pitchPoints, juce::jlimit (0.0, 1.0, (beat - n.startBeat) / juce::jmax (n.lengthBeats, 1.0e-9)));
        const int bend = bendFor (pitch, range);
        // A full ring drops the message: the audition is a courtesy, never worth waiting for.
        midi->postEditorMidi (juce::MidiMessage::pitchWheel (channel, bend));
        if (expression)
            expression (context, n, channel);
        midi->postEditorMidi (juce::MidiMessage::noteOn (channel, n.noteNumber, (juce::uint8) 80));
        context.state.audition.heldNotes.push_back ({ n.noteNumber, channel, bend });
        ++channel;
    }
}

void shift (const RollContext& context, double semitones)
{
    auto* midi = processor::midiFacet (context.services.processor);
    auto* transport = processor::transportFacet (context.services.processor);
    if (midi == nullptr)
        return;
    const int units = bendFor (semitones, transport->pitchBendRange()) - 8192;
    for (const auto& held : context.state.audition.heldNotes)
        midi->postEditorMidi (juce::MidiMessage::pitchWheel (held.channel, juce::jlimit (0, 16383, held.bend + units)));
}
} // namespace glimmerkey::pianoroll::selectionAudition
