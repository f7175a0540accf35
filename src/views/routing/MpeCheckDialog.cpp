/*
 * Shows a modal card of marked rows and buttons, and turns presses into callbacks. setContent
 * stores what to show and decides whether the timer runs; paint then measures the rows, places the
 * card and fills `hits`. The mouse handlers and buttonArea read that list, so a button exists for
 * them only once it has been painted. A press on a labelled button calls onAction and leaves the
 * card open, while "Close", a press beside the card and a plain Escape all end in close().
 */
#include "views/routing/MpeCheckDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>

using glimmerkey::uikit::uiFont;
using glimmerkey::uikit::uiFontSemiBold;

MpeCheckDialog::MpeCheckDialog (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    // Only allows the card to take the focus; keyPressed gets keys once the card has it.
    setWantsKeyboardFocus (true);
}

MpeCheckDialog::~MpeCheckDialog()
{
    // The base class's own destructor runs after the members are gone, so the timer is stopped
    // while they still exist.
    stopTimer();
}

void MpeCheckDialog::setContent (const juce::String& newTitle, std::vector<Line> newLines, const juce::StringArray& newLabels)
{
    title = newTitle;
    lines = std::move (newLines);
    labels = newLabels;
    // The old index may mean another button among the new labels. No button is highlighted until
    // the mouse moves again.
    hovered = -1;
    hits.clear(); // the old buttons' areas must not take a press before the next paint
    const bool working = std::any_of (lines.begin(), lines.end(), [] (const Line& l) { return l.kind == Kind::working; });
    // `closed` is never reset, so content that arrives after closing is stored but does not start
    // the timer again.
    if (working && ! closed)
        startTimer (33);
    else
        stopTimer();
    repaint();
}

juce::Rectangle<float> MpeCheckDialog::buttonArea (const juce::String& label) const
{
    // "Close" is not among the labels and has its own id. An unknown label gives -1, which the
    // loop refuses, and of two equal labels the first one counts.
    const int id = label == "Close" ? closeId : labels.indexOf (label);
    for (const auto& hit : hits)
        if (id >= 0 && hit.id == id)
            return hit.area;
    return {};
}

void MpeCheckDialog::close()
{
    if (closed)
        return;
    // Set before the callback, so an onClose that calls close() again returns at once instead of
    // looping.
    closed = true;
    stopTimer();
    if (onClose)
        onClose();
}

// Keeps no angle of its own: paint takes the spinner's position from the clock, so a late tick
// does not slow the turning.
void MpeCheckDialog::timerCallback()
{
    repaint();
}

// Estimates the wrapped height from the text's width on one line. The room is the card less its
// two 18 unit margins and the 22 unit icon column, with 5% held back because words do not fill
// lines exactly. In a 480 wide card at scale 1 that is 0.95 * 422 = 400.9, so a 900 wide text
// takes 3 lines. Empty text still gets one line, and a card with no room gets the maximum of 4.
int MpeCheckDialog::rowLines (const juce::String& text, float cardWidth, float s)
{
    const float room = 0.95f * (cardWidth - 36.0f * s - 22.0f * s);
    const float width = uiFont (13.0f).getStringWidthFloat (text);
    int count = room > 0.0f ? (int) std::ceil (width / room) : 4;
    if (text.containsChar ('\n'))
        ++count;
    return juce::jlimit (1, 4, count);
}

//==============================================================================
void MpeCheckDialog::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    const bool light = theme.isLight();
    const float s = preferences.uiScaleFactor();
    const float W = (float) getWidth(), H = (float) getHeight();
    g.fillAll (juce::Colour (light ? 0x66000000 : 0xb8060a12));

    const float c = juce::jmin (W - 40.0f, 480.0f * s);
    std::vector<float> rowHeights;
    // The parts that do not depend on the rows: 14 above the title, 34 down to the first row, 20
    // before the buttons, 32 for the buttons and 16 below them. With two one-line rows at scale 1
    // the card is 116 + 2 * 24 = 164 high. The rows' and buttons' positions below repeat these
    // numbers and must change with them.
    float height = (14.0f + 34.0f + 16.0f + 32.0f + 20.0f) * s;
    for (const auto& line : lines)
    {
        rowHeights.push_back ((float) rowLines (line.text, c, s) * 18.0f * s);
        height += rowHeights.back() + 6.0f * s;
    }
    // 0.42 of the free height goes above the card, so it sits a little over the middle.
    card = { (W - c) * 0.5f, (H - height) * 0.42f, c, height };
    // Filled again below; without this the list would grow with every paint.
    hits.clear();

    const auto top = light ? theme.panelShade().brighter (0.08f) : juce::Colour (0xf20e1220);
    const auto bottom = light ? theme.panelShade().darker (0.04f) : juce::Colour (0xf2060a12);
    g.setGradientFill (juce::ColourGradient (top, card.getX(), card.getY(), bottom, card.getX(), card.getBottom(), false));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (light ? theme.surfaceRaised() : juce::Colour (0xff334155));
    g.drawRoundedRectangle (card, 6.0f, 1.0f);

    const auto textColour = light ? theme.textPrimary() : juce::Colour (0xffe2e8f0);
    g.setColour (light ? theme.textPrimary() : juce::Colours::white);
    g.setFont (uiFontSemiBold (18.0f));
    g.drawText (title, juce::Rectangle<float> (card.getX() + 18.0f * s, card.getY() + 14.0f * s, c - 36.0f * s, 24.0f * s),
                juce::Justification::centredLeft, true);

    float y = card.getY() + 48.0f * s;
    const auto accent = theme.accent();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        const juce::Rectangle<float> icon (card.getX() + 18.0f * s, y + 2.0f * s, 14.0f * s, 14.0f * s);
        switch (line.kind)
        {
            case Kind::good:
            {
                // Drawn as a path: the embedded UI fonts have no check-mark glyph.
                juce::Path tick;
                tick.startNewSubPath (icon.getRelativePoint (0.15f, 0.55f));
                tick.lineTo (icon.getRelativePoint (0.4f, 0.8f));
                tick.lineTo (icon.getRelativePoint (0.88f, 0.2f));
                g.setColour (juce::Colour (0xff4ade80));
                g.strokePath (tick, juce::PathStrokeType (2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                break;
            }
            case Kind::problem:
                g.setColour (juce::Colour (0xfff59e0b));
                g.fillEllipse (icon.reduced (3.0f * s));
                break;
            case Kind::hint:
                g.setColour (juce::Colour (0xff64748b));
                g.fillEllipse (icon.reduced (5.0f * s));
                break;
            case Kind::working:
            {
                // The arc's start turns once every 700 ms.
                const float turn = (float) (juce::Time::getMillisecondCounter() % 700) / 700.0f * juce::MathConstants<float>::twoPi;
                juce::Path arc;
                // 4.2 radians is about two thirds of a circle; the open third is what makes the
                // turning visible.
                arc.addCentredArc (icon.getCentreX(), icon.getCentreY(), 5.0f * s, 5.0f * s, 0.0f, turn, turn + 4.2f, true);
                g.setColour (accent);
                g.strokePath (arc, juce::PathStrokeType (1.6f * s));
                break;
            }
        }
        g.setColour (textColour.withMultipliedAlpha (line.kind == Kind::hint ? 0.7f : 1.0f));
        g.setFont (uiFont (13.0f));
        const float textX = icon.getX() + 22.0f * s;
        // The limit of 4 lines matches rowLines. As that is only an estimate, text may be squeezed
        // to 90% of its width to fit the height reserved.
        g.drawFittedText (line.text, juce::Rectangle<float> (textX, y, card.getRight() - 18.0f * s - textX, rowHeights[i]).toNearestInt(),
                          juce::Justification::topLeft, 4, 0.9f);
        y += rowHeights[i] + 6.0f * s;
    }

    // Buttons from the right edge leftwards, so that they read in label order.
    const float buttonY = card.getBottom() - 16.0f * s - 32.0f * s;
    const auto labelFont = uiFontSemiBold (13.0f);
    float right = card.getRight() - 18.0f * s;
    for (int i = labels.size(); --i >= 0;)
    {
        const float w = labelFont.getStringWidthFloat (labels[i]) + 28.0f * s;
        const juce::Rectangle<float> button (right - w, buttonY, w, 32.0f * s);
        // The id is the label's index, so the labels must stay few enough not to reach closeId.
        hits.push_back ({ button, i });
        right -= w + 8.0f * s;
        const bool over = hovered == i;
        // The first label is the filled main button; the others get only an outline.
        if (i == 0)
        {
            g.setGradientFill (juce::ColourGradient (over ? accent : accent.darker (0.15f), button.getX(), button.getY(),
                                                     accent.darker (0.5f), button.getX(), button.getBottom(), false));
            g.fillRoundedRectangle (button, 5.0f);
            g.setColour (juce::Colours::white);
        }
        else
        {
            g.setColour (juce::Colour (over ? 0xff94a3b8 : 0xff475569));
            g.drawRoundedRectangle (button, 5.0f, 1.0f);
            g.setColour (over ? juce::Colours::white : textColour);
        }
        g.setFont (labelFont.withExtraKerningFactor (0.01f));
        g.drawText (labels[i], button, juce::Justification::centred, false);
    }
    // The loop has left `right` 8 units short of the leftmost button, so "Close" lines up with the
    // same gap. Without labels it stands at the card's right margin.
    const juce::Rectangle<float> closeButton (right - 72.0f * s, buttonY, 72.0f * s, 32.0f * s);
    hits.push_back ({ closeButton, closeId });
    g.setColour (hovered == closeId ? (light ? theme.textPrimary() : juce::Colours::white) : juce::Colour (0xff64748b));
    g.setFont (uiFont (13.0f));
    g.drawText ("Close", closeButton, juce::Justification::centred, false);
}

// Gives a label's index, closeId, or -1 when no painted button lies under the point.
int MpeCheckDialog::hitAt (juce::Point<float> point) const
{
    for (const auto& hit : hits)
        if (hit.area.contains (point))
            return hit.id;
    return -1;
}

void MpeCheckDialog::mouseMove (const juce::MouseEvent& e)
{
    const int id = hitAt (e.position);
    setMouseCursor (id >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    if (id != hovered)
    {
        hovered = id;
        repaint();
    }
}

void MpeCheckDialog::mouseDown (const juce::MouseEvent& e)
{
    // Buttons are tested before the card, since they lie on it. A press on the card but on no
    // button matches no branch and does nothing.
    const int id = hitAt (e.position);
    if (id == closeId)
        close();
    else if (id >= 0)
    {
        if (onAction)
            onAction (id);
    }
    else if (! card.contains (e.position))
        close();
}

bool MpeCheckDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape together with Shift, Ctrl or Alt does not close the card, but is still swallowed by
    // the return below.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
        close();
    return true; // the card is modal: no key reaches the window behind it
}
