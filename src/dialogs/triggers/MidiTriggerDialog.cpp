#include "dialogs/triggers/MidiTriggerDialog.h"

#include "dialogs/triggers/ModCurveEditor.h"
#include "model/TimeSignature.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/triggers/TriggerPlayback.h"
#include "processor/triggers/TriggerPublisher.h"
#include "uikit/CueColours.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "uikit/MenuPlacement.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace glimmerkey::dialogs
{
namespace
{
const char* const syncNames[] = { "Off", "2 beat", "1 bar", "2 bar", "4 bar", "8 bar", "16 bar", "32 bar" };
const char* const popOutPath = "M21 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h6 M21 3 12 12 M15 3h6v6";
const char* const dockPath = "M21 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h6 M21 3 12 12 M12 6v6h6";

void drawDialogText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, const juce::Font& font,
               juce::Colour colour, juce::Justification j = juce::Justification::centred)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, r, j, true);
}
} // namespace

MidiTriggerDialog::MidiTriggerDialog (const prefs::Preferences& preferencesToFollow, const prefs::ThemeStore& themesToPaintWith)
    : preferences (preferencesToFollow), themes (themesToPaintWith)
{
    s = preferences.uiScaleFactor();
    setSize ((int) (492.0f * s), (int) (374.0f * s));
    setWantsKeyboardFocus (true);
    tooltipWindow.setLookAndFeel (&tipLook);
    startTimer (66);
}

MidiTriggerDialog::~MidiTriggerDialog()
{
    stopTimer();
    tooltipWindow.setLookAndFeel (nullptr);
    curveEditor.reset();
}

float MidiTriggerDialog::matrixHeight() const
{
    if (processor != nullptr && matrixOpen())
        return juce::jmin (130.0f, (float) routes().size() * 34.0f) + 54.0f;
    return 36.0f;
}

void MidiTriggerDialog::fitHeight()
{
    const float n = (float) juce::jmax ((std::size_t) 1, cues.size());
    const float h = juce::jmin (440.0f, n * 62.0f + 142.0f + matrixHeight());
    setSize ((int) (492.0f * s), (int) (h * s));
}

double MidiTriggerDialog::beatsPerBar() const
{
    if (processor == nullptr)
        return 4.0;
    const auto [num, den] = processor::transportFacet (processor)->timeSignature();
    return model::beatsPerBar (num, den);
}

double MidiTriggerDialog::beatUnit() const
{
    if (processor == nullptr)
        return 1.0;
    return model::beatUnitLength (processor::transportFacet (processor)->timeSignature().second);
}

juce::String MidiTriggerDialog::formatBarBeat (double beat) const
{
    const double B = beatsPerBar(), u = beatUnit();
    const double at = beat + barOffsetBeats;
    const double bar = std::floor (at / B);
    return juce::String ((juce::int64) bar + 1) + ":" + juce::String ((at - B * bar) / u + 1.0, 1);
}

void MidiTriggerDialog::setLearnCue (int index)
{
    learnCue = index;
    if (processor == nullptr)
        return;
    if (index >= 0)
        processor::sketchFacet (processor)->armCueLearn (index);
    else
        processor::sketchFacet (processor)->cancelCueLearn();
}

juce::String MidiTriggerDialog::keyText (const processor::TriggerCue& cue) const
{
    if (keyName)
        return keyName (cue.note, cue.allOctaves);
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int note = juce::jlimit (0, 127, cue.note);
    juce::String text (names[note % 12]);
    if (! cue.allOctaves)
        text << note / 12;
    return text;
}

void MidiTriggerDialog::commit()
{
    if (onChange)
        onChange();
    markProcessorStateSeen();
    repaint();
}

// Paint -------------------------------------------------------------------------------------------

void MidiTriggerDialog::drawTogglePill (juce::Graphics& g, juce::Rectangle<float> r, bool on, bool hover, juce::Colour accent)
{
    r = { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f) };
    g.setColour (on ? accent.withAlpha ((juce::uint8) 0x29) : juce::Colour (hover ? 0xff19202e : 0xff141a26));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (on ? accent.withAlpha ((juce::uint8) 0xa6) : juce::Colour (hover ? 0xff33405a : 0xff243040));
    g.drawRoundedRectangle (r, 4.0f, on ? 1.1f : 0.8f);
}

void MidiTriggerDialog::drawIconButton (juce::Graphics& g, const juce::String& path, juce::Rectangle<float> r, bool active)
{
    if (active)
    {
        g.setColour (juce::Colour (0x18ffffff));
        g.fillRoundedRectangle (r, 4.0f);
    }
    const float w = r.getWidth();
    const juce::Rectangle<float> box (r.getX() + 0.22f * w, r.getY() + 0.22f * w, juce::jmax (0.0f, w - 0.44f * w),
                                      juce::jmax (0.0f, r.getHeight() - 0.44f * w));
    uikit::drawSvgPathIcon (g, path, box, active ? juce::Colours::white : juce::Colour (0xff7c8aa0), 2.0f);
}

void MidiTriggerDialog::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto all = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff11161f), 0.0f, juce::Colour (0xff0a0d15), H));
    g.fillRoundedRectangle (all, 2.0f);
    g.setColour (juce::Colour (0xff2a3548));
    g.drawRoundedRectangle (all.reduced (0.5f), 2.0f, 1.0f);
    g.setColour (juce::Colour (0x10ffffff));
    g.drawLine (2.0f, 0.5f, W - 2.0f, 0.5f, 1.0f);

    paintHeader (g, accent);
    paintCueList (g, accent);
    paintMatrix (g, accent);
    drawDialogText (g, "Note-On = Start  |  Note-Off = Stop  |  Drag markers to set range", { 14 * s, H - 18 * s, W - 28 * s, 14 * s },
              uikit::uiFont (9.0f), juce::Colour (0xff64748b));
}

void MidiTriggerDialog::paintHeader (juce::Graphics& g, juce::Colour accent)
{
    const float W = (float) getWidth();
    drawDialogText (g, "MIDI Trigger Setup", { 14 * s, 10 * s, W - 56 * s, 24 * s }, uikit::uiFontSemiBold (16.0f), juce::Colours::white,
              juce::Justification::centredLeft);
    if (! poppedOut)
    {
        g.setColour (juce::Colour (0x28ffffff));
        for (int i = -1; i <= 1; ++i)
            for (float y : { 12.0f, 17.0f })
                g.fillEllipse (W / 2 + (float) (7 * i - 1) * s, y * s, 2.5f * s, 2.5f * s);
    }
    closeRect = { W - 38 * s, 10 * s, 24 * s, 24 * s };
    uikit::drawCloseIcon (g, closeRect, closeRect.contains (mouse));
    popOutRect = { W - 66 * s, 10 * s, 24 * s, 24 * s };
    drawIconButton (g, poppedOut ? dockPath : popOutPath, popOutRect, popOutRect.contains (mouse));

    const auto label = uikit::uiFont (11.0f);
    const auto pill = uikit::uiFontSemiBold (9.5f);
    drawDialogText (g, "Loop While Held", { 14 * s, 36 * s, 130 * s, 22 * s }, label, juce::Colour (0xff94a3b8), juce::Justification::centredLeft);
    loopHeldRect = { 144 * s, 37 * s, 46 * s, 20 * s };
    drawTogglePill (g, loopHeldRect, loopWhileHeld, loopHeldRect.contains (mouse), accent);
    drawDialogText (g, loopWhileHeld ? "ON" : "OFF", loopHeldRect, pill, loopWhileHeld ? juce::Colours::white : uikit::cardMutedColour());
    drawDialogText (g, "Tie At Loop", { 204 * s, 36 * s, 80 * s, 22 * s }, label, juce::Colour (0xff94a3b8), juce::Justification::centredLeft);
    tieRect = { 284 * s, 37 * s, 46 * s, 20 * s };
    drawTogglePill (g, tieRect, tieAtLoop, tieRect.contains (mouse), accent);
    drawDialogText (g, tieAtLoop ? "ON" : "OFF", tieRect, pill, tieAtLoop ? juce::Colours::white : uikit::cardMutedColour());

    monoPolyRect = { W - 114 * s, 37 * s, 100 * s, 20 * s };
    const bool poly = processor != nullptr && processor::settingsFacet (processor)->processorSettings().triggerPolyMode.load() != 0;
    const auto mono = monoPolyRect.withWidth (50 * s), polyHalf = mono.translated (50 * s, 0);
    drawTogglePill (g, mono, ! poly, mono.contains (mouse), accent);
    drawTogglePill (g, polyHalf, poly, polyHalf.contains (mouse), accent);
    drawDialogText (g, "MONO", mono, pill, ! poly ? juce::Colours::white : uikit::cardMutedColour());
    drawDialogText (g, "POLY", polyHalf, pill, poly ? juce::Colours::white : uikit::cardMutedColour());
}

void MidiTriggerDialog::paintCueList (juce::Graphics& g, juce::Colour accent)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    uikit::drawSpacedCaption (g, { 14 * s, 60 * s, W - 28 * s, 12 * s }, "TRIGGERS", 1.0f);
    listRect = { 14 * s, 74 * s, W - 28 * s, juce::jmax (0.0f, H - matrixHeight() * s - 24 * s - 74 * s) };
    const int n = (int) cues.size();
    const float range = juce::jmax (0.0f, (float) n * 62 * s + 32 * s - listRect.getHeight());
    listScroll = juce::jlimit (0.0f, range, listScroll);

    std::set<int> playing;
    if (processor != nullptr)
        for (int i = 0; i < 8; ++i)
            if (const auto slot = processor::transportFacet (processor)->playedCue (i); slot.active)
                playing.insert (slot.cue);

    cueHits.assign ((std::size_t) n, {});
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (listRect.toNearestInt());
    for (int i = 0; i < n; ++i)
        paintCueRow (g, i, 74 * s + (float) i * 62 * s - listScroll, playing.count (i) > 0, accent);

    addCueRect = {};
    if (n < maxCues)
    {
        addCueRect = { 14 * s + (W - 28 * s - 112 * s) / 2, 74 * s + (float) n * 62 * s + 4 * s - listScroll, 112 * s, 24 * s };
        const bool hover = addCueRect.contains (mouse);
        g.setGradientFill (juce::ColourGradient::vertical (accent.withAlpha (hover ? 0.2f : 0.12f), addCueRect.getY(),
                                                           accent.withAlpha (hover ? 0.1f : 0.06f), addCueRect.getY() + 28 * s));
        g.fillRoundedRectangle (addCueRect, 4.0f);
        g.setColour (accent.withAlpha (hover ? 0.8f : 0.5f));
        g.drawRoundedRectangle (addCueRect, 4.0f, hover ? 1.1f : 0.8f);
        drawDialogText (g, "+ Add Trigger", addCueRect, uikit::uiFontSemiBold (11.0f), accent);
    }
    if (range > 0.0f && listScroll < range - 1.0f)
    {
        const float top = listRect.getBottom() - 16 * s;
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::transparentBlack, top, juce::Colour (0xff0a0e18), listRect.getBottom()));
        g.fillRect (listRect.withTop (top));
    }
}

void MidiTriggerDialog::paintCueRow (juce::Graphics& g, int i, float T, bool playing, juce::Colour accent)
{
    const float W = (float) getWidth();
    const auto& cue = cues[(std::size_t) i];
    auto& hit = cueHits[(std::size_t) i];
    const auto colour = uikit::cueColour (cue.colorIndex);
    hit.row = { 14 * s, T, W - 28 * s, 60 * s };
    const bool learning = learnCue == i;
    const bool highlighted = selectedCue == i || learning || playing;
    const bool hovered = hit.row.contains (mouse);

    const auto inner = hit.row.reduced (0.5f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (hovered || highlighted ? 0xff19202e : 0xff141a26), inner.getY(),
                                                       juce::Colour (hovered || highlighted ? 0xff121722 : 0xff0f141d), inner.getBottom()));
    g.fillRoundedRectangle (inner, 5.0f);
    juce::Colour outline = learning ? juce::Colour (0xffef4444).withAlpha (0.55f)
                         : playing  ? colour.withAlpha (0.55f)
                         : highlighted ? accent.withAlpha (0.45f)
                         : juce::Colour (hovered ? 0xff33405a : 0xff243040);
    g.setColour (outline);
    g.drawRoundedRectangle (inner, 5.0f, highlighted ? 1.2f : 1.0f);

    hit.enable = { 24 * s, T + 7 * s, 16 * s, 16 * s };
    g.setColour (cue.enabled ? colour : juce::Colour (0xff475569));
    g.fillEllipse (hit.enable);
    if (cue.enabled)
        drawDialogText (g, juce::String::charToString ((juce::juce_wchar) 0x2713), hit.enable, uikit::uiFontSemiBold (10.0f), juce::Colours::white);

    hit.name = { 46 * s, T + 3 * s, 180 * s, 24 * s };
    const auto name = cue.name.isNotEmpty() ? cue.name : "Trigger " + juce::String (i + 1);
    drawDialogText (g, name, hit.name, uikit::uiFontSemiBold (12.0f),
              playing ? colour : (cue.enabled ? juce::Colours::white : juce::Colour (0xff94a3b8)), juce::Justification::centredLeft);

    const juce::Colour red (0xffef4444);
    hit.learn = { W - 134 * s, T + 4 * s, 60 * s, 22 * s };
    if (learning)
    {
        g.setColour (red.withAlpha (0.15f));
        g.fillRoundedRectangle (hit.learn, 3.0f);
        g.setColour (red.withAlpha (0.5f));
        g.drawRoundedRectangle (hit.learn, 3.0f, 0.8f);
        drawDialogText (g, "WAITING", hit.learn, uikit::uiFontSemiBold (10.0f), red);
    }
    else if (learnedCue == i)
    {
        drawDialogText (g, "Learned", hit.learn, uikit::uiFontSemiBold (9.0f), juce::Colour (0xff22c55e));
    }
    hit.remove = { W - 56 * s, T + 5 * s, 22 * s, 20 * s };
    drawDialogText (g, juce::String::charToString ((juce::juce_wchar) 0x2715), hit.remove, uikit::uiFontSemiBold (14.0f), red.withAlpha (0.5f));

    const float Y = T + 27 * s, boxY = T + 38 * s;
    const auto caption = uikit::uiFontSemiBold (8.5f);
    drawDialogText (g, "KEY", { 22 * s, Y, 74 * s, 10 * s }, caption, uikit::cardMutedColour(), juce::Justification::centredLeft);
    hit.key = { 22 * s, boxY, 74 * s, 20 * s };
    if (learning)
    {
        const float p = (float) std::sin ((double) juce::Time::getMillisecondCounter() * 0.006) * 0.5f + 0.5f;
        g.setColour (red.withAlpha (0.1f + 0.1f * p));
        g.fillRoundedRectangle (hit.key, 4.0f);
        g.setColour (red.withAlpha (0.5f + 0.4f * p));
        g.drawRoundedRectangle (hit.key, 4.0f, 1.2f);
        drawDialogText (g, "LISTENING...", hit.key, uikit::uiFontSemiBold (9.5f), red);
    }
    else if (cue.anyKey)
    {
        g.setColour (colour.withAlpha (0.12f));
        g.fillRoundedRectangle (hit.key, 4.0f);
        g.setColour (colour.withAlpha (0.5f));
        g.drawRoundedRectangle (hit.key, 4.0f, 0.8f);
        drawDialogText (g, "ANY KEY", hit.key, uikit::uiFontSemiBold (11.0f), colour);
    }
    else
    {
        uikit::drawInsetBox (g, hit.key, juce::Colours::transparentBlack);
        if (cue.enabled)
        {
            g.setColour (colour.withAlpha (0.45f));
            g.drawRoundedRectangle (hit.key.reduced (0.5f), 2.0f, 0.8f);
        }
        drawDialogText (g, keyText (cue), hit.key, uikit::uiFontSemiBold (12.0f), cue.enabled ? juce::Colours::white : juce::Colour (0xff94a3b8));
    }

    hit.oct = { 107 * s, T + 41 * s, 18 * s, 18 * s };
    if (! cue.anyKey)
    {
        drawDialogText (g, "OCT", { 102 * s, Y, 24 * s, 10 * s }, uikit::uiFont (10.0f), juce::Colour (0xff64748b));
        auto box = hit.oct;
        uikit::drawCard (g, box, cue.allOctaves, hit.oct.contains (mouse), accent);
        if (cue.allOctaves)
            drawDialogText (g, juce::String::charToString ((juce::juce_wchar) 0x2713), hit.oct, uikit::uiFontSemiBold (12.0f), accent);
    }

    float x = (cue.anyKey ? 102.0f : 132.0f) * s;
    const auto value = uikit::uiFont (11.0f);
    const auto box = [&] (juce::Rectangle<float>& r, float w, const juce::String& cap, const juce::Font& capFont, juce::Colour capColour) {
        r = { x, boxY, w * s, 20 * s };
        drawDialogText (g, cap, { x, Y, w * s, 10 * s }, capFont, capColour, juce::Justification::centredLeft);
        uikit::drawInsetBox (g, r, juce::Colours::transparentBlack);
        x += (w + 6.0f) * s;
    };
    box (hit.start, 66, "START", caption, uikit::cardMutedColour());
    drawDialogText (g, formatBarBeat (cue.beat), hit.start, value, uikit::cardTextColour());
    box (hit.end, 66, "END", caption, uikit::cardMutedColour());
    drawDialogText (g, cue.endBeat < 0 ? juce::String ("Loop End") : formatBarBeat (cue.endBeat), hit.end, value, uikit::cardTextColour());
    const bool autoBack = cue.loopBack < 0;
    box (hit.loopBack, 66, "LOOP BACK", uikit::uiFont (10.0f), autoBack ? juce::Colour (0xff475569) : accent);
    if (! autoBack)
    {
        g.setColour (accent.withAlpha (0.35f));
        g.drawRoundedRectangle (hit.loopBack.reduced (0.5f), 2.0f, 0.8f);
    }
    drawDialogText (g, autoBack ? juce::String ("Auto") : formatBarBeat (cue.loopBack), hit.loopBack, value,
              autoBack ? juce::Colour (0xff64748b) : juce::Colours::white.withAlpha (0.85f));
    const int sync = juce::jlimit (0, 7, cue.sync);
    box (hit.sync, 50, "SYNC", uikit::uiFont (10.0f), sync == 0 ? juce::Colour (0xff475569) : accent);
    if (sync != 0)
    {
        g.setColour (accent.withAlpha (0.35f));
        g.drawRoundedRectangle (hit.sync.reduced (0.5f), 2.0f, 0.8f);
    }
    drawDialogText (g, syncNames[sync], hit.sync, value, sync != 0 ? uikit::cardTextColour() : juce::Colour (0xff94a3b8));
}

// Tooltips ----------------------------------------------------------------------------------------

juce::String MidiTriggerDialog::getTooltip()
{
    return tooltipAt (getMouseXYRelative().toFloat());
}

juce::String MidiTriggerDialog::tooltipAt (juce::Point<float> p) const
{
    for (const auto& hit : cueHits)
    {
        if (hit.key.contains (p))
            return "Which MIDI note fires this trigger.\nClick to pick a note.  Right-click: LEARN - play a key and it assigns itself.\n"
                   "TIP: ANY KEY fires from every note - right for a single one-shot cue.";
        if (hit.oct.contains (p))
            return "Fire from this note in EVERY octave.\nOff, only the exact note fires.";
        if (hit.start.contains (p))
            return "Where this cue starts playing.\nClick to type a bar:beat, or drag its marker in the ruler.";
        if (hit.end.contains (p))
            return "Where this cue stops.\nLoop End follows the pattern's own loop marker.";
        if (hit.loopBack.contains (p))
            return "Where a held loop jumps back to - which need not be the start.\nAuto returns to Start.\n"
                   "TIP: put it after the attack to loop a sustain without re-striking it.";
        if (hit.sync.contains (p))
            return "Keep this phrase locked to the song's bars.\n\nOff:  every trigger starts the phrase from its top.\n"
                   "Synced:  the phrase runs with the bar grid and the key GATES it - trigger mid-bar and you drop in mid-phrase, always in time.\n\n"
                   "TIP: match the sync length to the phrase length (4-bar phrase - 4 bars). Click cycles, right-click lists.";
        if (hit.enable.contains (p))
            return "Mute or unmute this trigger.";
        if (hit.learn.contains (p))
            return "Listen for the next note you play and assign it.";
        if (hit.remove.contains (p))
            return "Delete this trigger.";
    }
    if (loopHeldRect.contains (p))
        return "Hold the key and the cue repeats until you release it.";
    if (monoPolyRect.contains (p))
        return "MONO: one cue at a time - a new one replaces it.\nPOLY: cues overlap, each with its own playhead.";
    if (addCueRect.contains (p))
        return "Add a trigger.\nTIP: it takes its range from the red ruler selection if there is one, otherwise from the selected notes.";
    for (const auto& hit : routeHits)
    {
        if (hit.source.contains (p))
            return "What drives this route.\nVelocity is the trigger key's strike; MPE and controllers are streams you move while the phrase plays.\n"
                   "TIP: Learn listens for the next control you touch.";
        if (hit.target.contains (p))
            return "What the source moves - pitch, pressure, slide, a CC, or velocity - across every voice the route covers.";
        if (hit.curve.contains (p))
            return "The transfer curve from input to output.\nClick to shape it.\n"
                   "The green dot rides the LIVE input, so you can see exactly where you are on the curve while playing.";
        if (hit.mode.contains (p))
            return "Ovr REPLACES what the notes drew with the incoming value.\n"
                   "Add BENDS around the drawn value from the anchor point, so the sketch stays and your hand leans on it.";
        if (hit.anchor.contains (p))
            return "Add mode's rest point.\nLowest: input only ever pushes up.\nHighest: input only ever pulls down.\n"
                   "Middle: bends both ways around the sketch.";
        if (hit.remove.contains (p))
            return "Remove this route.";
    }
    if (addRouteRect.contains (p))
        return "Add a modulation route.\nA source you play drives a playback parameter through a shapeable curve, live, while phrases run.";
    if (matrixHeaderRect.contains (p))
        return "Live modulation while triggering.\nRoute wheels, pressure, slide or the trigger key's velocity onto pitch, pressure, "
               "slide or any CC - on top of what the sketch already plays.";
    return {};
}

// Mouse and keys ----------------------------------------------------------------------------------

void MidiTriggerDialog::addCue()
{
    const int n = (int) cues.size();
    if (n >= maxCues)
        return;
    processor::TriggerCue cue;
    cue.note = 48 + n;
    cue.colorIndex = n % 8;
    cue.name = "Trigger " + juce::String (n + 1);
    if (selectionRange)
    {
        const auto [a, b] = selectionRange();
        if (a >= 0.0 && a < b)
        {
            cue.beat = a;
            cue.endBeat = b;
            cue.loopDur = b - a;
        }
    }
    cues.push_back (cue);
    selectedCue = n;
    fitHeight();
    commit();
}

void MidiTriggerDialog::deleteCue (int i)
{
    cues.erase (cues.begin() + i);
    if (learnCue == i)
        setLearnCue (-1);
    else if (learnCue > i)
        setLearnCue (learnCue - 1);
    if (selectedCue == i)
        selectedCue = -1;
    else if (selectedCue > i)
        --selectedCue;
    if (learnedCue == i)
        learnedCue = -1;
    else if (learnedCue > i)
        --learnedCue;
    fitHeight();
    commit();
}

bool MidiTriggerDialog::pressCue (int i, const juce::MouseEvent& e)
{
    const auto p = e.position;
    const auto hit = cueHits[(std::size_t) i];
    auto& cue = cues[(std::size_t) i];
    const bool right = e.mods.isPopupMenu();
    if (hit.enable.expanded (4 * s).contains (p))
    {
        cue.enabled = ! cue.enabled;
        commit();
    }
    else if (hit.key.contains (p))
    {
        if (right)
        {
            setLearnCue (learnCue == i ? -1 : i);
            commit();
        }
        else
        {
            showKeyMenu (i);
        }
    }
    else if (hit.start.contains (p))
    {
        prompt ("Set Start Beat", "Enter the beat position for this trigger:", "beat", juce::String (cue.beat, 2),
                [this, i] (const juce::String& t) { startPromptResult (i, t); });
    }
    else if (hit.end.contains (p))
    {
        popUp (endMenu (i), [this, i] (int id) { endMenuResult (i, id); });
    }
    else if (hit.loopBack.contains (p))
    {
        popUp (loopBackMenu (i), [this, i] (int id) { loopBackMenuResult (i, id); });
    }
    else if (hit.sync.contains (p))
    {
        if (right)
            popUp (syncMenu (i), [this, i] (int id) { syncMenuResult (i, id); });
        else
        {
            cue.sync = (juce::jlimit (0, 7, cue.sync) + 1) % 8;
            commit();
        }
    }
    else if (hit.oct.expanded (4 * s).contains (p))
    {
        cue.allOctaves = ! cue.allOctaves;
        commit();
    }
    else if (hit.learn.contains (p))
    {
        showKeyMenu (i);
    }
    else if (hit.remove.expanded (4 * s).contains (p))
    {
        deleteCue (i);
    }
    else if (hit.row.expanded (3 * s).contains (p))
    {
        selectedCue = selectedCue == i ? -1 : i;
        commit();
    }
    else
    {
        return false;
    }
    return true;
}

void MidiTriggerDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    mouse = p;
    if (closeRect.contains (p))
    {
        if (onClose)
            onClose();
        return;
    }
    if (popOutRect.contains (p))
    {
        if (onPopOut)
            onPopOut();
        return;
    }
    if (! poppedOut && p.y < 38 * s)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    if (loopHeldRect.contains (p))
    {
        loopWhileHeld = ! loopWhileHeld;
        commit();
        return;
    }
    if (tieRect.contains (p))
    {
        tieAtLoop = ! tieAtLoop;
        commit();
        return;
    }
    if (monoPolyRect.contains (p))
    {
        if (processor != nullptr)
        {
            processor::settingsFacet (processor)->processorSettings().triggerPolyMode.exchange (p.x > monoPolyRect.getCentreX() ? 1 : 0);
            commit();
        }
        return;
    }
    if (pressMatrix (e))
        return;
    // Rows and the add button scrolled out of the list's view are hidden: they take no presses.
    if (! listRect.contains (p))
        return;
    if (! addCueRect.isEmpty() && addCueRect.contains (p) && (int) cues.size() < maxCues)
    {
        addCue();
        return;
    }
    for (int i = 0; i < (int) cues.size() && i < (int) cueHits.size(); ++i)
        if (pressCue (i, e))
            return;
}

void MidiTriggerDialog::mouseDoubleClick (const juce::MouseEvent& e)
{
    for (int i = 0; i < (int) cues.size() && i < (int) cueHits.size(); ++i)
    {
        if (cueHits[(std::size_t) i].name.contains (e.position))
        {
            const auto& cue = cues[(std::size_t) i];
            prompt ("Rename Trigger", "Enter a name for this trigger:", "name",
                    cue.name.isNotEmpty() ? cue.name : "Trigger " + juce::String (i + 1),
                    [this, i] (const juce::String& t) { renamePromptResult (i, t); });
            return;
        }
    }
    if (selectedCue >= 0)
    {
        selectedCue = -1;
        commit();
    }
}

void MidiTriggerDialog::mouseDrag (const juce::MouseEvent& e)
{
    mouse = e.position;
    if (dragging)
    {
        dragger.dragComponent (this, e, nullptr);
        if (auto* parent = getParentComponent())
            parent->repaint();
        return;
    }
    if (anchorDragRoute >= 0 && anchorDragRoute < (int) routeHits.size() && ! routeHits[(std::size_t) anchorDragRoute].anchor.isEmpty())
        setAnchorFrom (anchorDragRoute, e.position.x, e.mods.isShiftDown());
}

void MidiTriggerDialog::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    anchorDragRoute = -1;
    mouse = e.position;
    updateHoverCursor();
}

void MidiTriggerDialog::mouseMove (const juce::MouseEvent& e)
{
    mouse = e.position;
    updateHoverCursor();
    repaint();
}

void MidiTriggerDialog::updateHoverCursor()
{
    bool hand = closeRect.contains (mouse) || loopHeldRect.contains (mouse) || tieRect.contains (mouse)
                || monoPolyRect.contains (mouse) || addCueRect.contains (mouse);
    for (const auto& hit : cueHits)
        hand = hand || hit.row.contains (mouse);
    setMouseCursor (hand ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MidiTriggerDialog::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (listRect.contains (e.position))
    {
        listScroll = juce::jmax (0.0f, listScroll - wheel.deltaY * 80 * s);
        repaint();
    }
    const float n = (float) routes().size();
    if (processor != nullptr && e.position.y > matrixHeaderRect.getBottom() && 34 * n * s > 130 * s)
    {
        routeScroll = juce::jlimit (0.0f, 34 * n * s - 130 * s, routeScroll - wheel.deltaY * 60 * s);
        repaint();
    }
}

bool MidiTriggerDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}

void MidiTriggerDialog::timerCallback()
{
    if (processor == nullptr)
        return;
    const auto [num, den] = processor::transportFacet (processor)->timeSignature();
    barOffsetBeats = model::barOffsetBeats (num, den, processor::settingsFacet (processor)->processorSettings().loopStartBar.load());
    adoptProcessorChanges();
    if (learnCue >= 0 && processor::sketchFacet (processor)->armedCueIndex() < 0)
    {
        // The processor took the next played key for this cue (or the learn was cancelled).
        learnedCue = learnCue;
        learnCue = -1;
        const auto list = processor::sketchFacet (processor)->triggerCues();
        if (learnedCue < (int) cues.size() && learnedCue < (int) list.size())
        {
            cues[(std::size_t) learnedCue].note = list[(std::size_t) learnedCue].note;
            cues[(std::size_t) learnedCue].anyKey = list[(std::size_t) learnedCue].anyKey;
        }
        commit();
    }
    takeRouteLearn();
    repaint();
}

// Menus and prompts -------------------------------------------------------------------------------

void MidiTriggerDialog::popUp (const juce::PopupMenu& menu, std::function<void (int)> result)
{
    const std::weak_ptr<int> guard = alive;
    auto guarded = [guard, result] (int id) {
        if (! guard.expired() && id != 0)
            result (id);
    };
    if (showMenu)
    {
        showMenu (menu, guarded);
        return;
    }
    const auto at = juce::Desktop::getMousePosition();
    juce::PopupMenu shown (menu);
    shown.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (shown, at, this, 2), guarded);
}

void MidiTriggerDialog::prompt (const juce::String& title, const juce::String& message, const juce::String& field,
                                const juce::String& text, std::function<void (const juce::String&)> result)
{
    const std::weak_ptr<int> guard = alive;
    auto guarded = [guard, result] (const juce::String& t) {
        if (! guard.expired())
            result (t);
    };
    if (showPrompt)
    {
        showPrompt (title, message, field, text, guarded);
        return;
    }
    auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon);
    window->addTextEditor (field, text);
    window->addButton ("OK", 1);
    window->addButton ("Cancel", 0);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([window, field, guarded] (int r) {
                                 if (r == 1)
                                     guarded (window->getTextEditorContents (field));
                             }),
                             true);
}
} // namespace glimmerkey::dialogs
