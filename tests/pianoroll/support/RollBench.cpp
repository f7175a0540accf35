/*
 * Builds a real piano roll over a note sequence and turns musical positions into the mouse, key
 * and file events a user would cause. Beats and pitches become pixels through the roll's current
 * geometry, and ComponentBench delivers most of the resulting events to the roll. Gestures share
 * the pointer, press point, held modifiers and button flag, so a press has to come before its
 * drags and release. Edits made straight on the sequence reach the roll at the next model sync,
 * which addNote(), noteBox() and tick() run. Time moves only through the stepped clock.
 */
#include "pianoroll/support/RollBench.h"

#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/support/WindowPaint.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorRings.h"

#include <cmath>

namespace glimmerkey::test
{
// Keeps the processor prepared for as long as it exists, together with the buffers midiOut()
// reuses. One block is 480 samples at 48 kHz, so each midiOut() call plays 10 ms.
struct RollBench::ProcessorParts
{
    GlimmerkeyAudioProcessor processor;
    juce::AudioBuffer<float> audio { 2, 480 };
    juce::MidiBuffer midi;

    ProcessorParts()
    {
        processor.prepareToPlay (48000.0, 480);
        // Reserves room up front, so ordinary blocks do not make the MIDI buffer grow.
        midi.ensureSize (8192);
    }
    ~ProcessorParts() { processor.releaseResources(); }
};

RollBench::RollBench() : RollBench (Options {})
{
}

RollBench::RollBench (Options o) : options (o)
{
    // The processor has to exist before sequence() is called below; otherwise the roll would be
    // built over the bench's own `notes`.
    if (options.withProcessor)
        processorParts = std::make_unique<ProcessorParts>();
    rollEditor = std::make_unique<PianoRollEditor> (&sequence());
    pianoroll::RollServices services;
    services.clock = &steppedClock;
    if (processorParts != nullptr)
        services.processor = &processorParts->processor;
    rollEditor->linkServices (services);
    rollEditor->setUiScale (options.uiScale);
    rollEditor->setBounds (0, 0, options.width, options.height);
    rollEditor->setVisible (true);
    componentBench = std::make_unique<ComponentBench> (*rollEditor);
    // A real pop-up menu needs a window manager, which the test display lacks: the bench catches
    // the note menu (a test that reads the menu sets its own presenter).
    rollEditor->context().registries.folderStates.get<pianoroll::NoteCommandsState>().present =
        [this] (const juce::PopupMenu&, std::function<void (int)>) { ++noteMenusCaught; };
}

// The input bench refers to the roll, and the roll to the processor and its sequence, so they go
// in that order. The body stands here because ProcessorParts is a complete type only in this file.
RollBench::~RollBench()
{
    componentBench.reset();
    rollEditor.reset();
    processorParts.reset();
}

// Afterwards only calls that need no roll still work, such as sequence(), note(), undoDepth() and
// midiOut(); roll(), tick(), addNote() and the gestures dereference what is reset here.
void RollBench::closeRoll()
{
    componentBench.reset();
    rollEditor.reset();
}

model::NoteSequence& RollBench::sequence() noexcept
{
    return processorParts != nullptr ? processorParts->processor.getMainSequence() : notes;
}

GlimmerkeyAudioProcessor* RollBench::processor() noexcept
{
    return processorParts != nullptr ? &processorParts->processor : nullptr;
}

void RollBench::tick (int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves first, so the sync and the timer tick both see the new time; tick (3)
        // adds 99 ms.
        steppedClock.ms += 33;
        rollEditor->syncModelSnapshot();
        rollEditor->timerTick();
    }
}

void RollBench::waitPastDoubleClick()
{
    // The division rounds down and the extra tick makes up for it: a 400 ms timeout gives 12 + 1
    // ticks, which is 429 ms.
    tick (juce::MouseEvent::getDoubleClickTimeout() / 33 + 1);
}

//==============================================================================
int RollBench::addNote (int noteNumber, double startBeat, double lengthBeats)
{
    const int id = sequence().createNote (noteNumber, startBeat, lengthBeats);
    rollEditor->syncModelSnapshot();
    return id;
}

std::optional<model::NoteData> RollBench::note (int id) const
{
    // The cast is needed because sequence() has no const overload.
    return const_cast<RollBench*> (this)->sequence().findNote (id);
}

int RollBench::undoDepth() const
{
    return const_cast<RollBench*> (this)->sequence().undoDepth();
}

int RollBench::redoDepth() const
{
    return const_cast<RollBench*> (this)->sequence().redoDepth();
}

//==============================================================================
juce::Point<int> RollBench::pointAt (double beat, double pitch)
{
    const auto g = geometry();
    // pitchToY() gives the top edge of the row, so half a row is added: a row at y 200 that is 16
    // high gives 208.
    return { (int) std::lround (g.beatToX (beat)), (int) std::lround (g.pitchToY (pitch) + g.rowHeight() * 0.5f) };
}

juce::Rectangle<float> RollBench::noteBox (int id)
{
    // Syncs first, so an edit made directly on the sequence already counts.
    rollEditor->syncModelSnapshot();
    const auto* n = rollEditor->notes().findById (id);
    if (n == nullptr)
        return {};
    const auto g = geometry();
    return { g.beatToX (n->startBeat), g.pitchToY (n->effectivePitch()), g.pixelsPerBeat() * (float) n->lengthBeats, g.rowHeight() };
}

void RollBench::showAround (double beat, double pitch)
{
    const auto g = geometry();
    // Vertical scroll counts rows down from pitch 127. For pitch 60 with 40 rows visible it
    // becomes 127 - 60 - 20 = 47, which puts pitch 80 at the top. The zoom is passed back
    // unchanged.
    rollEditor->restoreView ((float) beat, (float) (127.0 - pitch - g.visibleRowCount() * 0.5), state().view.zoomX,
                             state().view.zoomY);
}

//==============================================================================
void RollBench::pressOnNote (double beat, double pitch, juce::ModifierKeys mods)
{
    pressAt (pointAt (beat, pitch), mods);
}

void RollBench::pressOnGrid (double beat, double pitch, juce::ModifierKeys mods, int clicks)
{
    pressAt (pointAt (beat, pitch), mods, clicks);
}

void RollBench::pressAt (juce::Point<int> point, juce::ModifierKeys mods, int clicks)
{
    // A button still held is let go at the old pointer position, before the next line overwrites
    // it, so the roll never gets two presses in a row.
    if (buttonDown)
        release();
    pointer = pressPoint = point;
    heldMods = mods;
    buttonDown = true;
    componentBench->mouseDown (point, mods, clicks);
}

void RollBench::dragTo (double beat, double pitch, juce::ModifierKeys mods, int steps)
{
    dragToPoint (pointAt (beat, pitch), mods, steps);
}

void RollBench::dragToPoint (juce::Point<int> point, juce::ModifierKeys mods, int steps)
{
    // Starts where the pointer was left, not at the press, so a second drag carries on from the
    // first.
    const auto from = pointer;
    for (int i = 1; i <= juce::jmax (1, steps); ++i)
        componentBench->mouseDrag (from + (point - from) * i / juce::jmax (1, steps), mods);
    pointer = point;
}

void RollBench::dragNoteBodyTo (double pitch)
{
    const auto g = geometry();
    const float y = g.pitchToY (pitch) + g.rowHeight() * 0.5f;
    // Keeping the press's x leaves the beat alone, and the modifiers are those the press was made
    // with.
    dragToPoint ({ pressPoint.x, (int) std::lround (y) }, heldMods);
}

void RollBench::dragNoteBodyBy (double beats, double semitones)
{
    const auto g = geometry();
    // Semitones are negated because y grows downwards: 2 beats and 1 semitone at 40 pixels per
    // beat and 16 per row give (80, -16). The offset counts from the press point, so repeated
    // calls do not add up.
    const juce::Point<int> offset ((int) std::lround (beats * g.pixelsPerBeat()), (int) std::lround (-semitones * g.rowHeight()));
    dragToPoint (pressPoint + offset, heldMods);
}

void RollBench::release()
{
    // Without a press this does nothing, so a test may call it twice.
    if (! buttonDown)
        return;
    buttonDown = false;
    componentBench->mouseUp (pointer);
}

void RollBench::moveTo (double beat, double pitch)
{
    moveToPoint (pointAt (beat, pitch));
}

void RollBench::moveToPoint (juce::Point<int> point)
{
    pointer = point;
    componentBench->mouseMove (point);
}

void RollBench::leave()
{
    // Sent straight to the roll, with no modifiers and no clicks, at the last pointer position.
    rollEditor->mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pointer.toFloat(), {}, 0.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, rollEditor.get(), rollEditor.get(), juce::Time::getCurrentTime(),
                                             pointer.toFloat(), juce::Time::getCurrentTime(), 0, false));
}

void RollBench::doubleClick (double beat, double pitch, juce::ModifierKeys mods)
{
    doubleClickAt (pointAt (beat, pitch), mods);
}

void RollBench::doubleClickAt (juce::Point<int> point, juce::ModifierKeys mods)
{
    pointer = pressPoint = point;
    componentBench->doubleClick (pointer, mods);
}

bool RollBench::typeKey (const juce::String& description)
{
    // As the X11 peer delivers a key: a printable key typed without Ctrl or Alt carries its
    // character (lower case unless Shift is held) as key code and text; Ctrl types none.
    // JUCE's descriptions name these "cursor left", "spacebar" ...; a user says "Left", "Space".
    auto text = description;
    // The part after the last "+", or the whole text when there is none, names the key:
    // "Ctrl+Left" becomes "Ctrl+cursor left", with the modifiers kept.
    const auto last = text.fromLastOccurrenceOf ("+", false, false).trim();
    for (const auto* name : { "Left", "Right", "Up", "Down" })
        if (last.equalsIgnoreCase (name))
            text = text.dropLastCharacters (last.length()) + "cursor " + juce::String (name).toLowerCase();
    if (last.equalsIgnoreCase ("Space"))
        text = text.dropLastCharacters (last.length()) + "spacebar";
    auto key = juce::KeyPress::createFromDescription (text);
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    // "A" is sent as 'a' and "Shift+A" as 'A', while "Ctrl+Z" skips this branch and keeps the key
    // as parsed.
    if (! mods.isCtrlDown() && ! mods.isAltDown() && code >= 32 && code < 127)
    {
        const auto c = (juce::juce_wchar) code;
        const auto typed = mods.isShiftDown() ? juce::CharacterFunctions::toUpperCase (c) : juce::CharacterFunctions::toLowerCase (c);
        key = juce::KeyPress ((int) typed, mods, typed);
    }
    return componentBench->pressKey (key);
}

bool RollBench::dropFiles (const juce::StringArray& paths, double beat, double pitch)
{
    const auto at = pointAt (beat, pitch);
    if (! rollEditor->isInterestedInFileDrag (paths))
        return false;
    rollEditor->fileDragEnter (paths, at.x, at.y);
    rollEditor->fileDragMove (paths, at.x, at.y);
    // Goes to the drop registry directly, since it returns the target that took the files, or null
    // when none did.
    return rollEditor->registries().drops.drop (rollEditor->context(), paths, (float) at.x, (float) at.y) != nullptr;
}

//==============================================================================
juce::Image RollBench::render (juce::Rectangle<int> area) const
{
    return paintAsWindow (*rollEditor, area);
}

juce::String RollBench::toast()
{
    return rollEditor->currentToast();
}

const prefs::PaintReport& RollBench::paintReport()
{
    // The report is attached for this one frame only, so other renders add nothing to it. The
    // returned reference is to a member that the next call clears.
    report.clear();
    rollEditor->setPaintReport (&report);
    render();
    rollEditor->setPaintReport (nullptr);
    return report;
}

std::vector<juce::MidiMessage> RollBench::postedMidi()
{
    std::vector<juce::MidiMessage> out;
    // Draining empties the queue, so each message is returned once.
    if (processorParts != nullptr)
        processorParts->processor.processorRings().drainEditorMidi ([&out] (const juce::MidiMessage& m) { out.push_back (m); });
    return out;
}

std::vector<juce::MidiMessage> RollBench::midiOut()
{
    std::vector<juce::MidiMessage> out;
    if (processorParts == nullptr)
        return out;
    auto& parts = *processorParts;
    // The same buffers serve every block: silence goes in here, and the MIDI buffer comes in empty
    // because the previous call cleared it.
    parts.audio.clear();
    parts.processor.processBlock (parts.audio, parts.midi);
    for (const auto m : parts.midi)
        out.push_back (m.getMessage());
    // Without this, the block's output would be fed back as the next block's input.
    parts.midi.clear();
    return out;
}
} // namespace glimmerkey::test
