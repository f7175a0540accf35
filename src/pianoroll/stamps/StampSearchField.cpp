/*
 * Keeps one text editor in step with the panel as laid out: it is made when the panel has a search
 * item, moved on each call, and destroyed when the item or the roll component is gone. The typed
 * text lives in the Stamp state, so it outlasts the editor and fills the next one. The editor's
 * callbacks look the roll up again through a RollRef when they run, then write that state and ask
 * for a repaint.
 */
#include "pianoroll/stamps/StampSearchField.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
void syncStampSearchField (const RollContext& context, const StampPanelLayout& panel)
{
    auto& field = context.registries.folderStates.get<StampSearchFieldState>().field;
    const auto* search = panel.find (StampPanelItem::Kind::search);
    auto* roll = context.hooks.rollComponent();
    if (search == nullptr || roll == nullptr)
    {
        if (field != nullptr)
        {
            if (auto* parent = field->getParentComponent())
                parent->removeChildComponent (field.get());
            field.reset();
        }
        return;
    }
    if (field == nullptr)
    {
        const float s = panel.scale;
        field = std::make_unique<juce::TextEditor> ("stampSearch");
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        field->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        field->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        field->setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2e8f0));
        if (context.services.themes != nullptr)
            field->setColour (juce::CaretComponent::caretColourId, context.services.themes->accent());
        field->setFont (uikit::uiFont (11.0f));
        field->setTextToShowWhenEmpty ("Search patterns...", juce::Colour (0xff64748b));
        // Set without a change message, so restoring the old text is not taken for typing, which
        // would scroll the list back to its top.
        field->setText (stampStateOf (context).patternSearch, false);
        const later::RollRef ref (context);
        field->onTextChange = [ref] {
            if (const auto* c = ref.get())
                if (auto& f = c->registries.folderStates.get<StampSearchFieldState>().field; f != nullptr)
                {
                    stampStateOf (*c).patternSearch = f->getText();
                    // Another search text gives another list, so an old scroll offset would not
                    // fit it.
                    stampStateOf (*c).listOffset = 0.0f;
                    c->host.repaintRoll();
                }
        };
        field->onEscapeKey = [ref] {
            if (const auto* c = ref.get())
                if (auto& f = c->registries.folderStates.get<StampSearchFieldState>().field; f != nullptr)
                {
                    stampStateOf (*c).patternSearch = {};
                    // This silent change does not run onTextChange, so the handler clears the
                    // search and the offset itself.
                    f->setText ({}, false);
                    stampStateOf (*c).listOffset = 0.0f;
                    c->host.repaintRoll();
                }
        };
        roll->addAndMakeVisible (*field);
        juce::ignoreUnused (s);
    }
    const auto r = search->bounds;
    const float s = panel.scale;
    // At scale 1 an item at x 10 and 200 wide gives a field at x 32 and 174 wide: 22 units stay
    // free on the left and 4 on the right.
    field->setBounds (juce::Rectangle<float> (r.getX() + 22.0f * s, r.getY(), r.getWidth() - 26.0f * s, 24.0f * s).toNearestInt());
}
} // namespace glimmerkey::pianoroll
