/*
 * Runs the card that asks how an audio file should be added as a scan layer. open resets the card,
 * starts the file's overview and creates the tempo field; press and the section drag then edit the
 * choices, and close turns them into a NewLayer when confirmed. The card's state lives in one
 * ScanAudioCardState, whose file part receives the duration and peaks later than the card opens.
 * Code that works on the section therefore checks overviewArrived or the duration, and calls
 * syncSection before changing it.
 */
#include "pianoroll/scan/ScanAudioCard.h"

#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/RollNumberField.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanAudioCardText.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanJobResults.h"
#include "platform/CheckedAudioReader.h"
#include "platform/CheckedNumbers.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "spectral/ScanLayerControls.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::scanAudioCard
{
namespace
{
// Answers false without a processor, so a true result also guarantees a non-null processor; close
// relies on that when it stores the tempo.
bool runsStandalone (const RollContext& context)
{
    return context.services.processor != nullptr && processor::settingsFacet (context.services.processor)->isStandalone();
}

// A section is at least 0.1 s long, or the whole file if that is shorter: a 0.04 s file has a
// minimum of 0.04 s.
double shortestSection (double duration) noexcept { return juce::jmin (0.1, duration); }

/** Why the file cannot become a layer (empty when it can): what its overview found, or, before
    the overview has come back, what the guarded reader says of it now. */
juce::String unscannableBecause (const ScanAudioModalState& modal, const juce::File& file)
{
    // Once the overview is in, its verdict stands, and an empty problem means the file is usable.
    // Only an early confirmation reaches the reader below and opens the file on the spot.
    if (modal.problem.isNotEmpty() || overviewArrived (modal))
        return modal.problem;
    const auto opened = platform::CheckedAudioReader::open (file);
    if (opened.reader == nullptr)
        return platform::CheckedAudioReader::describe (opened.fault);
    return opened.reader->lengthInSamples > 0 ? juce::String() : juce::String ("the file holds no audio");
}

// Maps a pointer position to seconds and holds it to the file. With the waveform at x 100, 400 px
// wide and 10 s long, x 300 gives 5.0 and x 50 gives 0. A waveform without width gives 0 instead
// of dividing by zero.
double timeAtX (const CardLayout& l, float x, double duration)
{
    const float w = l.waveform.getWidth();
    if (w <= 0.0f)
        return 0.0;
    return juce::jlimit (0.0, duration, (double) (x - l.waveform.getX()) / (double) w * duration);
}

// The inverse of timeAtX, but without limits. The duration must be above zero, which the callers
// check beforehand.
float xOfTime (const CardLayout& l, double t, double duration)
{
    return l.waveform.getX() + (float) ((double) l.waveform.getWidth() * t / duration);
}

/** Moves the section while the pointer drags one of its ends or its middle. */
class SectionDrag final : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return scanSectionDragKind; }
    void drag (const RollContext& context, const RollPress& press) override
    {
        auto& card = stateOf (context);
        const auto& modal = scanAudioCard::stateOf (context).file;
        if (! card.open || ! overviewArrived (modal))
            return;
        // If the duration changed in mid-drag, this resets the section and sets drag to 0, so none
        // of the branches below moves the new section.
        syncSection (card, modal);
        const auto l = layoutOf (context);
        const double duration = modal.durationSeconds, m = shortestSection (duration);
        const double t = timeAtX (l, press.x, duration);
        // Each end stops at the minimum length before the other. In a 10 s file with the end at
        // 4.0, pulling the start to 7 leaves it at 3.9. The inner limits keep the allowed range
        // from turning inside out near the file's ends.
        if (card.drag == 1)
            card.sectionStart = juce::jlimit (0.0, juce::jmax (0.0, card.sectionEnd - m), t);
        else if (card.drag == 2)
            card.sectionEnd = juce::jlimit (juce::jmin (duration, card.sectionStart + m), duration, t);
        else if (card.drag == 3)
        {
            // Moving the middle keeps the length, and grabOffset keeps the section from jumping to
            // the pointer. A 3 s section in a 10 s file stops at 7 to 10 however far it is pulled.
            const double length = card.sectionEnd - card.sectionStart;
            const double start = timeAtX (l, press.x - card.grabOffset, duration);
            card.sectionStart = juce::jlimit (0.0, juce::jmax (0.0, duration - length), start);
            card.sectionEnd = card.sectionStart + length;
        }
        context.host.repaintRoll();
    }
    void end (const RollContext& context, const RollPress&) override { stateOf (context).drag = 0; }
    // Cancelling ends the drag but keeps the section where the pointer last put it.
    void cancel (const RollContext& context) override { stateOf (context).drag = 0; }
};

bool pressOnWaveform (const RollContext& context, const CardLayout& l, const RollPress& press)
{
    auto& card = stateOf (context);
    const auto& modal = scanAudioCard::stateOf (context).file;
    if (! l.waveform.contains (press.point()) || ! overviewArrived (modal))
        return false;
    syncSection (card, modal);
    const double duration = modal.durationSeconds, m = shortestSection (duration);
    const float xs = xOfTime (l, card.sectionStart, duration), xe = xOfTime (l, card.sectionEnd, duration);
    const float grab = 9.0f * l.scale;
    // The start is tested first, so it wins when the section is so narrow on screen that both ends
    // lie within reach. The reach of 9 scaled pixels is the same one hover uses for its cursor.
    if (std::abs (press.x - xs) <= grab)
        card.drag = 1;
    else if (std::abs (press.x - xe) <= grab)
        card.drag = 2;
    else if (press.x > xs && press.x < xe)
    {
        card.drag = 3;
        card.grabOffset = press.x - xs;
    }
    else
    {
        const double t = timeAtX (l, press.x, duration);
        // A press outside the section pulls the nearer end to the pointer, still respecting the
        // minimum length, and the drag goes on with that end. In a 10 s file with section 4 to 6,
        // a press at 8 makes it 4 to 8.
        if (std::abs (press.x - xs) < std::abs (press.x - xe))
        {
            card.sectionStart = juce::jmax (0.0, juce::jmin (t, card.sectionEnd - m));
            card.drag = 1;
        }
        else
        {
            card.sectionEnd = juce::jmin (duration, juce::jmax (t, card.sectionStart + m));
            card.drag = 2;
        }
    }
    // The drag mode is set before the gesture begins, because SectionDrag itself only reads it
    // from the card.
    context.gestures.begin (context, std::make_unique<SectionDrag>());
    return true;
}

bool replaceAvailable (const RollContext& context)
{
    const auto* set = context.services.scanLayers;
    return set != nullptr && set->activeLayer() != nullptr;
}

void dropField (ScanAudioCardState& card)
{
    if (card.bpmField == nullptr)
        return;
    // The field leaves the screen at once while its deletion waits. release also empties
    // card.bpmField, so a new field can be created straight away.
    card.bpmField->setVisible (false);
    if (auto* parent = card.bpmField->getParentComponent())
        parent->removeChildComponent (card.bpmField.get());
    // The field may be the one calling (its Return key): it goes once the call has returned.
    std::shared_ptr<juce::TextEditor> doomed (card.bpmField.release());
    juce::MessageManager::callAsync ([doomed] {});
}

std::unique_ptr<juce::TextEditor> makeBpmField()
{
    auto field = std::make_unique<juce::TextEditor> ("Audio BPM");
    field->setFont (uikit::uiFontSemiBold (15.0f));
    field->setJustification (juce::Justification::centred);
    // The filter limits the characters, not the form: a lone dot or two dots can still be typed.
    // close therefore checks the number again.
    field->setInputRestrictions (6, "0123456789.");
    field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field->setTextToShowWhenEmpty ("project", juce::Colour (0xff5f7089));
    return field;
}
} // namespace

ScanAudioCardState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<ScanAudioCardState>();
}

// Computed anew for each event, so the hit boxes follow the roll's current size and scale.
CardLayout layoutOf (const RollContext& context)
{
    const auto& g = context.surface.geometry();
    return layOutCard (g.width(), g.height(), g.uiScale(), runsStandalone (context));
}

bool overviewArrived (const ScanAudioModalState& modal) noexcept
{
    // open clears both values, so this stays false for a newly opened file until its overview
    // delivers them.
    return ! modal.peaks.empty() && modal.durationSeconds > 0.0;
}

void syncSection (ScanAudioCardState& card, const ScanAudioModalState& modal)
{
    // sectionOfLength holds the duration the section was made for, copied unchanged, so exact
    // comparison works. After open it is 0; an overview of 10 s then sets the section to 0 to 10,
    // and later calls leave the user's edits alone.
    if (card.sectionOfLength == modal.durationSeconds)
        return;
    card.sectionOfLength = modal.durationSeconds;
    card.sectionStart = 0.0;
    card.sectionEnd = juce::jmax (0.0, modal.durationSeconds);
    card.drag = 0;
}

// Resets everything from a previous file before starting the new overview, so that a result cannot
// be wiped by the reset. Any earlier tempo field is dropped first, since a new one takes its
// place.
void open (const RollContext& context, const juce::File& file)
{
    auto& card = stateOf (context);
    auto& modal = scanAudioCard::stateOf (context).file;
    dropField (card);
    card.open = true;
    modal.path = file.getFullPathName();
    card.matchTempo = false;
    card.addAsNew = true;
    card.channel = 0;
    const auto* set = context.services.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    card.fftMode = active != nullptr ? active->analyzer->fftMode : 4;
    card.sectionStart = card.sectionEnd = card.sectionOfLength = 0.0;
    card.drag = 0;
    modal.peaks.clear();
    modal.durationSeconds = 0.0;
    modal.problem.clear();
    modal.tempoFromFileName = false;
    deferred::startFileOverview (context, file);

    card.bpmField = makeBpmField();
    const double guess = guessBpmFromFileName (file.getFileNameWithoutExtension());
    if (guess > 0.0)
    {
        // A whole guess appears without decimals, as 120, and any other with one, as 92.5. Finding
        // a tempo in the name also switches tempo matching on.
        const bool whole = guess == std::floor (guess);
        card.bpmField->setText (whole ? juce::String ((int) guess) : juce::String (guess, 1), false);
        card.matchTempo = true;
        modal.tempoFromFileName = true;
    }
    // Without a roll component the field still exists but has no parent, a case dropField allows
    // for.
    if (auto* roll = context.hooks.rollComponent())
    {
        const auto& g = context.surface.geometry();
        placeBpmField (card, layOutCardAtFullSize (g.width(), g.height(), g.uiScale(), runsStandalone (context)));
        numberfield::passEscapeTo (*card.bpmField, *roll);
        roll->addAndMakeVisible (*card.bpmField);
    }
    context.host.repaintRoll();
}

void close (const RollContext& context, bool confirm)
{
    auto& card = stateOf (context);
    auto& modal = scanAudioCard::stateOf (context).file;
    card.open = false;
    card.drag = 0;
    // The text has to be read before dropField, which gives the field away. The card counts as
    // closed from here on, even if the scan then fails with a warning.
    const juce::String bpmText = card.bpmField != nullptr ? card.bpmField->getText() : juce::String();
    dropField (card);

    const juce::File file (modal.path);
    if (confirm && context.services.scanLayers != nullptr && modal.path.isNotEmpty() && juce::File::isAbsolutePath (modal.path)
        && file.existsAsFile())
    {
        if (const auto problem = unscannableBecause (modal, file); problem.isNotEmpty())
        {
            context.state.panels.warning.show ("Could not scan " + file.getFileName(), juce::String ("The file cannot be read: ") + problem + ".");
            context.host.repaintRoll();
            return;
        }
        const double typed = platform::CheckedNumbers::doubleValue (bpmText.trim());
        // 0 stands for "no tempo given" and covers an empty field, zero and anything that is not a
        // finite number.
        const double audioBpm = std::isfinite (typed) && typed > 0.0 ? typed : 0.0;
        auto* processor = context.services.processor;
        double projectTempo = processor != nullptr ? processorTempo (*processor) : 0.0;
        // The negated comparison also catches NaN. Without a processor or a usable tempo the layer
        // is placed at 120.
        if (! (projectTempo > 0.0) || ! std::isfinite (projectTempo))
            projectTempo = 120.0;
        // Only the standalone app changes the project tempo. The local value follows, so the layer
        // uses it in this same call: with the project at 120 and 92.5 typed, the layer gets 92.5.
        if (card.matchTempo && audioBpm > 0.0 && runsStandalone (context))
        {
            processor::settingsFacet (processor)->processorSettings().tempoBpm.store (audioBpm);
            projectTempo = audioBpm;
        }

        scanLayers::NewLayer layer;
        layer.path = file.getFullPathName();
        layer.name = file.getFileName();
        // The overview may have arrived without the section being touched since; syncing now gives
        // the whole file instead of the 0 to 0 left by open.
        syncSection (card, modal);
        // Section times and the bracketed name suffix are set only for a proper section; otherwise
        // the layer keeps its default section values.
        if (isProperSection (card.sectionStart, card.sectionEnd, modal.durationSeconds))
        {
            layer.name << " [" << formatScanTime (card.sectionStart) << "-" << formatScanTime (card.sectionEnd) << "]";
            layer.sectionStartSec = card.sectionStart;
            layer.sectionEndSec = card.sectionEnd;
        }
        layer.tempo = projectTempo;
        layer.anchorBeat = 0.0;
        layer.replaceActive = ! card.addAsNew;
        // The layer marks an unknown file tempo with -1, unlike the 0 used locally.
        layer.fileTempo = audioBpm > 0.0 ? audioBpm : -1.0;
        layer.channelMode = card.channel;
        layer.fftMode = card.fftMode;
        // The notice appears only when the layer was accepted, and it uses the name including any
        // section suffix.
        if (scanLayers::addScanLayer (context, layer))
            context.state.panels.warning.show ("Audio added to Scan", "Analyzing " + layer.name + "...");
    }
    context.host.repaintRoll();
}

// Tries the controls in turn, and the first hit decides. While the card is open every press is
// consumed, so none reaches the roll behind it.
bool press (const RollContext& context, const RollPress& p)
{
    auto& card = stateOf (context);
    if (! card.open)
        return false;
    const auto l = layoutOf (context);
    const auto pt = p.point();
    const auto changed = [&context] {
        context.host.repaintRoll();
        return true;
    };
    if (! l.matchHit.isEmpty() && l.matchHit.contains (pt))
    {
        card.matchTempo = ! card.matchTempo;
        return changed();
    }
    for (int i = 0; i < 3; ++i)
        if (l.channels[(size_t) i].contains (pt))
        {
            card.channel = i;
            return changed();
        }
    for (int i = 0; i < 6; ++i)
        if (l.fftSegments[(size_t) i].contains (pt))
        {
            // The segment's position is translated into an mode number; the index itself is not
            // what the card stores.
            card.fftMode = fftModeOfSegment (i);
            return changed();
        }
    if (l.addAs[0].contains (pt))
    {
        card.addAsNew = true;
        return changed();
    }
    if (l.addAs[1].contains (pt))
    {
        // Without an active layer there is nothing to replace, so the press is consumed but the
        // choice stays as it was.
        if (replaceAvailable (context))
            card.addAsNew = false;
        return changed();
    }
    if (pressOnWaveform (context, l, p))
        return changed();
    if (l.scan.contains (pt))
    {
        close (context, true);
        return true;
    }
    // A press anywhere outside the card works like Cancel.
    if (l.cancel.contains (pt) || ! l.card.contains (pt))
    {
        close (context, false);
        return true;
    }
    return true;
}

bool hover (const RollContext& context, const RollPress& move)
{
    auto& card = stateOf (context);
    if (! card.open)
        return false;
    using Cursor = juce::MouseCursor;
    const auto l = layoutOf (context);
    const auto p = move.point();
    const auto& modal = card.file;
    auto cursor = Cursor::NormalCursor;
    if (! l.waveform.isEmpty() && l.waveform.contains (p) && modal.durationSeconds > 0.0)
    {
        const double duration = modal.durationSeconds;
        // Hover must not change the card, so it does not call syncSection. If the section does not
        // yet belong to this duration, it assumes the whole file, which is what the next sync
        // would set.
        const bool section = card.sectionOfLength == duration;
        const double start = section ? card.sectionStart : 0.0, end = section ? card.sectionEnd : duration;
        const float a = xOfTime (l, start, duration), b = xOfTime (l, end, duration);
        const float grab = 9.0f * l.scale;
        if (std::abs (p.x - a) <= grab || std::abs (p.x - b) <= grab)
            cursor = Cursor::LeftRightResizeCursor;
        else if (p.x > a && p.x < b)
            cursor = Cursor::DraggingHandCursor;
        else
            cursor = Cursor::PointingHandCursor;
    }
    else
    {
        bool onControl = l.scan.contains (p) || l.cancel.contains (p) || l.bpmBox.contains (p) || l.addAs[0].contains (p)
                         || l.addAs[1].contains (p) || (! l.matchHit.isEmpty() && l.matchHit.contains (p));
        for (const auto& r : l.channels)
            onControl = onControl || r.contains (p);
        for (const auto& r : l.fftSegments)
            onControl = onControl || r.contains (p);
        if (onControl)
            cursor = Cursor::PointingHandCursor;
    }
    context.host.setRollCursor (cursor);
    // True even beside the card, so nothing behind it sets its own cursor while the card is open.
    return true;
}

// A double click on the waveform selects the whole file again. It makes the remembered length one
// that no arrived overview can equal, as those are above zero, so syncSection is bound to reset
// the section.
bool doubleClick (const RollContext& context, const RollPress& p)
{
    auto& card = stateOf (context);
    if (! card.open)
        return false;
    const auto& modal = scanAudioCard::stateOf (context).file;
    if (layoutOf (context).waveform.contains (p.point()) && overviewArrived (modal))
    {
        card.sectionOfLength = -1.0; // forces the whole file
        syncSection (card, modal);
        context.host.repaintRoll();
    }
    return true;
}
} // namespace glimmerkey::pianoroll::scanAudioCard
