/*
 * Draws a question as a card over a view and turns keys, clicks and the text field's Return and
 * Escape into a single yes-or-no result. Painting, hit-testing and the field's layout share the
 * same bounds methods, so a button is clicked where it is drawn. Each way of answering ends in
 * answer(), which lets only the first one through. From construction to destruction the dialog
 * listens to focus changes on the desktop, and it reclaims the keyboard while the question is
 * open.
 */
#include "uikit/ConfirmDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::uikit
{
namespace
{
// Card sizes are in units before the UI scale and are multiplied by scale() where they are used.
constexpr float cardWidth = 380.0f;
constexpr float padding = 18.0f;
/** Two lines of the message at 12.5 points; a longer message adds lines (and card height). */
constexpr float messageLine = 17.0f;
constexpr int mostMessageLines = 6;
const juce::Colour dangerRed (0xffd92626);

bool noModifiers (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
}
} // namespace

ConfirmDialog::ConfirmDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themeStore, const juce::String& titleText, const juce::String& messageText,
                              const juce::String& confirmLabel, int dialogStyle, const juce::String& cancelLabel)
    : preferences (preferencesToUse), themes (themeStore), title (titleText), message (messageText), confirmText (confirmLabel), cancelText (cancelLabel), style (dialogStyle)
{
    setWantsKeyboardFocus (true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ConfirmDialog::~ConfirmDialog()
{
    // The desktop keeps a plain pointer to the listener, which would dangle once the dialog is
    // gone.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void ConfirmDialog::globalFocusChanged (juce::Component* focused)
{
    // The dialog covers its window: nothing else in it takes keys while it asks. A menu closed
    // with the mouse gives the keyboard back to the view it took it from once its window has gone,
    // after the question opened; without this, Return and Escape would go to that view.
    if (answered || focused == nullptr || focused == this || isParentOf (focused) || ! isShowing())
        return;
    // Focus that went to another top-level window is left there; only moves within the dialog's
    // own window are undone.
    if (focused->getTopLevelComponent() != getTopLevelComponent())
        return;
    takeKeyboardFocus();
}

float ConfirmDialog::scale() const
{
    // Read afresh on each call, so the bounds methods and painting work with the current
    // preference.
    return preferences.uiScaleFactor();
}

void ConfirmDialog::addTextInput (const juce::String& label, const juce::String& initialText)
{
    inputLabel = label;
    textInput = std::make_unique<juce::TextEditor>();
    textInput->setMultiLine (false);
    // The false suppresses the change notification for the initial text.
    textInput->setText (initialText, false);
    // Inside the field, Return and Escape answer the dialog just as they do on the card.
    textInput->onReturnKey = [this] { answer (true); };
    textInput->onEscapeKey = [this] { answer (false); };
    addAndMakeVisible (*textInput);
    // Adding a child does not lay it out, and the card has just grown from 150 to 196 units, so
    // the field is placed here.
    resized();
}

// Lays the message out at the width paint() gives it and counts distinct baselines. The font size
// is not multiplied by the scale, because fonts from uiFont already include it.
int ConfirmDialog::messageLines() const
{
    const auto s = scale();
    juce::GlyphArrangement lines;
    lines.addJustifiedText (uiFont (12.5f), message, 0.0f, 0.0f, cardWidth * s - 2.0f * padding * s, juce::Justification::left);
    int count = 0;
    // A start value far from any real baseline makes the first glyph count as a new line.
    float lastBaseline = -1.0e9f;
    for (int i = 0; i < lines.getNumGlyphs(); ++i)
        if (const float baseline = lines.getGlyph (i).getBaselineY(); std::abs (baseline - lastBaseline) > 0.5f)
        {
            ++count;
            lastBaseline = baseline;
        }
    // An empty message counts 0 lines and still gets the room of two; nine lines are held to six.
    return juce::jlimit (2, mostMessageLines, count);
}

float ConfirmDialog::extraHeight() const
{
    // Four lines at scale 1 add (4 - 2) * 17 = 34 to the card.
    return (float) (messageLines() - 2) * messageLine * scale();
}

juce::Rectangle<float> ConfirmDialog::cardBounds() const
{
    const auto s = scale();
    const auto w = cardWidth * s;
    // The button bounds hang from the card's bottom edge, so the extra lines push them down
    // without further work. Three lines and no field at scale 1 give 150 + 17 = 167.
    const auto h = (textInput != nullptr ? 196.0f : 150.0f) * s + extraHeight();
    // The factor 0.45 sets the card slightly above the middle: a height of 150 in a view of 600
    // leaves 202.5 above and 247.5 below.
    return { ((float) getWidth() - w) / 2.0f, ((float) getHeight() - h) * 0.45f, w, h };
}

juce::Rectangle<float> ConfirmDialog::confirmButtonBounds() const
{
    const auto s = scale();
    const auto card = cardBounds();
    // At scale 1 the button starts 380 - 18 - 108 = 254 from the card's left edge. It ends 20
    // above the bottom, which leaves room for the "Enter" hint drawn under it.
    return { card.getX() + cardWidth * s - padding * s - 108.0f * s, card.getY() + card.getHeight() - 52.0f * s,
             108.0f * s, 32.0f * s };
}

juce::Rectangle<float> ConfirmDialog::cancelButtonBounds() const
{
    const auto s = scale();
    const auto confirm = confirmButtonBounds();
    // The offset is the cancel button's width of 90 plus a gap of 8.
    return { confirm.getX() - 98.0f * s, confirm.getY(), 90.0f * s, 32.0f * s };
}

void ConfirmDialog::resized()
{
    if (textInput == nullptr)
        return;
    const auto s = scale();
    const auto card = cardBounds();
    // At scale 1 the field spans 100 to 130, between its caption, which ends at 96, and the
    // buttons, which start at 144. All three shift by extraHeight().
    textInput->setBounds (juce::Rectangle<float> (card.getX() + padding * s, card.getY() + 100.0f * s + extraHeight(),
                                                  cardWidth * s - 2.0f * padding * s, 30.0f * s)
                              .toNearestInt());
}

void ConfirmDialog::paint (juce::Graphics& g)
{
    const auto s = scale();
    const bool light = themes.isLight();
    const auto card = cardBounds();
    const auto innerWidth = cardWidth * s - 2.0f * padding * s;

    g.fillAll (juce::Colour (light ? 0x66000000 : 0xb8060a12));

    if (light)
        g.setGradientFill (juce::ColourGradient::vertical (themes.panelShade().brighter (0.08f), card.getY(),
                                                           themes.panelShade().darker (0.04f), card.getBottom()));
    else
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), card.getY(),
                                                           juce::Colour (0xf2060a12), card.getBottom()));
    g.fillRoundedRectangle (card, 6.0f);

    g.setColour (light ? themes.surfaceRaised() : juce::Colour (0xff334155));
    // The half-pixel inset keeps the one-pixel outline inside the card's edge.
    g.drawRoundedRectangle (card.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (light ? 0x50 : 0x12)));
    // The highlight starts and ends 6 in from the sides, the corner radius, so it does not stick
    // out past the rounded corners.
    g.fillRect (card.getX() + 6.0f, card.getY(), cardWidth * s - 12.0f, 1.0f);

    g.setFont (uiFontSemiBold (18.0f));
    g.setColour (light ? juce::Colour (0xff111111) : juce::Colours::white);
    g.drawText (title, juce::Rectangle<float> (card.getX() + padding * s, card.getY() + 14.0f * s, innerWidth, 24.0f * s),
                juce::Justification::centredLeft, true);

    g.setFont (uiFont (12.5f));
    g.setColour (juce::Colour (light ? 0xff555555 : 0xff94a3b8));
    const int lines = messageLines();
    // The line limit and the height both come from messageLines(), so they agree with the card's
    // size. A minimum horizontal scale of 1 keeps the text from being squeezed to fit.
    g.drawFittedText (message,
                      juce::Rectangle<float> (card.getX() + padding * s, card.getY() + 44.0f * s, innerWidth,
                                              2.0f * messageLine * s + extraHeight())
                          .toNearestInt(),
                      juce::Justification::topLeft, lines, 1.0f);

    if (textInput != nullptr)
    {
        g.setFont (uiFontSemiBold (10.5f));
        g.setColour (juce::Colour (light ? 0xff555555 : 0xff64748b));
        g.drawText (inputLabel.toUpperCase(),
                    juce::Rectangle<float> (card.getX() + padding * s, card.getY() + 82.0f * s + extraHeight(), innerWidth, 14.0f * s),
                    juce::Justification::centredLeft, true);
    }

    const auto cancel = cancelButtonBounds();
    g.setFont (uiFont (12.5f));
    if (hover == 1)
        g.setColour (light ? juce::Colour (0xff111111) : juce::Colours::white);
    else
        g.setColour (juce::Colour (light ? 0xff555555 : 0xff64748b));
    g.drawText (cancelText, cancel, juce::Justification::centred, true);

    const auto confirm = confirmButtonBounds();
    const auto base = style == 0 ? themes.accent() : dangerRed;
    g.setGradientFill (juce::ColourGradient::vertical (hover == 2 ? base : base.darker (0.15f), confirm.getY(),
                                                       base.darker (0.5f), confirm.getBottom()));
    g.fillRoundedRectangle (confirm, 5.0f);
    g.setColour (juce::Colour (0x2effffff));
    g.fillRect (confirm.getX() + 5.0f, confirm.getY(), confirm.getWidth() - 10.0f, 1.0f);
    g.setColour (base.darker (0.55f));
    g.drawRoundedRectangle (confirm.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (uiFontSemiBold (13.0f));
    g.drawText (confirmText, confirm, juce::Justification::centred, true);

    g.setFont (uiFont (9.0f));
    if (light)
        g.setColour (juce::Colour (0xff555555).withAlpha (hover == 2 ? 0.95f : 0.7f));
    else
        g.setColour (juce::Colours::white.withAlpha (hover == 2 ? 0.75f : 0.45f));
    g.drawText ("Enter", juce::Rectangle<float> (confirm.getX(), confirm.getBottom() + 3.0f, confirm.getWidth(), 11.0f * s),
                juce::Justification::centred, false);
}

void ConfirmDialog::setHover (int newHover)
{
    // Mouse moves arrive constantly; leaving early here avoids a repaint for each of them.
    if (newHover == hover)
        return;
    hover = (juce::uint8) newHover;
    setMouseCursor (hover != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void ConfirmDialog::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    setHover (cancelButtonBounds().contains (p) ? 1 : confirmButtonBounds().contains (p) ? 2 : 0);
}

void ConfirmDialog::mouseExit (const juce::MouseEvent&)
{
    setHover (0);
}

// Answers on the press, not the release. A press on the backdrop cancels, while one on the card
// beside the buttons does nothing.
void ConfirmDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (confirmButtonBounds().contains (p))
        answer (true);
    else if (cancelButtonBounds().contains (p))
        answer (false);
    else if (! cardBounds().contains (p))
        answer (false);
}

bool ConfirmDialog::keyPressed (const juce::KeyPress& key)
{
    // Return or Escape with a modifier held gives no answer, yet is still consumed below.
    if (noModifiers (key))
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey)
            answer (false);
        else if (key.getKeyCode() == juce::KeyPress::returnKey)
            answer (true);
    }
    return true; // nothing reaches the views behind the dialog
}

void ConfirmDialog::visibilityChanged()
{
    // This callback also runs when the dialog is hidden, when focus must not be taken.
    if (! isVisible())
        return;

    // Focus can only go to a component on screen; a dialog made visible before it is added to
    // the guarded view still gets its text selected.
    takeKeyboardFocus();
    // With the text selected, the first typed character replaces the initial value.
    if (textInput != nullptr)
        textInput->selectAll();
}

// Leaves focus alone when it is already in the right place. Taking it triggers
// globalFocusChanged() again, which returns at once because the focused component is then the
// dialog or its child, so the two do not loop.
void ConfirmDialog::takeKeyboardFocus()
{
    if (! isShowing())
        return;
    if (textInput != nullptr)
    {
        if (! textInput->hasKeyboardFocus (false))
            textInput->grabKeyboardFocus();
    }
    else if (! hasKeyboardFocus (true))
    {
        grabKeyboardFocus();
    }
}

void ConfirmDialog::answer (bool confirmed)
{
    if (answered)
        return;
    // Set before the callback, so a second answer raised from inside it is ignored. Nothing after
    // the callback may touch a member, since the caller deletes the dialog once it has the answer.
    // Without a callback the answer is still used up, so onResult must be set before the dialog
    // can be answered.
    answered = true;
    if (onResult)
        onResult (confirmed);
}
} // namespace glimmerkey::uikit
