/*
 * Runs a scope panel between the mouse and the paint: it builds the layout from the current state,
 * steps the shown view on each refresh and decides whether to repaint. A timer tick goes through
 * refresh, which reads the inputs, settles the note lock, steps one view, then picks the trace
 * colour and asks for a repaint if one is needed. The order matters, as later stages read what
 * earlier ones stored. Menus open asynchronously and bring their result to the apply methods.
 */
#include "windows/oscilloscope/Oscilloscope.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/MenuPlacement.h"

#include <cmath>
#include <new>

namespace glimmerkey::windows
{
Oscilloscope::Oscilloscope (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, ScopeInputs* scopeInputs)
    : inputs (scopeInputs)
{
    uiScale = [&preferences] { return preferences.uiScaleFactor(); };
    accent = [&themes] { return themes.accent(); };
    clockMs = [] { return juce::Time::getMillisecondCounterHiRes(); };
    // Without a parent the panel counts as off screen, and refresh then steps and repaints
    // nothing.
    onScreen = [this] { return isVisible() && getParentComponent() != nullptr && getParentComponent()->isShowing(); };
    setOpaque (true);
    if (inputs != nullptr)
    {
        sampleRate = inputs->sampleRate();
        tempo = inputs->tempo();
    }
}

Oscilloscope::~Oscilloscope()
{
    // Stops the callbacks while the members they read still exist: the Timer base is destroyed
    // only after them.
    stopTimer();
}

juce::String Oscilloscope::viewName (View v)
{
    switch (v)
    {
        case View::wave: return "Wave";
        case View::xy: return "XY";
        case View::groove: return "Groove";
        case View::chord: return "Chord";
    }
    return {};
}

float Oscilloscope::unit() const
{
    return uiScale ? uiScale() : 1.0f;
}

OscilloscopeLayout Oscilloscope::layout() const
{
    OscilloscopeLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    in.unit = unit();
    in.compact = compact;
    in.locked = locked;
    in.mouseOver = hovered;
    in.pickerOpen = pickerOpen;
    in.view = view;
    in.waveMode = (int) wave.mode;
    in.title = viewName (view) + "  " + juce::String::fromUTF8 ("\xe2\x96\xbe");
    // Learning hides an earlier lock's name. A lock shows its name only once both id and number
    // are known; without the roll's noteName, JUCE names it with middle C as C4, so 69 reads A4.
    if (wave.learning)
        in.learnLabel = "LEARN";
    else if (wave.lockedNoteId >= 0 && wave.lockedNoteNumber >= 0)
        in.learnLabel = noteName ? noteName (wave.lockedNoteNumber) : juce::MidiMessage::getMidiNoteName (wave.lockedNoteNumber, true, true, 4);
    else
        in.learnLabel = "LEARN";
    in.spinValue = chord.spinText();
    in.fadeValue = juce::String (groove.fade, 1) + " s";
    return OscilloscopeLayout::compute (in);
}

//==============================================================================
void Oscilloscope::setLockedNoteId (int noteId)
{
    wave.lockedNoteId = noteId;
}

void Oscilloscope::setLockedFrequency (float hz, int noteNumber)
{
    wave.lockedHz = hz;
    wave.lockedNoteNumber = noteNumber;
}

void Oscilloscope::setXyParameter (int slider, float fraction)
{
    xy.setParameter (slider, fraction);
    repaint();
}

void Oscilloscope::setSpinFromX (float x)
{
    const auto l = layout();
    // Outside the Chord view's shown footer the slider is an empty rectangle, and the fraction
    // would divide by zero. With a slider from 50 to 120, x = 85 gives 35 / 70 = 0.5.
    if (l.spinSlider.getWidth() <= 0.0f)
        return;
    chord.setSpinFromFraction ((x - l.spinSlider.getX()) / l.spinSlider.getWidth());
    repaint();
}

void Oscilloscope::constrainToParent()
{
    if (auto* parent = getParentComponent())
        setBounds (OscilloscopeLayout::keepInside (getBounds(), { parent->getWidth(), parent->getHeight() }, unit(), compact));
}

void Oscilloscope::setCompact (bool shouldBeCompact)
{
    // Set before constrainToParent, whose margins differ between the two forms.
    compact = shouldBeCompact;
    setOpaque (! compact);
    // The compact layout has no picker, and one left open would keep repaintIfNeeded busy on each
    // tick.
    pickerOpen = false;
    constrainToParent();
    repaint();
}

//==============================================================================
ChordView::Clock Oscilloscope::chordClock() const
{
    ChordView::Clock c;
    c.tempo = tempo;
    c.nowMs = now();
    if (inputs != nullptr)
    {
        c.hostPlaying = inputs->hostPlaying();
        c.hostBeat = inputs->hostBeat();
        c.ownPlaying = inputs->ownPlaying();
        c.ownBeat = inputs->ownBeat();
        std::tie (c.numerator, c.denominator) = inputs->timeSignature();
    }
    return c;
}

// Finishes a LEARN and keeps the Wave view's MIDI pitch up to date. While learning, each refresh
// asks for the focused note until one has an id of 0 or more; that note becomes the lock and
// switches the view to MIDI mode.
void Oscilloscope::updateLock()
{
    auto& w = wave;
    if (w.learning && focusedNote)
    {
        const auto [id, number] = focusedNote();
        if (id >= 0)
        {
            w.lockedNoteId = id;
            w.lockedNoteNumber = number;
            // Equal temperament from A4: 69 gives 440 Hz, 81 gives 880, 57 gives 220. Dividing by
            // 12.0 keeps the fraction of an octave, which integer division would drop.
            w.lockedHz = (float) (440.0 * std::pow (2.0, (number - 69) / 12.0));
            w.learning = false;
            w.mode = WaveView::Mode::midi;
            repaint();
        }
    }
    // A locked note in MIDI mode asks the roll for its pitch; otherwise the last note of the
    // inputs counts. With neither source q stays 0, and the test below then keeps the previous
    // pitch.
    float q = 0.0f;
    if (w.mode == WaveView::Mode::midi && w.lockedNoteId >= 0 && noteFrequency)
        q = noteFrequency (w.lockedNoteId);
    else if (inputs != nullptr)
        q = inputs->pitches().lastNoteHz;
    if (q > 20.0f)
        w.midiHz = q;
}

// A picked colour wins over the rest, then comes the level colour, which only the Wave view uses,
// then the accent.
void Oscilloscope::updateTraceColour()
{
    const auto themeAccent = accent ? accent() : juce::Colour (0xff22c55e);
    if (customColour.has_value())
        traceColour = *customColour;
    else if (view == View::wave && byVolume)
        traceColour = WaveView::levelColour (wave.levelRms, themeAccent);
    else
        traceColour = themeAccent;
}

void Oscilloscope::timerCallback()
{
    // The timer runs from the message loop, outside any input's refusal: a refresh that runs out
    // of memory (the roll's notes by time indexed again after an edit of a big sketch) is refused
    // instead of ending the app, and the next one tries again.
    try
    {
        refresh();
    }
    catch (const std::bad_alloc&)
    {
        if (! refuseForLackOfMemory)
            throw;
        refuseForLackOfMemory();
    }
}

void Oscilloscope::refresh()
{
    if (! onScreen())
    {
        groove.forgetBeat();
        return;
    }
    if (inputs != nullptr)
    {
        sampleRate = inputs->sampleRate();
        tempo = inputs->tempo();
    }
    updateLock();

    bool force = false;
    if (view == View::groove)
    {
        double beat = 0.0;
        // A null pointer tells the step that there is no play head, which a beat of 0 could not.
        // The beat is declared outside the if so that the pointer stays valid during the step.
        const double* at = nullptr;
        if (playheadBeat)
        {
            beat = playheadBeat();
            at = &beat;
        }
        force = groove.step (at, grooveHitsBetween, now());
    }
    else if (view == View::chord)
        force = chord.step (chordPitches ? chordPitches() : std::vector<double>(), chordClock(), now());
    else
    {
        if (inputs != nullptr)
            rings.take (inputs->feed(), view == View::xy);
        else
            ++rings.quietTicks;
        if (view == View::wave)
        {
            WaveView::Tick tick;
            tick.sampleRate = sampleRate;
            tick.tempo = tempo;
            if (inputs != nullptr)
            {
                const auto pitches = inputs->pitches();
                tick.lowestHz = pitches.lowestHz;
                tick.highestHz = pitches.highestHz;
                const auto& feed = inputs->feed();
                tick.transportPlaying = feed.transportPlaying();
                tick.blockStartBeat = feed.lastBlockBeat();
                tick.blockStartIndex = (int) feed.blockStartIndex();
            }
            force = wave.step (rings, tick);
        }
        else
            force = xy.step (rings, sampleRate);
    }
    updateTraceColour();
    repaintIfNeeded (force);
}

void Oscilloscope::repaintIfNeeded (bool force)
{
    bool changed = force;
    if (view != seenView || compact != seenCompact || getBounds() != seenBounds)
    {
        changed = true;
        seenView = view;
        seenCompact = compact;
        seenBounds = getBounds();
    }
    // Moving and resizing need no entry here, as they change the bounds compared above.
    // mouseWasOver adds the tick after the mouse has left.
    const bool over = hovered;
    const bool busy = changed || over || mouseWasOver || pickerOpen || drag == Drag::orbit || drag == Drag::fade || drag == Drag::spin
                      || wave.learning || traceColour != seenTrace;
    seenTrace = traceColour;
    mouseWasOver = over;
    // The first idle tick still repaints, to show the state at rest; later ones return. Busy,
    // busy, idle, idle, idle makes three repaints.
    if (busy)
        idleCount = 0;
    else if (idleCount == 0)
        idleCount = 1;
    else
        return;
    ++repaintCount;
    repaint();
}

//==============================================================================
juce::String Oscilloscope::getTooltip()
{
    const auto at = getMouseXYRelative().toFloat();
    const auto l = layout();
    if (l.backgroundToggle.contains (at))
        return compact ? "Show background" : "Hide background";
    if (compact)
        return l.moveHandle.contains (at) ? "Move (or Shift+drag anywhere)" : juce::String();
    if (l.close.contains (at))
        return "Close";
    if (l.swatch.contains (at))
        return "Colour";
    return {};
}

void Oscilloscope::showContextMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, locked ? "Unlock" : "Lock");
    menu.addItem (2, compact ? "Show Controls" : "Hide Controls");
    menu.addSeparator();
    menu.addItem (3, "Close");
    // The menu is asynchronous and the panel may be deleted while it is open; the safe pointer is
    // then null and the result is dropped.
    juce::Component::SafePointer<Oscilloscope> safe (this);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (menu, juce::Desktop::getMousePosition(), this, 2), [safe] (int result) {
        if (auto* panel = safe.getComponent())
            panel->applyContextMenu (result);
    });
}

void Oscilloscope::applyContextMenu (int result)
{
    if (result == 1)
    {
        locked = ! locked;
        repaint();
    }
    else if (result == 2)
        setCompact (! compact);
    else if (result == 3 && onClose)
        onClose();
}

void Oscilloscope::showViewMenu (juce::Rectangle<float> pill)
{
    juce::PopupMenu menu;
    // Ids are one above the enum's values because JUCE returns 0 for a dismissed menu: wave is 1,
    // chord 4.
    for (auto v : { View::wave, View::xy, View::groove, View::chord })
        menu.addItem ((int) v + 1, viewName (v), true, v == view);
    juce::Component::SafePointer<Oscilloscope> safe (this);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideArea (menu, localAreaToGlobal (pill.getSmallestIntegerContainer()), this),
                        [safe] (int result) {
                            if (auto* panel = safe.getComponent())
                                panel->applyViewMenu (result);
                        });
}

void Oscilloscope::applyViewMenu (int result)
{
    // Keeps a dismissed menu from changing the view, and the cast below within the enum.
    if (result < 1 || result > 4)
        return;
    view = (View) (result - 1);
    xy.image = {};
    repaint();
}
} // namespace glimmerkey::windows
