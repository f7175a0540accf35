/*
 * Asks for a number of equal divisions per octave on a card over a dimmed backdrop. The text
 * field, the two buttons, the keys and a click outside the card all lead to one closing function,
 * which reports either the typed number or -1 for cancel and then disposes of the dialog.
 * Painting, child placement and hit-testing work from the same freshly computed metrics, so they
 * agree after a resize or a change of scale. The typed text is read again whenever it is needed
 * and is not cached.
 */
#include "pianoroll/tuning/PitchDivisionDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "theory/LenientNumbers.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
const juce::String titleText ("Custom Pitch Division");
const juce::String promptText ("Enter the number of equal divisions per octave:");
const juce::String sectionText ("DIVISIONS PER OCTAVE");
const juce::String inRangeHint ("2 to 128 divisions. 12 is standard 12-TET.");
const juce::String outOfRangeHint ("Outside 2-128 - the division will not change.");

juce::Font titleFont() { return uikit::uiFontSemiBold (18.0f); }
juce::Font promptFont() { return uikit::uiFont (12.5f); }
juce::Font sectionFont() { return uikit::uiCondensedFontSemiBold (10.0f); }
juce::Font previewFont() { return uikit::uiFontSemiBold (11.0f); }
juce::Font fieldFont() { return uikit::uiFont (14.0f); }
juce::Font hintFont() { return uikit::uiFont (11.0f); }
juce::Font buttonFont() { return uikit::uiFontSemiBold (12.5f); }

// Steers only the preview and the hint. Closing does not check it, so an entry such as 500 still
// reaches the result callback, which has to deal with the range itself.
bool inRange (int n) noexcept
{
    return n >= 2 && n <= 128;
}

// Keeps Shift, Ctrl or Alt with Enter or Escape from closing the dialog.
bool plain (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}
} // namespace

PitchDivisionDialog::PitchDivisionDialog (int currentDivisions, const prefs::Preferences& preferencesToFollow,
                                          const prefs::ThemeStore& themesToPaintWith)
    : preferences (preferencesToFollow), themes (themesToPaintWith), applyButton ("Apply", true, 0xff22c55e), cancelButton ("Cancel", false, 0xffef4444)
{
    setWantsKeyboardFocus (true);

    const auto acc = themes.accent();
    divisionField.setMultiLine (false);
    divisionField.setFont (fieldFont());
    divisionField.setJustification (juce::Justification::centredLeft);
    // Three digits are enough for 128 but also let 0 to 999 through, which is why the hint has an
    // out-of-range text.
    divisionField.setInputRestrictions (3, "0123456789");
    divisionField.setTextToShowWhenEmpty ("Divisions (2-128)", juce::Colour (0xff64748b));
    divisionField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0f172a));
    divisionField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    divisionField.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff334155));
    divisionField.setColour (juce::TextEditor::focusedOutlineColourId, acc);
    divisionField.setColour (juce::TextEditor::highlightColourId, acc.withAlpha ((juce::uint8) 0x4c));
    divisionField.setColour (juce::CaretComponent::caretColourId, acc);
    divisionField.setText (juce::String (currentDivisions), false);
    divisionField.setSelectAllWhenFocused (true);
    // The preview and the hint are painted from the field's text, so each edit needs a repaint of
    // the whole dialog.
    divisionField.onTextChange = [this] { repaint(); };
    // A focused text editor handles Return and Escape itself, so keyPressed below would not see
    // them; both paths have to end the same way.
    divisionField.onReturnKey = [this] { finish (enteredDivisions()); };
    divisionField.onEscapeKey = [this] { finish (-1); };

    applyButton.onClick = [this] { finish (enteredDivisions()); };
    cancelButton.onClick = [this] { finish (-1); };

    addAndMakeVisible (divisionField);
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
}

PitchDivisionDialog::~PitchDivisionDialog() = default;

// Focus can be taken only while the field is on screen. The text is selected either way, so typing
// replaces the old number.
void PitchDivisionDialog::focusEditor()
{
    if (divisionField.isShowing())
        divisionField.grabKeyboardFocus();
    divisionField.selectAll();
}

int PitchDivisionDialog::enteredDivisions() const
{
    return theory::LenientNumbers::integer (divisionField.getText());
}

// The single way out, with -1 meaning cancel. The dialog deletes itself afterwards, so it must be
// created with new and have no other owner.
void PitchDivisionDialog::finish (int result)
{
    if (finished)
        return;
    // Set before the callback runs, so a second click or key arriving meanwhile cannot report
    // twice or schedule a second deletion.
    finished = true;
    setVisible (false);
    // The callback may reach the roll; keep it past our own removal below.
    if (auto callback = onResult)
        callback (result);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    // The dialog may be inside one of its own children's callbacks now: delete it later.
    juce::MessageManager::callAsync ([doomed = std::shared_ptr<PitchDivisionDialog> (this)] {});
}

// Stacks the rows from the top down, each offset counted from the card's top edge, so a taller
// font pushes down everything below it.
PitchDivisionLayout PitchDivisionDialog::layoutMetrics() const
{
    PitchDivisionLayout l {};
    const float s = preferences.uiScaleFactor();
    const auto height = [] (const juce::Font& f) { return f.getHeight(); };
    const auto width = [] (const juce::Font& f, const juce::String& t) { return f.getStringWidthFloat (t); };
    l.scale = s;
    l.margin = 18.0f * s;
    // Both buttons get the width of the wider label. At scale 1 a label of 70 gives 104, while one
    // of 40 would give 74 and falls back to 96. The two labels repeat those given in the
    // constructor.
    l.buttonWidth = juce::jmax (96.0f * s, width (buttonFont(), "Apply") + 34.0f * s, width (buttonFont(), "Cancel") + 34.0f * s);
    l.buttonGap = 8.0f * s;
    l.buttonHeight = juce::jmax (30.0f * s, height (buttonFont()) + 14.0f * s);
    // Both hints and the longest preview are measured, not just the ones showing, so the card
    // keeps its width while the user types.
    const float content = juce::jmax (2.0f * l.buttonWidth + 8.0f * s, width (titleFont(), titleText), width (promptFont(), promptText),
                                      juce::jmax (width (hintFont(), inRangeHint), width (hintFont(), outOfRangeHint),
                                                  width (previewFont(), "128-EDO") + width (sectionFont(), sectionText) + 16.0f * s));
    // At scale 1, content 300 wide needs 336 with margins and gets the minimum of 380; content 360
    // wide gives 396.
    l.cardWidth = juce::jmax (380.0f * s, 2.0f * l.margin + content);
    l.titleTop = 16.0f * s;
    l.titleHeight = height (titleFont());
    l.promptTop = l.titleTop + l.titleHeight + 6.0f * s;
    l.promptHeight = height (promptFont());
    l.sectionTop = l.promptTop + l.promptHeight + 16.0f * s;
    l.sectionHeight = juce::jmax (height (previewFont()), height (sectionFont()));
    l.fieldTop = l.sectionTop + l.sectionHeight + 5.0f * s;
    l.fieldHeight = height (fieldFont()) + 12.0f * s;
    l.hintTop = l.fieldTop + l.fieldHeight + 8.0f * s;
    l.hintHeight = height (hintFont());
    l.buttonsTop = l.hintTop + l.hintHeight + 18.0f * s;
    l.cardHeight = l.buttonsTop + l.buttonHeight + 16.0f * s;
    return l;
}

// Places the card slightly above the middle: in a height of 700, a card 240 high starts at 207
// where exact centring gives 230. If the dialog is smaller than the card, the card starts at 0 and
// its top left stays visible.
juce::Rectangle<float> PitchDivisionDialog::cardBounds() const
{
    const auto l = layoutMetrics();
    const float x = juce::jmax (0.0f, ((float) getWidth() - l.cardWidth) * 0.5f);
    const float y = juce::jmax (0.0f, ((float) getHeight() - l.cardHeight) * 0.45f);
    return { x, y, l.cardWidth, l.cardHeight };
}

// A click on the backdrop cancels; one on the card itself does nothing.
void PitchDivisionDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! cardBounds().contains (event.position))
        finish (-1);
}

void PitchDivisionDialog::visibilityChanged()
{
    // Becoming visible gives the field the focus, unless the dialog is already closing.
    if (isVisible() && ! finished)
        focusEditor();
}

void PitchDivisionDialog::paint (juce::Graphics& g)
{
    const auto l = layoutMetrics();
    const auto card = cardBounds();
    const float s = l.scale, x = card.getX() + l.margin, w = l.cardWidth - 2.0f * l.margin, top = card.getY();
    const auto acc = themes.accent();

    g.fillAll (juce::Colour (0xb8060a12));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, card.getY(), juce::Colour (0xf2060a12), 0.0f, card.getBottom(), false));
    g.fillRoundedRectangle (card, 6.0f * s);
    // The border is at least one pixel thick, and its rectangle is inset by half of that so the
    // stroke stays inside the card.
    const float t = juce::jmax (1.0f, s);
    const auto border = juce::Rectangle<float> (card.getX() + t / 2.0f, card.getY() + t / 2.0f, juce::jmax (0.0f, card.getWidth() - t),
                                                juce::jmax (0.0f, card.getHeight() - t));
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (border, 6.0f * s, t);
    g.setColour (juce::Colour (0x12ffffff));
    // The highlight along the top edge stops short by the corner radius at both ends, so it does
    // not stick out past the rounding.
    g.fillRect (juce::Rectangle<float> (card.getX() + 6.0f * s, card.getY(), l.cardWidth - 12.0f * s, t));

    g.setColour (juce::Colours::white);
    g.setFont (titleFont());
    g.drawText (titleText, juce::Rectangle<float> (x, top + l.titleTop, w, l.titleHeight), juce::Justification::centredLeft, true);
    g.setColour (acc);
    g.setFont (promptFont());
    g.drawText (promptText, juce::Rectangle<float> (x, top + l.promptTop, w, l.promptHeight), juce::Justification::centredLeft, true);

    const int n = enteredDivisions();
    const juce::Rectangle<float> section (x, top + l.sectionTop, w, l.sectionHeight);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (sectionFont());
    g.drawText (sectionText, section, juce::Justification::centredLeft, true);
    // The preview shares the section row from the right, which is why the card's width allows for
    // both texts plus a gap.
    if (inRange (n))
    {
        g.setColour (acc.withAlpha ((juce::uint8) 0xd9));
        g.setFont (previewFont());
        g.drawText (juce::String (n) + "-EDO", section, juce::Justification::centredRight, true);
    }
    g.setColour (juce::Colour (inRange (n) ? 0xff64748b : 0xffef4444));
    g.setFont (hintFont());
    g.drawText (inRange (n) ? inRangeHint : outOfRangeHint, juce::Rectangle<float> (x, top + l.hintTop, w, l.hintHeight),
                juce::Justification::centredLeft, true);
}

// Reports every key as used, so shortcuts do not reach the components behind while the dialog is
// open.
bool PitchDivisionDialog::keyPressed (const juce::KeyPress& key)
{
    if (plain (key) && key.getKeyCode() == juce::KeyPress::escapeKey)
        finish (-1);
    else if (plain (key) && key.getKeyCode() == juce::KeyPress::returnKey)
        finish (enteredDivisions());
    return true;
}

void PitchDivisionDialog::resized()
{
    const auto l = layoutMetrics();
    const auto card = cardBounds();
    divisionField.setBounds (juce::Rectangle<float> (card.getX() + l.margin, card.getY() + l.fieldTop, l.cardWidth - 2.0f * l.margin, l.fieldHeight)
                                 .toNearestInt());
    // Setting a text editor's font affects only text added later; this also updates the number
    // already in the field.
    divisionField.applyFontToAllText (fieldFont());
    // Cancel is placed from the right margin and Apply to the left of it. With a card at 100, 380
    // wide, a margin of 18 and buttons of 96, Cancel starts at 366 and Apply at 262.
    const juce::Rectangle<float> cancel (card.getX() + l.cardWidth - l.margin - l.buttonWidth, card.getY() + l.buttonsTop, l.buttonWidth,
                                         l.buttonHeight);
    cancelButton.setBounds (cancel.toNearestInt());
    applyButton.setBounds (cancel.withX (cancel.getX() - l.buttonGap - l.buttonWidth).toNearestInt());
}

// Covers the whole parent, so the backdrop dims it and clicks beside the card land here.
void PitchDivisionDialog::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (0, 0, parent->getWidth(), parent->getHeight());
}
} // namespace glimmerkey::pianoroll
