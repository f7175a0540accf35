// The panel's own drawn elements answer the mouse here: the source switch, the pills, the drop
// zone, the card dividers and the meter's gate handles, hit-tested against the last layout.
#include "views/voice/VoiceSettingsComponent.h"

#include "views/voice/VoicePanelPainter.h"
#include "views/voice/cards/LevelMeterPaint.h"
#include "views/voice/cards/SpectrumFilterOverlay.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
void VoiceSettingsComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    cardDrag = -1;
    if (layout.micPill.contains (p) || layout.filePill.contains (p))
    {
        setInputSource (layout.filePill.contains (p));
        return;
    }
    if (e.mods.isPopupMenu() && (layout.monitorPill.contains (p) || layout.recordPill.contains (p)))
    {
        const bool live = layout.monitorPill.contains (p);
        showOutputMenu (live ? OutputGroup::live : OutputGroup::recording, live ? layout.monitorPill : layout.recordPill);
        return;
    }
    if (layout.monitorPill.contains (p))
    {
        // Live preview: the preview keeps sounding during playback for as long as it is on.
        const bool on = ! ctx.state.voiceInputEnabled;
        ctx.state.previewPlayback = on;
        if (ctx.setVoiceInputEnabled)
            ctx.setVoiceInputEnabled (on);
        applyOutputToggles();
        repaint (layout.monitorPill.expanded (2));
        return;
    }
    if (layout.recordPill.contains (p))
    {
        const bool on = ! ctx.state.recordOnPlay;
        if (ctx.setRecordOnPlay)
            ctx.setRecordOnPlay (on);
        else
            ctx.state.recordOnPlay = on;
        repaint (layout.recordPill.expanded (2));
        return;
    }
    fileGesture = 0;
    gateDragSide = 0;
    pressAt = p;
    lastDragX = p.x;
    if (layout.dropZone.contains (p))
    {
        if (view.fileName.isEmpty() || ctx.recorder.fileLengthSeconds() <= 0.0)
        {
            chooseInputFile();
            return;
        }
        const double f = fileXToFraction (view.fileViewStart, view.fileViewEnd, layout.dropZone, p.x);
        if (e.mods.isRightButtonDown())
        {
            fileGesture = 2;
            view.loopStartFraction = f;
        }
        else if (e.mods.isMiddleButtonDown())
            fileGesture = 3;
        else
        {
            fileGesture = 1;
            ctx.recorder.seekFileFraction (f);
        }
        return;
    }
    for (int d = 0; d < 2; ++d)
        if (layout.cardDividers[(size_t) d].expanded (VoicePanelLayout::s (view.layoutScale, 3), 0).contains (p))
        {
            cardDrag = d;
            view.dividerDrag = d;
            dragStartX = (float) p.x;
            dragStartWeights = ctx.state.cardWeights;
            repaint();
            return;
        }
    if (layout.grip.expanded (0, VoicePanelLayout::s (view.layoutScale, 3)).contains (p))
    {
        cardDrag = 4;
        pressAt = e.getScreenPosition();
        gripStartExtra = ctx.state.stripExtra;
        return;
    }
    if (const int handle = levelmeter::handleAt (layout.meter, view.layoutScale, ctx.engine.liveSettings().gateOn.load(),
                                                 ctx.engine.liveSettings().gateOff.load(), p);
        handle != 0)
    {
        // NOTE OFF follows NOTE ON while they are linked, so its handle then moves NOTE ON.
        const bool off = handle == 2 && input.noteOff.isEnabled();
        cardDrag = off ? 3 : 2;
        view.draggedThreshold = off ? 2 : 1;
        repaint (layout.meter.expanded (2));
        return;
    }
    if (view.audioSpectrum)
    {
        const auto& chain = ctx.recorder.inputChain();
        if (const int cut = spectrumfilter::handleAt (VoiceDisplayCards::audioBody (layout), chain.hpfHz.load(), chain.lpfHz.load(),
                                                      ctx.recorder.sampleRate(), view.layoutScale, p);
            cut != 0)
        {
            cardDrag = cut == 1 ? 5 : 6;
            return;
        }
    }
    // Anywhere else on the audio card a left press sets a gate: the left half NOTE ON, the right
    // half NOTE OFF, at the height pressed; in FILE mode a middle press scrubs the file. TRACK has
    // its own larger waveform for both.
    const auto body = VoiceDisplayCards::audioBody (layout);
    if (view.activeTab != tabTrack && body.contains (e.position) && e.mods.isMiddleButtonDown() && view.fileMode)
    {
        fileGesture = 4;
        return;
    }
    if (view.activeTab != tabTrack && body.contains (e.position) && e.mods.isLeftButtonDown())
    {
        gateDragSide = e.position.x > body.getCentreX() ? 2 : 1;
        setGateFromWaveform (body, e.position.y);
    }
}

void VoiceSettingsComponent::setGateFromWaveform (juce::Rectangle<float> area, float y)
{
    if (gateDragSide == 0)
        return;
    const float level = VoiceDisplayCards::gateLevelAt (area, y);
    auto& s = ctx.engine.liveSettings();
    (gateDragSide == 2 ? s.gateOff : s.gateOn).store (level);
    (gateDragSide == 2 ? input.noteOff : input.noteOn).setValue (linearToDb (level), juce::dontSendNotification);
    repaint (layout.cardRects[0]);
    track.waveBox.repaint();
}

void VoiceSettingsComponent::scrubFile (int pixels)
{
    // 15 ms of the file per pixel, later to the right; paused, the displays follow the position.
    auto& rec = ctx.recorder;
    const double rate = rec.sampleRate();
    const int64_t length = rec.fileLengthSamples();
    if (pixels == 0 || length <= 0 || ! (rate > 0.0))
        return;
    const auto moved = rec.filePositionSamples() + (int64_t) std::llround ((double) pixels * 0.015 * rate);
    rec.seekFile (juce::jlimit<int64_t> (0, length - 1, moved));
    repaint (layout.dropZone.expanded (2));
}

void VoiceSettingsComponent::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (cardDrag == 4)
    {
        // The strip grows by the drag, 0 to twice its own height; the panel grows with it.
        const float sc = std::max (view.layoutScale, 0.01f);
        const int extra = juce::jlimit (0, 220, gripStartExtra + juce::roundToInt ((float) (e.getScreenY() - pressAt.y) / sc));
        if (extra != ctx.state.stripExtra)
        {
            const int grow = VoicePanelLayout::s (sc, (float) extra) - VoicePanelLayout::s (sc, (float) ctx.state.stripExtra);
            ctx.state.stripExtra = extra;
            ctx.state.stripPinned = true;
            setSize (getWidth(), getHeight() + grow);
            resized();
            repaint();
        }
        return;
    }
    if (gateDragSide != 0)
    {
        setGateFromWaveform (VoiceDisplayCards::audioBody (layout), e.position.y);
        return;
    }
    if (fileGesture == 4)
    {
        scrubFile (p.x - lastDragX);
        lastDragX = p.x;
        return;
    }
        if (cardDrag == 5 || cardDrag == 6)
    {
        const double hz = spectrumfilter::hzAtX (VoiceDisplayCards::audioBody (layout), (float) p.x);
        auto& chain = ctx.recorder.inputChain();
        // The handle sets the cut where it is dropped, past the knob's range and off its steps
        // (up to 800 Hz for a low cut); the knob only shows it, at its nearest step or end.
        const double cut = cardDrag == 5 ? juce::jlimit (30.0, 800.0, hz) : juce::jlimit (1000.0, 16000.0, hz);
        (cardDrag == 5 ? chain.hpfHz : chain.lpfHz).exchange ((float) cut);
        (cardDrag == 5 ? input.lowCut : input.highCut).setValue (cut, juce::dontSendNotification);
        repaint (layout.cardRects[0]);
        return;
    }
        if (cardDrag == 2 || cardDrag == 3)
    {
        (cardDrag == 3 ? input.noteOff : input.noteOn)
            .setValue (levelmeter::dbAt (levelmeter::bar (layout.meter, view.layoutScale), (float) p.x), juce::sendNotificationSync);
        repaint (layout.meter.expanded (2));
        return;
    }
    if (fileGesture != 0)
    {
        const auto zone = layout.dropZone;
        const double f = fileXToFraction (view.fileViewStart, view.fileViewEnd, zone, p.x);
        const double seconds = ctx.recorder.fileLengthSeconds();
        if (fileGesture == 1)
            ctx.recorder.seekFileFraction (f);
        else if (fileGesture == 2 && std::abs (f - view.loopStartFraction) * seconds > 0.05)
        {
            const double rate = ctx.recorder.sampleRate() > 0.0 ? ctx.recorder.sampleRate() : 44100.0;
            const auto length = (double) juce::roundToInt (seconds * rate);
            ctx.recorder.setFileLoop (true, (int64_t) (std::min (f, view.loopStartFraction) * length),
                                      (int64_t) (std::max (f, view.loopStartFraction) * length));
            view.fileLoop = { std::min (f, view.loopStartFraction), std::max (f, view.loopStartFraction) };
        }
        else if (fileGesture == 3)
        {
            // The view follows the hand: a drag to the right shows earlier audio.
            const double span = view.fileViewEnd - view.fileViewStart;
            double start = view.fileViewStart - (p.x - lastDragX) / (double) std::max (zone.getWidth(), 1) * span;
            start = juce::jlimit (0.0, std::max (0.0, 1.0 - span), start);
            view.fileViewStart = start;
            view.fileViewEnd = start + span;
            refreshFilePeaks();
        }
        lastDragX = p.x;
        repaint (zone.expanded (2));
        return;
    }
    if (cardDrag < 0 || cardDrag > 1)
        return;
    // A divider moves weight between its two neighbours; no card gets narrower than 0.35.
    const float total = dragStartWeights[0] + dragStartWeights[1] + dragStartWeights[2];
    // The cards share the strip less its two divider gaps: a divider follows the pointer.
    const int shared = layout.cards.getWidth() - layout.cardDividers[0].getWidth() - layout.cardDividers[1].getWidth();
    const float delta = ((float) p.x - dragStartX) / (float) std::max (shared, 1) * total;
    auto w = dragStartWeights;
    const size_t a = (size_t) cardDrag, b = a + 1;
    const float pair = w[a] + w[b];
    w[a] = juce::jlimit (0.35f, pair - 0.35f, w[a] + delta);
    w[b] = pair - w[a];
    ctx.state.cardWeights = w;
    resized();
    repaint();
}

void VoiceSettingsComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double click on the file's overview shows the whole file again.
    if (view.fileMode && layout.dropZone.contains (e.getPosition()))
    {
        view.fileViewStart = 0.0;
        view.fileViewEnd = 1.0;
        refreshFilePeaks();
        repaint (layout.dropZone.expanded (2));
        return;
    }
    // A double click on a card divider gives the cards their first widths back.
    const int grow = VoicePanelLayout::s (view.layoutScale, 3);
    if (layout.cardDividers[0].expanded (grow, 0).contains (e.getPosition()) || layout.cardDividers[1].expanded (grow, 0).contains (e.getPosition()))
    {
        ctx.state.cardWeights = { 1.75f, 0.7f, 1.05f };
        cardDrag = -1;
        view.dividerDrag = -1;
        resized();
        repaint();
        return;
    }
    // A double click on the grip takes the extra height away again.
    if (! layout.grip.expanded (0, VoicePanelLayout::s (view.layoutScale, 3)).contains (e.getPosition()))
        return;
    const int shrink = VoicePanelLayout::s (view.layoutScale, (float) ctx.state.stripExtra);
    ctx.state.stripExtra = 0;
    ctx.state.stripPinned = false;
    cardDrag = -1;
    setSize (getWidth(), std::max (getHeight() - shrink, 1));
    resized();
    repaint();
}

void VoiceSettingsComponent::mouseUp (const juce::MouseEvent& e)
{
    // A right click without a drag across the file removes the loop.
    if (fileGesture == 2 && std::abs (e.getPosition().x - pressAt.x) < 4)
    {
        ctx.recorder.setFileLoop (false, 0, 0);
        view.fileLoop = {};
        repaint (layout.dropZone.expanded (2));
    }
    fileGesture = 0;
    if (cardDrag == 4)
        setGripActive (layout.grip.expanded (0, VoicePanelLayout::s (view.layoutScale, 3)).contains (e.getPosition()));
    if (view.draggedThreshold != 0)
    {
        view.draggedThreshold = 0;
        repaint (layout.meter.expanded (2));
    }
    if (view.dividerDrag >= 0)
    {
        view.dividerDrag = -1;
        repaint();
    }
    cardDrag = -1;
    gateDragSide = 0;
}

void VoiceSettingsComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (view.activeTab == tabRoutes && wheel.deltaY != 0.0f)
    {
        // Over the route list the wheel moves it a whole row, toward the first row when rolled up.
        const auto cards = routes.rowCards (layout);
        const auto at = e.getEventRelativeTo (this).getPosition();
        if (! cards.empty() && cards.front().second.getUnion (cards.back().second).contains (at))
        {
            if (routes.scrollList (wheel.deltaY > 0.0f ? -1 : 1))
            {
                routes.updateVisibility (true);
                resized();
                repaint();
            }
            return;
        }
    }
    if (! layout.dropZone.contains (e.getPosition()) || view.fileName.isEmpty() || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }
    const auto r = zoomFileView (view.fileViewStart, view.fileViewEnd, layout.dropZone, e.getPosition().x, wheel.deltaY > 0.0f);
    view.fileViewStart = r.getStart();
    view.fileViewEnd = r.getEnd();
    refreshFilePeaks();
    repaint (layout.dropZone.expanded (2));
}

juce::String VoiceSettingsComponent::hoverHelpAt (const VoicePanelLayout& l, juce::Point<int> p)
{
    if (l.recordPill.contains (p))
        return "RECORD: arms a take - it does not start one.\nPress PLAY and the take captures while the transport runs, "
               "printing notes with their pitch curves (and CC/MPE from ROUTES) when you stop.\nTIP: independent of "
               "MONITOR - you can record without hearing yourself, or hear yourself without recording.";
    if (l.monitorPill.contains (p))
        return "MONITOR: hear your input through the synth as you play.\nNothing is captured - this is only listening."
               "\nTIP: on headphones. Through speakers the synth feeds back into the mic.";
    return {};
}

void VoiceSettingsComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (const auto help = hoverHelpAt (layout, p); help != getTooltip())
        setTooltip (help);
    const int grow = VoicePanelLayout::s (view.layoutScale, 3);
    const int hover = layout.cardDividers[1].expanded (grow, 0).contains (p) ? 1 : layout.cardDividers[0].expanded (grow, 0).contains (p) ? 0 : -1;
    if (hover != view.dividerHover)
    {
        // The handle that lit and the one that went dark, nothing more.
        for (const int d : { view.dividerHover, hover })
            if (d >= 0)
                repaint (layout.cardDividers[(size_t) d].expanded (grow, 0));
        view.dividerHover = hover;
    }
    const bool divider = hover >= 0;
    const bool clickable = layout.micFileSwitch.contains (p) || layout.monitorPill.contains (p) || layout.recordPill.contains (p)
                           || layout.dropZone.contains (p);
    const bool overGrip = layout.grip.expanded (0, VoicePanelLayout::s (view.layoutScale, 3)).contains (p);
    // The grip and the audio card's waveform (a press there sets a gate's height) move up and down.
    const bool upDown = overGrip || (view.activeTab != tabTrack && VoiceDisplayCards::audioBody (layout).contains (e.position));
    const auto cursor = divider ? juce::MouseCursor::LeftRightResizeCursor
                        : upDown ? juce::MouseCursor::UpDownResizeCursor
                        : clickable ? juce::MouseCursor::PointingHandCursor
                                    : juce::MouseCursor::NormalCursor;
    if (getMouseCursor() != juce::MouseCursor (cursor))
        setMouseCursor (cursor);
    setGripActive (overGrip);
    if (const int band = view.audioSpectrum ? VoiceDisplayCards::spectrumBandAt (VoiceDisplayCards::audioBody (layout), e.position) : -1;
        band != view.hoverSpectrumBand)
    {
        view.hoverSpectrumBand = band;
        repaint (spectrumRepaintArea());
    }
    const auto overMeter = layout.meter.contains (p) ? p : juce::Point<int> (-1000, -1000);
    if (overMeter != view.meterPointer)
    {
        view.meterPointer = overMeter;
        repaint (layout.meter.expanded (2));
    }
}

void VoiceSettingsComponent::mouseExit (const juce::MouseEvent&)
{
    if (cardDrag != 4)
        setGripActive (false);
    if (view.hoverSpectrumBand >= 0)
    {
        view.hoverSpectrumBand = -1;
        repaint (spectrumRepaintArea());
    }
    if (view.meterPointer.x > -1000)
    {
        view.meterPointer = { -1000, -1000 };
        repaint (layout.meter.expanded (2));
    }
}

juce::Rectangle<int> VoiceSettingsComponent::spectrumRepaintArea() const
{
    // The bands, the hover bubble and the cut handles all lie inside the drawn spectrum.
    return VoiceDisplayCards::audioBody (layout).getSmallestIntegerContainer().expanded (2);
}

void VoiceSettingsComponent::setGripActive (bool active)
{
    if (view.gripActive == active)
        return;
    view.gripActive = active;
    repaint (layout.grip.expanded (0, VoicePanelLayout::s (view.layoutScale, 3)));
}

bool VoiceSettingsComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isAcceptedAudioFile (f))
            return true;
    return false;
}

void VoiceSettingsComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    for (const auto& f : files)
        if (isAcceptedAudioFile (f))
        {
            // On TRIG a pad takes the file as its sample; anywhere else it becomes the input.
            if (view.activeTab == tabTrig && trig.dropSample (*this, { x, y }, f))
                return;
            loadInputFile (f);
            return;
        }
}
} // namespace glimmerkey::views
