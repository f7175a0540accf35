/*
 * Turns pointer positions in design units into changes to the player or the panel state. press
 * finds the control and, for knobs, smoothness track and scrollbar, records a drag in the state;
 * drag then follows it until release clears it. The bool results tell the caller whether to
 * repaint at once. Layout is only read here, so the caller must pass one that matches the current
 * player and state.
 */
#include "views/instruments/soundfont/SoundFontPanelInput.h"

#include "instruments/SoundFontControls.h"

namespace glimmerkey::views
{
namespace
{
using Drag = SoundFontPanelState::Drag;

/** The value a knob drag starts from, 0..1. */
float knobStartValue (const instruments::SoundFontControls& player, int knob)
{
    switch (knob)
    {
        // Maps -36 .. 12 dB to 0 .. 1, so 0 dB gives 36 / 48 = 0.75. The bend range maps 1 .. 96
        // the same way, and drag holds the reverse of both formulas, so change them in pairs.
        case SoundFontPanelLayout::levelKnob: return (player.getLevelDb() + 36.0f) / 48.0f;
        case SoundFontPanelLayout::pressureKnob: return player.getPressureAmount();
        default: return (float) ((player.getFixedBendRange() - 1.0) / 95.0);
    }
}
} // namespace

bool SoundFontPanelInput::press (instruments::SoundFontControls* player, SoundFontPanelState& s, const SoundFontPanelLayout& l, juce::Point<float> p,
                                 SoundFontPanelActions& actions)
{
    s.mouse = p;
    if (l.load.contains (p))
    {
        if (player != nullptr)
            actions.chooseFontFile();
        return false;
    }
    // Tabs are tested before the null check below, so the user can leave this page even without a
    // player.
    for (int tab = 0; tab < 2; ++tab)
        if (l.tabs[(std::size_t) tab].contains (p))
        {
            actions.instrumentTab (tab);
            return false;
        }
    // The third tab takes the press but does nothing. Past this line player is not null.
    if (l.tabs[2].contains (p) || player == nullptr)
        return false;
    if (l.gear.contains (p))
    {
        actions.showGearMenu();
        return false;
    }
    if (l.bendMode.contains (p))
    {
        player->setBendAuto (! player->getBendAuto());
        return true;
    }
    if (l.resample.contains (p) || l.crossfade.contains (p))
    {
        player->setPitchMode (l.crossfade.contains (p) ? 1 : 0);
        return true;
    }
    for (int style = 0; style < 3; ++style)
        if (l.bendStyles[(std::size_t) style].contains (p))
        {
            player->setBendsMode (style);
            return true;
        }
    // The margin of 8 sideways and 10 up and down makes a thin track easier to hit. A press beyond
    // an end is clamped by setSmoothnessFromX.
    if (! l.smoothnessTrack.isEmpty() && l.smoothnessTrack.expanded (8.0f, 10.0f).contains (p))
    {
        s.drag = Drag::smoothness;
        setSmoothnessFromX (player, l, p.x);
        return true;
    }
    // Indexed by knob number, so the order must agree with levelKnob, pressureKnob and bendKnob in
    // the layout.
    static constexpr Drag knobDrags[] { Drag::level, Drag::pressure, Drag::bend };
    for (int knob = 0; knob < 3; ++knob)
        if (l.knobs[(std::size_t) knob].contains (p))
        {
            // Taking hold of the bend knob leaves Auto, as the drag sets the fixed range.
            if (knob == SoundFontPanelLayout::bendKnob && player->getBendAuto())
                player->setBendAuto (false);
            s.drag = knobDrags[knob];
            s.dragStartY = p.y;
            // Later moves are measured from this start value and y, not from the previous event,
            // so small steps do not add up errors.
            s.dragStartValue = knobStartValue (*player, knob);
            return false;
        }
    if (l.list.contains (p) && l.presetCount > 0)
    {
        if (l.hasScrollbar() && p.x >= SoundFontPanelLayout::listRight - 14.0f)
        {
            // A press on the thumb keeps its distance from the top, so the thumb does not jump; a
            // press elsewhere centres the thumb there. With a thumb at 40 and 20 high, a press at
            // 46 keeps the top at 40, and one at 100 asks for 90.
            s.thumbGrab = l.thumb.getVerticalRange().contains (p.y) ? p.y - l.thumb.getY() : l.thumb.getHeight() / 2.0f;
            s.drag = Drag::scrollbar;
            s.firstVisibleRow = l.firstRowForThumbTop (p.y - s.thumbGrab);
            return true;
        }
        // A negative index means there is no preset under the pointer.
        if (const int preset = l.presetAt (p); preset >= 0)
            player->selectPreset (preset);
    }
    return true;
}

bool SoundFontPanelInput::drag (instruments::SoundFontControls* player, SoundFontPanelState& s, const SoundFontPanelLayout& l, juce::Point<float> p)
{
    s.mouse = p;
    if (player == nullptr || s.drag == Drag::none)
        return false;
    switch (s.drag)
    {
        case Drag::smoothness: return setSmoothnessFromX (player, l, p.x);
        case Drag::scrollbar: s.firstVisibleRow = l.firstRowForThumbTop (p.y - s.thumbGrab); return true;
        default: break;
    }
    // 150 design units of travel span a knob's whole range.
    const float v = juce::jlimit (0.0f, 1.0f, (s.dragStartY - p.y) / 150.0f + s.dragStartValue);
    // Moving up raises the value. From 0 dB (0.75), 30 units up add 0.2, and 0.95 * 48 - 36 gives
    // 9.6 dB.
    if (s.drag == Drag::level)
        player->setLevelDb (juce::jlimit (-36.0f, 12.0f, v * 48.0f - 36.0f));
    else if (s.drag == Drag::pressure)
        player->setPressureAmount (v);
    else
        player->setFixedBendRange (juce::jlimit (1.0, 96.0, v * 95.0 + 1.0));
    return true;
}

bool SoundFontPanelInput::release (SoundFontPanelState& s)
{
    // Read before the drag is cleared; only the end of a scrollbar drag asks for a repaint.
    const bool wasScrolling = s.drag == Drag::scrollbar;
    s.drag = Drag::none;
    return wasScrolling;
}

bool SoundFontPanelInput::wheel (SoundFontPanelState& s, const SoundFontPanelLayout& l, juce::Point<float> p, float deltaY)
{
    if (! l.list.contains (p) || l.presetCount <= 0)
        return false;
    // Counts from the row the layout shows, and stops where the last page is full: 100 presets
    // with 12 visible rows end at row 88.
    s.firstVisibleRow = juce::jlimit (0, juce::jmax (0, l.presetCount - l.visibleRows), l.firstRow + (deltaY > 0.0f ? -3 : 3));
    return true;
}

void SoundFontPanelInput::applyMenuChoice (instruments::SoundFontControls& player, int choice)
{
    // Any other id, such as the 0 of a dismissed menu, changes nothing.
    if (choice == resetControls)
    {
        player.setLevelDb (0.0f);
        player.setPressureAmount (0.0f);
        player.setBendAuto (true);
        player.setPitchMode (0);
        player.setBendsMode (0);
        // 50 ms is the left end of the smoothness track. The fixed bend range is not touched by
        // the reset.
        player.setCrossfadeMs (50.0f);
    }
    else if (choice == unloadFont)
    {
        player.unload();
    }
}

bool SoundFontPanelInput::setSmoothnessFromX (instruments::SoundFontControls* player, const SoundFontPanelLayout& l, float x)
{
    if (player == nullptr || l.smoothnessTrack.isEmpty())
        return false;
    // The width is taken as at least 1, so a very narrow track cannot blow up the division. At 0.4
    // of the track the result is 0.4 * 250 + 50 = 150 ms.
    const float f = juce::jlimit (0.0f, 1.0f, (x - l.smoothnessTrack.getX()) / juce::jmax (1.0f, l.smoothnessTrack.getWidth()));
    player->setCrossfadeMs (juce::jlimit (50.0f, 300.0f, f * 250.0f + 50.0f));
    return true;
}

void SoundFontPanelInput::loadFile (instruments::SoundFontControls* player, SoundFontPanelState& s, const juce::File& file)
{
    if (player == nullptr)
        return;
    juce::String reason;
    // A good load clears an earlier refusal. The list goes back to its top after either outcome.
    s.status = player->loadFile (file, &reason) ? juce::String() : "Could not load: " + reason;
    s.firstVisibleRow = 0;
}

bool SoundFontPanelInput::isFontFile (const juce::String& path)
{
    // The absolute path test comes first because juce::File expects a full path. The extension may
    // be in any case, so ".SF2" passes too.
    return juce::File::isAbsolutePath (path) && juce::File (path).getFileExtension().equalsIgnoreCase (".sf2");
}
} // namespace glimmerkey::views
