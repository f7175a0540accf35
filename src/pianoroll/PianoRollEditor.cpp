#include "pianoroll/PianoRollEditor.h"

#include "model/NoteSequence.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateMirror.h"

#include <cmath>

namespace
{
namespace keys = glimmerkey::processor::state::viewkeys;

/** A restored value, or its default when it is not finite or outside its range. */
float sane (float value, float lo, float hi, float fallback)
{
    return std::isfinite (value) && value >= lo && value <= hi ? value : fallback;
}

constexpr float pixelsPerBeatAtZoom1 = 24.0f;
constexpr float rowHeight = 10.0f;
} // namespace

PianoRollEditor::PianoRollEditor (glimmerkey::model::NoteSequence* mainSequence) : model (mainSequence)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    syncModelSnapshot();
}

PianoRollEditor::~PianoRollEditor() = default;

void PianoRollEditor::setCurrentModel (glimmerkey::model::NoteSequence* newModel, double originBeat)
{
    model = newModel;
    origin = originBeat;
    seenVersion = ~std::uint64_t { 0 };
    hoveredNote = -1;
    syncModelSnapshot();
    repaint();
}

void PianoRollEditor::endTransientEdits()
{
    hoveredNote = -1;
}

void PianoRollEditor::syncModelSnapshot()
{
    if (model == nullptr || model->version() == seenVersion)
        return;
    seenVersion = model->version();
    notes.clear();
    for (const auto& n : model->copyNotes())
        notes.push_back ({ n.startBeat, n.lengthBeats, n.noteNumber });
    repaint();
}

double PianoRollEditor::lastBarEndBeat() const
{
    double end = 0.0;
    for (const auto& n : notes)
        end = std::max (end, n.start + n.length);
    return notes.empty() ? 16.0 : std::max (4.0, std::ceil (end / 4.0) * 4.0);
}

double PianoRollEditor::loopEndEffective() const
{
    return loopEndBeat > 0.0 ? loopEndBeat : lastBarEndBeat();
}

double PianoRollEditor::playbackEndBeat() const
{
    if (loopMarkerGhosted)
        return 999999.0;
    return loopEndBeat > 0.0 ? loopEndBeat : lastBarEndBeat();
}

juce::String PianoRollEditor::loopButtonTip() const
{
    return loopMarkerGhosted ? "Loop: off" : "Loop: " + juce::String (loopStartBeat, 2) + " - " + juce::String (loopEndEffective(), 2);
}

void PianoRollEditor::togglePlayback()
{
    if (outputEnabled != nullptr && ! outputEnabled->load())
    {
        showWarning ("Output is disabled", "Click AUTO or TRIGGER to turn it back on");
        return;
    }
    if (onPlayStop)
        onPlayStop (playheadMarkerBeat);
}

void PianoRollEditor::setPlaying (bool shouldPlay)
{
    playing = shouldPlay;
}

int PianoRollEditor::keyColumnWidth() const
{
    return 60;
}

int PianoRollEditor::playheadMargin() const
{
    return 8;
}

float PianoRollEditor::beatToX (double beat) const
{
    return (float) keyColumnWidth() + (float) (beat - scrollX) * pixelsPerBeatAtZoom1 * zoomX;
}

juce::Rectangle<int> PianoRollEditor::navBarMarkerBounds (double beat) const
{
    if (getWidth() <= keyColumnWidth())
        return {};
    const double span = juce::jmax (4.0, playbackEndBeat() > 99999.0 ? lastBarEndBeat() : playbackEndBeat());
    const auto x = keyColumnWidth() + (int) ((getWidth() - keyColumnWidth()) * juce::jlimit (0.0, 1.0, beat / span));
    return { x - 1, 0, 3, 6 };
}

void PianoRollEditor::applyViewState (const glimmerkey::processor::state::ViewStateMirror& mirror)
{
    scrollX = sane (mirror.get (keys::viewScrollX), 0.0f, 1.0e6f, 0.0f);
    scrollY = sane (mirror.get (keys::viewScrollY), 0.0f, 127.0f, 55.0f);
    zoomX = sane (mirror.get (keys::viewZoomX), 0.01f, 1000.0f, 2.0f);
    zoomY = sane (mirror.get (keys::viewZoomY), 0.01f, 1000.0f, 5.12f);
    const auto follow = mirror.get (keys::uiFollow);
    followMode = follow >= 1 && follow <= 3 ? follow : 0;
    revealOn = mirror.get (keys::uiReveal);
    const auto marker = mirror.get (keys::uiMarker);
    playheadMarkerBeat = std::isfinite (marker) && marker >= 0.0 ? marker : 0.0;
    repaint();
}

void PianoRollEditor::storeViewState (glimmerkey::processor::state::ViewStateMirror& mirror) const
{
    mirror.set (keys::viewScrollX, scrollX);
    mirror.set (keys::viewScrollY, scrollY);
    mirror.set (keys::viewZoomX, zoomX);
    mirror.set (keys::viewZoomY, zoomY);
    mirror.set (keys::uiFollow, followMode);
    mirror.set (keys::uiReveal, revealOn);
    mirror.set (keys::uiMarker, playheadMarkerBeat);
}

void PianoRollEditor::showToast (const juce::String& text, int durationMs)
{
    juce::ignoreUnused (durationMs);
    toast = text;
    repaint();
}

void PianoRollEditor::showWarning (const juce::String& title, const juce::String& detail)
{
    warningTitle = title;
    warningDetail = detail;
    repaint();
}

void PianoRollEditor::showPolyphonyWarning()
{
    showWarning ("Too many notes at once", "Some notes may be cut off by your synth's voice limit");
}

void PianoRollEditor::showStuckNotesWarning()
{
    showWarning ("Notes still sounding", "Press Stop twice to send all notes off");
}

bool PianoRollEditor::keyStateChanged (bool isKeyDown)
{
    juce::ignoreUnused (isKeyDown);
    return false;
}

void PianoRollEditor::resized()
{
    if (onStatusArea)
        onStatusArea (getLocalBounds().removeFromBottom (24).withTrimmedLeft (keyColumnWidth()));
}

void PianoRollEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0f172a));
    const auto keys = getLocalBounds().removeFromLeft (keyColumnWidth());
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRect (keys);

    const float top = 0.0f;
    for (int beat = (int) std::floor (scrollX);; ++beat)
    {
        const float x = beatToX (beat);
        if (x > (float) getWidth())
            break;
        if (x >= (float) keys.getRight())
            g.fillRect (x, top, 1.0f, (float) getHeight());
    }

    g.setColour (juce::Colour (0xff52ba63));
    for (const auto& n : notes)
    {
        const float y = ((float) (127 - n.noteNumber) - (127.0f - scrollY - 40.0f)) * rowHeight;
        g.fillRect (beatToX (n.start + origin), y, (float) n.length * pixelsPerBeatAtZoom1 * zoomX, rowHeight - 1.0f);
    }

    g.setColour (juce::Colour (0xfffbbf24));
    g.fillRect (beatToX (playheadBeat.load()), top, 2.0f, (float) getHeight());

    if (toast.isNotEmpty() || warningTitle.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.drawText (warningTitle.isNotEmpty() ? warningTitle : toast, getLocalBounds().removeFromTop (30),
                    juce::Justification::centred);
    }
}
