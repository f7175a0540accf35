/*
 * Shows the header tempo and turns clicks, wheel moves, typed text and taps into a new own tempo,
 * reported through onTempoChanged. The number shown is sourceBpm while followsSource is set and
 * ownBpm otherwise, so an accepted edit clears that flag. paint records where and how large it
 * drew the number, and beginTyping lays the text field over that spot. The menu and the tap pad
 * answer later, so their callbacks hold a SafePointer to the display. The timer only ends the
 * pressed tint of a zone.
 */
#include "editor/header/BpmDisplay.h"

#include "editor/deferred/MemoryRefusal.h"
#include "editor/header/HeaderBox.h"
#include "editor/layout/HeaderLayout.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
// Width of the "−" and "+" zones before the UI scale: at a scale of 1.5 each is 33 pixels wide.
constexpr float zoneUnits = 22.0f;
} // namespace

BpmDisplay::BpmDisplay (const prefs::ThemeStore& themesToUse, const prefs::Preferences& preferencesToUse)
    : themes (themesToUse), preferences (preferencesToUse)
{
    setTooltip ("Tempo - click the number to type one");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    field.setJustification (juce::Justification::centred);
    field.setIndents (0, 0);
    field.setBorder ({});
    // The filter still lets through text such as "1.2.3", so finishTyping parses and checks what
    // was typed.
    field.setInputRestrictions (8, "0123456789.");
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1117));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (0xfff59e0b));
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xfff59e0b));
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xfff59e0b));
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x66f59e0b));
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    // Return and a lost focus both commit, Escape drops the text. These can follow each other for
    // one edit; finishTyping ignores a call once the field is hidden.
    field.onReturnKey = [this] { finishTyping (true); };
    field.onFocusLost = [this] { finishTyping (true); };
    field.onEscapeKey = [this] { finishTyping (false); };
    // Added hidden: the field's visibility is what isTyping and finishTyping take as "typing is
    // under way".
    addChildComponent (field);
}

BpmDisplay::~BpmDisplay()
{
    stopTimer();
}

// The edges match the ones paint draws. A display 120 pixels wide at scale 1 has "−" below 22.5,
// "+" above 97.5 and the number between, both edges included. When it is too narrow for both
// zones, the left test wins.
int BpmDisplay::zoneAt (float x) const
{
    const float k = headerbox::uiScale (preferences);
    const float w = (float) juce::jmax (getWidth() - 1, 0);
    if (x < zoneUnits * k + 0.5f)
        return -1;
    if (x > w + 0.5f - zoneUnits * k)
        return 1;
    return 0;
}

// Must run before an edit that adds to ownBpm. With the source at 128 and an old own tempo of 90,
// a step then starts from 128, the number on screen, and not from 90.
void BpmDisplay::leaveFollowing()
{
    if (! followsSource)
        return;
    ownBpm = sourceBpm;
    followsSource = false;
}

void BpmDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Tested before hostLocked, so the menu opens in a locked display too; buildMenu greys out
    // what the lock forbids.
    if (e.mods.isRightButtonDown() || e.mods.isPopupMenu())
    {
        // The menu is answered after this method has returned, when the display may already be
        // deleted.
        juce::Component::SafePointer<BpmDisplay> self (this);
        auto menu = buildMenu();
        menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, *this), [self] (int id) {
            if (self != nullptr)
                outOfMemory::refusing (*self, [&] { self->handleMenu (id); });
        });
        return;
    }
    if (hostLocked)
    {
        if (onLockedClick)
            onLockedClick();
        return;
    }
    const int zone = zoneAt (e.position.x);
    if (zone == 0)
    {
        // Under hostControlled a single click on the number does nothing, while the two zones
        // still step the tempo.
        if (! hostControlled)
            beginTyping();
        return;
    }
    leaveFollowing();
    // The zone is -1 or 1 here and gives the direction: from 120 a click leads to 119 or 121, with
    // Shift to 119.9 or 120.1.
    const double step = e.mods.isShiftDown() ? 0.1 : 1.0;
    ownBpm = clampHeaderTempo (ownBpm + zone * step);
    if (onTempoChanged)
        onTempoChanged (ownBpm);
    // The tint lasts 120 ms from the press, however long the button is held; a further click
    // restarts the time. Holding does not repeat the step.
    pressedZone = zone;
    startTimer (120);
    repaint();
}

void BpmDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (zoneAt (e.position.x) == 0)
        beginTyping();
}

void BpmDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (hostLocked)
    {
        if (onLockedClick)
            onLockedClick();
        return;
    }
    // Dropped before leaveFollowing, so a purely sideways wheel move does not detach the display
    // from its source.
    if (! std::isfinite (wheel.deltaY) || wheel.deltaY == 0.0f)
        return;
    leaveFollowing();
    // A deltaY of 0.2 moves the tempo by 1 BPM, with Shift by 0.1.
    const double step = e.mods.isShiftDown() ? 0.5 : 5.0;
    ownBpm = clampHeaderTempo (ownBpm + (double) wheel.deltaY * step);
    if (onTempoChanged)
        onTempoChanged (ownBpm);
    repaint();
}

// With no earlier position the zone before counts as 2, which zoneAt never returns, so the first
// move after entering repaints.
void BpmDisplay::mouseMove (const juce::MouseEvent& e)
{
    // What the pointer lights is its zone: a move inside one zone leaves the picture as it is.
    const int before = hoverX < 0.0f ? 2 : zoneAt (hoverX);
    hoverX = e.position.x;
    if (zoneAt (hoverX) != before)
        repaint();
}

void BpmDisplay::mouseExit (const juce::MouseEvent&)
{
    const bool wasOver = hoverX >= 0.0f;
    hoverX = -1.0f;
    if (wasOver)
        repaint();
}

// Stops itself, which makes the repeating JUCE timer a single shot per click.
void BpmDisplay::timerCallback()
{
    pressedZone = 0;
    stopTimer();
    repaint();
}

// The ids are the ones handleMenu tests. Stretch stays enabled under the lock.
juce::PopupMenu BpmDisplay::buildMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "Type BPM...", ! hostLocked);
    menu.addItem (2, "Tap Tempo...", ! hostLocked);
    menu.addSeparator();
    menu.addItem (3, "Stretch MIDI to BPM...");
    return menu;
}

// Tests hostLocked again, since the lock may have come on while the menu was open. Closing the
// menu without a choice gives id 0, which matches nothing.
void BpmDisplay::handleMenu (int id)
{
    if (id == 1 && ! hostLocked)
        beginTyping();
    else if (id == 2 && ! hostLocked)
        openTapPad();
    else if (id == 3 && onStretchRequested)
        onStretchRequested();
}

void BpmDisplay::openTapPad()
{
    // The call-out box takes ownership of the pad and can outlast the display, so the pad's
    // callback checks the SafePointer first.
    auto pad = std::make_unique<TapTempoComp> (themes);
    juce::Component::SafePointer<BpmDisplay> self (this);
    pad->onTempo = [self] (double bpm) {
        if (self != nullptr)
            self->takeTappedTempo (bpm);
    };
    // With no parent component given, the box opens on the desktop and the target area must be in
    // screen coordinates.
    juce::CallOutBox::launchAsynchronously (std::move (pad), getScreenBounds(), nullptr);
}

// A tapped tempo replaces the old value instead of adding to it, so the source tempo need not be
// copied first as in leaveFollowing.
void BpmDisplay::takeTappedTempo (double bpm)
{
    followsSource = false;
    ownBpm = clampHeaderTempo (bpm);
    if (onTempoChanged)
        onTempoChanged (ownBpm);
    repaint();
}

void BpmDisplay::beginTyping()
{
    // Bounds of the number as last painted, widened by 16 pixels at the sides and 1 above and
    // below, but kept inside the display: a number from 40 to 70 in a width of 120 gives a field
    // from 24 to 86.
    auto area = numberBounds;
    juce::Rectangle<int> box;
    box.setLeft (juce::jmax (area.getX() - 16, 0));
    box.setRight (juce::jmin (getWidth(), area.getRight() + 16));
    box.setTop (juce::jmax (area.getY() - 1, 0));
    box.setBottom (juce::jmin (getHeight(), area.getBottom() + 1));
    // Before the first paint numberBounds is empty; the field then takes the display less 20
    // pixels at each side.
    if (area.isEmpty() || box.getWidth() < 34)
        box = { 20, 2, juce::jmax (0, getWidth() - 40), juce::jmax (0, getHeight() - 4) };
    field.setBounds (box);
    field.setFont (uikit::uiCondensedFontSemiBold (numberFontSize));
    const double v = shownBpm();
    // A whole tempo is offered without decimals, another one with four: 120 stays "120", 120.5
    // becomes "120.5000".
    field.setText (std::abs (v - std::round (v)) > 0.0001 ? juce::String (v, 4) : juce::String ((juce::int64) std::llround (v)),
                   juce::dontSendNotification);
    field.setVisible (true);
    field.setEnabled (true);
    // JUCE asserts when a component that is not on screen asks for the focus.
    if (isShowing())
        field.grabKeyboardFocus();
    field.selectAll();
}

void BpmDisplay::finishTyping (bool commit)
{
    if (! field.isVisible())
        return;
    const auto text = field.getText();
    field.setVisible (false); // before anything else: hiding may lose the focus and call back here
    if (commit)
    {
        // Refused text changes neither the tempo nor followsSource. An accepted value is stored as
        // typed, without the clamp that steps, wheel and taps go through.
        const double typed = parseTypedTempo (text.toRawUTF8());
        if (typedTempoAccepted (typed))
        {
            ownBpm = typed;
            followsSource = false;
            if (onTempoChanged)
                onTempoChanged (typed);
        }
    }
    repaint();
}

void BpmDisplay::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    const float k = headerbox::uiScale (preferences);
    const float w = (float) juce::jmax (getWidth() - 1, 0);
    const float h = (float) getHeight();
    // Amber marks an own tempo that is shown while the host controls the tempo; it colours the
    // outline and the number.
    const bool amber = ! followsSource && hostControlled;
    const bool hovered = isMouseOver();
    if (amber)
        headerbox::paintBox (g, *this, hovered, juce::Colour (0x99f59e0b), 1.5f, themes);
    else
        headerbox::paintBox (g, *this, hovered, themes);

    const float zone = zoneUnits * k;
    // Cut to whole pixels so the one-pixel dividers stay sharp: at width 120 and scale 1 they
    // start at 22 and 97.
    const float leftX = (float) (int) (zone + 0.5f), rightX = (float) (int) (w + 0.5f - zone);
    g.setColour (headerbox::defaultOutline (themes));
    if (h - 7.0f > 0.0f)
    {
        g.fillRect (leftX, 3.5f, 1.0f, h - 7.0f);
        g.fillRect (rightX, 3.5f, 1.0f, h - 7.0f);
    }
    const int hoverZone = hoverX < 0.0f ? 2 : zoneAt (hoverX);
    {
        juce::Graphics::ScopedSaveState keep (g);
        // The zone tints are plain rectangles; the clip keeps them inside the rounded and cut
        // corners, and the saved state lifts it again before the text.
        g.reduceClipRegion (headerbox::boxShape (*this));
        for (const int z : { -1, 1 })
        {
            const float x = z < 0 ? 0.5f : w + 0.5f - zone;
            // A pressed zone wins over a hovered one. The uint8 cast selects withAlpha's 0 to 255
            // overload; the float one expects 0 to 1.
            if (pressedZone == z)
                g.setColour (theme.playColour().withAlpha ((juce::uint8) 0x59));
            else if (hovered && hoverZone == z)
                g.setColour (theme.accent().withAlpha ((juce::uint8) 0x29));
            else
                continue;
            g.fillRect (x, 0.0f, zone, h);
        }
    }
    g.setFont (uikit::uiCondensedFont (13.0f));
    for (const int z : { -1, 1 })
    {
        g.setColour (pressedZone == z ? theme.playColour() : juce::Colour (0xffd0d8e0));
        const float x = z < 0 ? 0.5f : w + 0.5f - zone;
        g.drawText (z < 0 ? juce::String::fromUTF8 ("\xe2\x88\x92") : juce::String ("+"), juce::Rectangle<float> (x, 0.0f, zone, h),
                    juce::Justification::centred, false);
    }

    const auto text = tempoDisplayText (shownBpm());
    const bool fraction = text.containsChar ('.');
    // Longer text gets a smaller font: "120" is drawn at 14, "120.5" at 13 and "120.25" at 12. The
    // size is kept for the typing field.
    numberFontSize = text.length() > 5 ? 12.0f : fraction ? 13.0f : 14.0f;
    const auto font = uikit::uiCondensedFontSemiBold (numberFontSize);
    const float textW = font.getStringWidthFloat (text);
    const float space = w - 2.0f * zone - 2.0f;
    // Centres the text between the zones. At width 120 and scale 1 the space is 73, so a text 23
    // wide starts at 48.5 and its middle lies at 60.
    const float x = (space - textW) / 2.0f + zone + 1.5f;
    g.setFont (font);
    g.setColour (juce::Colour (amber ? 0xfff59e0b : 0xffd0d8e0));
    g.drawText (text, juce::Rectangle<float> (x, 0.0f, textW + 1.0f, h), juce::Justification::centredLeft, false);
    numberBounds = juce::Rectangle<float> (x, 0.0f, textW + 1.0f, h - 1.0f).getSmallestIntegerContainer();

    if (beatIndex >= 0 && beatsPerBar >= 1)
    {
        // At most 16 dots are drawn. In a longer bar, a beatIndex of 16 or more leaves them all in
        // the colour of passed beats.
        const int n = juce::jmin (beatsPerBar, 16);
        const float gap = n < 9 ? 2.0f * k : k;
        const float x0 = 4.0f * k + zone + 0.5f;
        const float x1 = w + 0.5f - zone - 4.0f * k;
        // What the gaps leave is shared evenly: at width 120, scale 1 and 4 beats, 67 less three
        // gaps of 2 gives dots 15.25 wide. From 9 beats on the gap is halved.
        const float dw = ((x1 - x0) - (float) (n - 1) * gap) / (float) n;
        if (dw > 0.5f)
        {
            const float dh = juce::jmax (2.0f * k, 1.5f);
            const float top = (h - 0.5f) - 3.5f * k;
            for (int i = 0; i < n; ++i)
            {
                const auto colour = i == beatIndex ? (i == 0 ? theme.accent() : juce::Colour (0xffe2e8f0))
                                    : i < beatIndex ? juce::Colour (0xff475569)
                                                    : juce::Colour (0xff2a3446);
                g.setColour (colour);
                g.fillRoundedRectangle (x0 + (float) i * (dw + gap), top, dw, dh, 0.4f * dh);
            }
        }
    }
    if (hovered && hoverZone == 0)
    {
        g.setColour (theme.accent().withAlpha ((juce::uint8) 0xd9));
        g.fillRect (x, h - 4.0f - 1.4f, textW, 1.4f);
    }
}

//==============================================================================
BpmDisplay::TapTempoComp::TapTempoComp (const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setSize (200, 128);
}

void BpmDisplay::TapTempoComp::mouseDown (const juce::MouseEvent&)
{
    held = true;
    // The clock can be replaced from outside; an empty one falls back to the JUCE counter.
    const double bpm = taps.tap (clock ? clock() : juce::Time::getMillisecondCounterHiRes());
    // A result of zero or less is no tempo: onTempo is not called and the last reading stays in
    // view.
    if (bpm > 0.0)
    {
        tappedBpm = bpm;
        if (onTempo)
            onTempo (bpm);
    }
    repaint();
}

void BpmDisplay::TapTempoComp::mouseUp (const juce::MouseEvent&)
{
    held = false;
    repaint();
}

void BpmDisplay::TapTempoComp::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    const auto accent = theme.accent();
    const auto button = theme.buttonFill (juce::Colour (0xff0d1420), false);
    g.setColour (button);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    // At the set size of 200 by 128 the pad ends at y = 84, which leaves the bottom 30 pixels free
    // for the reading.
    const auto pad = juce::Rectangle<float> (10.0f, 10.0f, (float) getWidth() - 20.0f, (float) getHeight() - 54.0f);
    const auto padBase = theme.buttonFill (juce::Colour (0xff16213a), false);
    // At rest the pad is set off from its base colour: a dark one is brightened, a light one
    // darkened slightly.
    g.setColour (held ? accent.withAlpha ((juce::uint8) 0x47) : padBase.getBrightness() <= 0.5f ? padBase.brighter (0.25f) : padBase.darker (0.08f));
    g.fillRoundedRectangle (pad, 6.0f);
    g.setColour (accent.withAlpha (held ? 1.0f : 0.55f));
    g.drawRoundedRectangle (pad.reduced (0.5f), 6.0f, 1.6f);
    g.setFont (uikit::uiCondensedFontSemiBold (17.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (held ? 0xff : 0xd9)));
    g.drawText ("TAP", pad, juce::Justification::centred, false);
    g.setFont (uikit::uiCondensedFontSemiBold (14.0f));
    const auto line = getLocalBounds().removeFromBottom (juce::jmin (getHeight(), 30));
    if (tappedBpm <= 0.0)
    {
        g.setColour (juce::Colour (0xffb4b4b4));
        g.drawText ("tap in rhythm...", line, juce::Justification::centred, false);
    }
    else
    {
        g.setColour (accent);
        g.drawText (juce::String (tappedBpm, 1) + " BPM", line, juce::Justification::centred, false);
    }
}
} // namespace glimmerkey::editor
