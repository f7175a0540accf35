/*
 * Shows the shared pitch roll with the engine's current tuning and lets the wheel zoom it.
 * `voiceRollStyle` gathers the tuning, and `paint` adds the box's own span and passes its centre
 * to `pitchroll::paint`, which moves it. `repaintIfChanged` hashes the same inputs through
 * `pictureKey` and asks for a paint when the hash differs, so anything new that `paint` reads must
 * go into the key too. Until `attach` has been called, both do nothing.
 */
#include "views/voice/cards/TuneRollBox.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/voice/PaintKeyHasher.h"
#include "views/voice/VoicePanelPainter.h"
#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"

#include <algorithm>

namespace glimmerkey::views
{
pitchroll::Style voiceRollStyle (const VoicePanelContext& ctx)
{
    const auto& set = ctx.engine.liveSettings();
    pitchroll::Style s;
    // Only the 12 pitch classes count; higher bits are dropped before the test for an empty mask.
    s.scaleMask = set.tuneScaleMask.load() & 0xfff;
    if (s.scaleMask == 0)
        s.scaleMask = 0xfff; // no scale: every note is a target
    // Choice 1 has no key to highlight, so no row is tinted as the root.
    s.root = ctx.state.scaleSel == 1 ? -1 : ctx.state.scaleRoot;
    s.plainNotes = set.bendPolicy.load() == 1;
    s.corrected = voiceAutoTuneActive (ctx);
    // Both limits move by the engine's shift: a low limit of 48 with a shift of 12 is drawn at 60.
    const float shift = (float) set.shift();
    s.trustedLow = set.pitchRangeLow.load() + shift;
    s.trustedHigh = set.pitchRangeHigh.load() + shift;
    s.rangeDirection = ctx.engine.readings().rangeDirection.load();
    s.accent = ctx.themes.accent();
    return s;
}

bool voiceAutoTuneActive (const VoicePanelContext& ctx)
{
    // Needs both the switch and an amount above 0.001, so a knob left practically at zero does not
    // count as pulling.
    return ctx.engine.liveSettings().tuneGate.load() && ctx.engine.liveSettings().autoTuneAmount.load() > 0.001f;
}

// The factors cancel out: 12 goes up to 9.6 and back down to 12. Once a limit has cut a step
// short, the way back no longer meets the earlier values.
float TuneRollBox::zoomedSpan (float s, bool up) noexcept { return juce::jlimit (3.0f, 48.0f, s * (up ? 0.8f : 1.25f)); }

juce::String TuneRollBox::zoomReadout (float s)
{
    // As short as the number allows: 12, not 12.00; 9.6, not 9.60.
    auto text = juce::String (s, 2);
    // Trimming stops once the point is gone, which protects whole numbers: 30.00 becomes 30 and
    // not 3.
    while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
        text = text.dropLastCharacters (1);
    return text + " st  (scroll to zoom)";
}

juce::String TuneRollBox::targetText (int note)
{
    if (note < 0 || note > 127)
        return {};
    return juce::String::fromUTF8 ("\xe2\x86\x92 ") + juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

void TuneRollBox::paint (juce::Graphics& g)
{
    if (ctx == nullptr || view == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto r = getLocalBounds().toFloat();
    const bool pulling = voiceAutoTuneActive (*ctx);
    const auto accent = ctx->themes.accent();
    uikit::drawInsetBox (g, r, pulling ? accent : juce::Colour());
    auto style = voiceRollStyle (*ctx);
    // `voiceRollStyle` leaves these fields at their defaults, since they belong to the box and not
    // to the engine.
    style.span = span;
    style.labels = true;
    style.hideSilent = false;
    // The inset and `hideSilent` must match what `pictureKey` uses, or the key would describe
    // another picture. This call also advances `centre`.
    pitchroll::paint (g, r.reduced (1.0f), VoiceDisplayCards::rollColumns (*view), style, centre);
    if (pulling)
    {
        const auto green = juce::Colour (0xff22c55e);
        g.setColour (green);
        g.drawRoundedRectangle (r.reduced (0.75f), 3.0f, 1.5f);
        g.setFont (uikit::uiFontSemiBold (8.0f));
        g.drawText ("TUNE", juce::Rectangle<float> (r.getCentreX() - 16.0f, r.getY() + 1.0f, 32.0f, 9.0f), juce::Justification::centred, false);
    }
    g.setFont (uikit::uiFont (9.0f));
    g.setColour (juce::Colour (0xff475569));
    g.drawText (zoomReadout (span), juce::Rectangle<float> (r.getRight() - 112.0f, r.getY() + 1.0f, 108.0f, 10.0f),
                juce::Justification::centredRight, true);
    // A negative target means there is no note to name.
    if (const int target = ctx->engine.readings().displayTarget.load(); target >= 0)
    {
        g.setFont (uikit::uiFontSemiBold (12.0f));
        g.setColour (juce::Colour (0xff22c55e));
        g.drawText (targetText (target), juce::Rectangle<float> (r.getRight() - 74.0f, r.getBottom() - 16.0f, 70.0f, 14.0f),
                    juce::Justification::centredRight, true);
    }
}

// Dereferences `ctx` and `view` without a check; `repaintIfChanged` tests them before calling.
std::size_t TuneRollBox::pictureKey() const
{
    PaintKeyHasher h;
    h.rect (getLocalBounds());
    const auto style = voiceRollStyle (*ctx);
    h.value (style.corrected);
    h.value (style.plainNotes);
    h.value (style.scaleMask);
    h.value (style.root);
    h.value (style.trustedLow);
    h.value (style.trustedHigh);
    h.value (style.rangeDirection);
    h.colour (style.accent);
    h.value (span);
    h.value (ctx->engine.readings().displayTarget.load());
    // The histories' last columns in the order drawn, and the centre the next paint moves to.
    const auto columns = VoiceDisplayCards::rollColumns (*view);
    const int n = std::min (pitchroll::columnCount (getLocalBounds().toFloat().reduced (1.0f).getWidth()), columns.length);
    h.value (n);
    // The same limit as in `pitchroll::paint`: with fewer columns no roll is drawn and the centre
    // stays put.
    if (n >= 4)
    {
        for (int i = 0; i < n; ++i)
        {
            const int k = columns.index (i, n);
            h.value (columns.input[k]);
            h.value (columns.output[k]);
            h.value (columns.note[k]);
        }
        // Hashes where the centre will go, not where it is. While the view glides, every paint
        // changes the next result and so asks for another; once `follow` returns the centre
        // unchanged, the key settles and the repaints stop.
        h.value (pitchroll::follow (centre, columns, n, span, false));
    }
    return h.key;
}

void TuneRollBox::repaintIfChanged()
{
    if (ctx == nullptr || view == nullptr)
        return;
    if (const auto key = pictureKey(); key != requestedKey)
    {
        // Stored when the paint is requested, not when it happens, so an unchanged picture is not
        // requested again in the meantime.
        requestedKey = key;
        repaint();
    }
}

void TuneRollBox::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A purely sideways scroll has no vertical part and must not count as zooming out.
    if (wheel.deltaY == 0.0f)
        return;
    span = zoomedSpan (span, wheel.deltaY > 0.0f);
    repaint();
}
} // namespace glimmerkey::views
