#include "pianoroll/notes/NoteResizeGesture.h"

#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "prefs/ThemeStore.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NotesState.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
NoteResizeGesture::NoteResizeGesture (const RollContext& context, int grabbed, bool start, const std::set<int>& resized,
                                      const RollPress& press)
    : EditingGesture (context), grabbedId (grabbed), fromStart (start)
{
    const auto& notes = context.model.notes();
    for (const int id : resized)
        if (const auto* note = notes.findById (id))
            origins[id] = { note->startBeat, note->lengthBeats };
    if (const auto* note = notes.findById (grabbedId))
    {
        origins[grabbedId] = { note->startBeat, note->lengthBeats };
        grabOffset = fromStart ? 0.0 : note->endBeat() - context.surface.geometry().xToBeat (press.x);
        // The arrow's head on the dragged side lights when a neighbour on the row shares that edge.
        const double edge = fromStart ? note->startBeat : note->endBeat();
        bool shared = false;
        for (const auto& other : notes)
            if (other.id != grabbedId && other.noteNumber == note->noteNumber
                && std::abs ((fromStart ? other.endBeat() : other.startBeat) - edge) < 1.0e-6)
                shared = true;
        if (context.services.themes != nullptr)
            rollcursors::show (context, rollcursors::of (context).themedDragCursor (fromStart ? 1 : 0, shared, context.services.themes->accent()));
    }
}

bool NoteResizeGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    const auto grabbed = seq != nullptr ? seq->findNote (grabbedId) : std::nullopt;
    if (! grabbed || ! std::isfinite (press.x))
        return false;
    const bool free = bypassesTimeSnap (press.mods);
    const double beat = snapBeat (context, context.surface.geometry().xToBeat (press.x) + grabOffset, free);
    const auto pressed = origins.count (grabbedId) != 0 ? origins.at (grabbedId) : Origin {};

    if (fromStart)
    {
        const double newStart = juce::jlimit (0.0, juce::jmax (0.0, pressed.start + pressed.length - shortestDraggedLength), beat);
        const double delta = newStart - pressed.start;
        for (const auto& [id, from] : origins)
        {
            const double start = juce::jmax (0.0, from.start + delta);
            seq->setNoteTiming (id, start, juce::jmax (shortestDraggedLength, from.start + from.length - start));
        }
        return true;
    }

    double length = beat - grabbed->startBeat;
    if (! free)
        length = snapBeat (context, length + grabbed->startBeat, false) - grabbed->startBeat;
    const double delta = juce::jmax (shortestDraggedLength, length) - pressed.length;
    for (const auto& [id, from] : origins)
        seq->setNoteLength (id, juce::jmax (shortestDraggedLength, from.length + delta));
    return true;
}

bool NoteResizeGesture::finish (const RollContext& context, const RollPress&)
{
    noteAudition::stop (context);
    if (const auto note = sequence()->findNote (grabbedId))
        context.registries.folderStates.get<NotesState>().lastNoteLength = juce::jmax (shortestPressedLength, note->lengthBeats);
    return false;
}
} // namespace glimmerkey::pianoroll
