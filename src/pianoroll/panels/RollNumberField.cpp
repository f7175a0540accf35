/*
 * Manages the text fields that modals lay over the roll for typing a number. The caller owns the
 * slot: show fills it, place positions the field and remove empties it, while readNumber and
 * twoDecimals convert between text and value. The requested font size travels with the field as a
 * component property, so place can rebuild the font without the style.
 */
#include "pianoroll/panels/RollNumberField.h"

#include "platform/CheckedNumbers.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::numberfield
{
namespace
{
// Holds the size as asked for, before the UI scale; the field's own font has the scale already
// applied.
const juce::Identifier fontSizeProperty { "numberFieldFontSize" };
}

void show (juce::Component& host, std::unique_ptr<juce::TextEditor>& slot, const juce::String& name, double value,
           const FieldStyle& style)
{
    if (slot == nullptr)
    {
        auto field = std::make_unique<juce::TextEditor> (name);
        field->setMultiLine (false);
        field->setInputRestrictions (style.maxCharacters, "0123456789.");
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0e1220));
        field->setColour (juce::TextEditor::textColourId, juce::Colours::white);
        field->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff334155));
        field->setColour (juce::TextEditor::focusedOutlineColourId, style.accent);
        field->setFont (uikit::uiFont (style.fontSize));
        field->getProperties().set (fontSizeProperty, style.fontSize);
        field->setJustification (juce::Justification::centred);
        passEscapeTo (*field, host);
        host.addAndMakeVisible (*field);
        field->toFront (false);
        slot = std::move (field);
    }
    slot->setText (twoDecimals (value), juce::sendNotification);
    // setFont reaches only text added later, so text already in the field needs this call.
    slot->applyFontToAllText (uikit::uiFont (style.fontSize));
}

void passEscapeTo (juce::TextEditor& field, juce::Component& host)
{
    juce::Component::SafePointer<juce::Component> target (&host);
    // Posted: the key closes the modal, which deletes the field whose callback this is.
    field.onEscapeKey = [target] {
        // The host may be deleted before the posted message runs, so the weak pointer is tested
        // inside it.
        juce::MessageManager::callAsync ([target] {
            if (target != nullptr)
                target->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        });
    };
}

void place (juce::TextEditor* field, juce::Rectangle<int> bounds)
{
    if (field == nullptr)
        return;
    field->setBounds (bounds);
    const auto font = uikit::uiFont ((float) field->getProperties().getWithDefault (fontSizeProperty, 15.0f));
    // Comparing heights spares the field a new font at each placement while the UI scale stays the
    // same.
    if (std::abs (field->getFont().getHeight() - font.getHeight()) > 0.01f)
    {
        field->setFont (font);
        field->applyFontToAllText (font);
    }
}

void remove (std::unique_ptr<juce::TextEditor>& slot)
{
    if (slot == nullptr)
        return;
    if (auto* parent = slot->getParentComponent())
        parent->removeChildComponent (slot.get());
    slot.reset();
}

double readNumber (const juce::String& text)
{
    juce::String prefix;
    bool point = false;
    // For "1.5.2" the second point fails the first test, counts as a non-digit in the next and
    // ends the loop with "1.5".
    for (auto c : text)
    {
        if (c == '.' && ! point)
            point = true;
        else if (c < '0' || c > '9')
            break;
        prefix += juce::String::charToString (c);
    }
    // A long enough run of digits can exceed what a double holds, so a result that is not finite
    // becomes 0.
    const double value = platform::CheckedNumbers::doubleValue (prefix);
    return std::isfinite (value) ? value : 0.0;
}

juce::String twoDecimals (double value)
{
    return juce::String (std::isfinite (value) ? value : 0.0, 2);
}
} // namespace glimmerkey::pianoroll::numberfield
