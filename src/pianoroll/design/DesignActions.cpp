/*
 * Carries out what the design panel asks for: opening and closing it, choosing, naming and saving
 * themes, editing custom colour slots and changing the interface scale. The panel's lasting state
 * is a single DesignState in the roll's registries, while the scroll offset and the picker's hue,
 * saturation and brightness sit in the roll state. Naming, the hex field and the eyedropper are
 * temporary modes, and closing the panel or switching tabs ends all three. Colour and theme
 * changes repaint the whole window, since they show outside the roll as well.
 */
#include "pianoroll/design/DesignActions.h"

#include "pianoroll/core/DesignHexField.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollThemeLook.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/design/DesignState.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/DisplayFit.h"
#include "uikit/UiFonts.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::pianoroll::designactions
{
namespace
{
// The roll may have no component yet, in which case only the host's repaint request is made.
void repaintWindow (const RollContext& context)
{
    context.host.repaintRoll();
    if (auto* roll = context.hooks.rollComponent())
        if (auto* top = roll->getTopLevelComponent())
            top->repaint();
}

void endNaming (DesignState& design)
{
    design.themeNaming = false;
    design.themeNameText.clear();
}

void closeEyedropper (const RollContext& context)
{
    auto& design = designOf (context);
    if (design.eyedropperActive && design.startEyedropper)
        design.startEyedropper (context, false);
}

/** Takes the field off the roll now; it is deleted later (the drop may come from inside the
    field's own key handling). */
void removeHexField (DesignState& design)
{
    if (design.hexField == nullptr)
        return;
    // Focus is read before the field leaves its parent, since a removed component no longer has
    // it.
    const bool focused = design.hexField->hasKeyboardFocus (true);
    if (auto* parent = design.hexField->getParentComponent())
    {
        parent->removeChildComponent (design.hexField.get());
        // The roll takes the keys back, so Escape and the shortcuts work without a click.
        if (focused && parent->isShowing())
            parent->grabKeyboardFocus();
    }
    design.hexField->setVisible (false);
    // Ownership moves to a second slot, so the editor outlives the key callback that may be
    // running inside it. The slot is emptied when the next field opens.
    design.closedHexField = std::move (design.hexField);
}
} // namespace

DesignState& designOf (const RollContext& context)
{
    return context.registries.folderStates.get<DesignState>();
}

void open (const RollContext& context)
{
    // Only the address is stored, so the context has to outlive its use through the design state.
    designOf (context).rollContext = &context;
    setModalOpen (context.state, "design", true);
    context.host.repaintRoll();
}

// An unfinished theme name or hex entry is thrown away, not applied. The scroll offset survives
// unless resetScroll is set.
void close (const RollContext& context, bool resetScroll)
{
    auto& design = designOf (context);
    setModalOpen (context.state, "design", false);
    endNaming (design);
    commitDesignHexField (context, false);
    closeEyedropper (context);
    if (resetScroll)
        context.state.panels.designModalOffset = 0.0f;
    context.host.repaintRoll();
}

void setDesignTab (const RollContext& context, int tab)
{
    auto& design = designOf (context);
    // Tabs run from 0 to 2, and others are pulled into that range before the comparison. Asking
    // for 5 while on tab 2 therefore changes nothing and leaves a name being typed alone.
    tab = juce::jlimit (0, 2, tab);
    if (tab == design.tab)
        return;
    design.tab = tab;
    endNaming (design);
    context.state.panels.designModalOffset = 0.0f;
    commitDesignHexField (context, false);
    closeEyedropper (context);
    // -1 means that no slot is selected, which keeps the hex field from opening and the colour
    // setters from writing.
    design.selectedCustomColour = -1;
    context.host.repaintRoll();
}

// Refreshes the look of the current theme without touching the notes' colours; chooseTheme is the
// one that retints them.
void applyTheme (const RollContext& context)
{
    applyThemeGridLook (context);
    repaintWindow (context);
}

void chooseTheme (const RollContext& context, int index)
{
    auto& themes = *context.services.themes;
    if (index < 0 || index >= (int) themes.themes().size())
        return;
    const auto& before = themes.currentTheme();
    // Both old colours are copied before the index changes, because they are needed afterwards to
    // retint the notes.
    const auto oldNote = before.noteDefault;
    const auto oldFill = before.noteFillColour().getARGB();
    themes.setCurrentIndex (index);
    applyThemeGridLook (context);
    noteDesign::retintNotesForTheme (context, oldNote, oldFill);
    repaintWindow (context);
}

void startNaming (const RollContext& context)
{
    auto& design = designOf (context);
    // Starting again while a name is being typed keeps the text so far.
    if (! design.themeNaming)
    {
        design.themeNaming = true;
        design.themeNameText.clear();
    }
    context.host.repaintRoll();
}

void commitThemeName (const RollContext& context)
{
    auto& design = designOf (context);
    // A name made only of spaces counts as empty and gets the default. Naming ends even when
    // saving fails, and the toast then gives the reason.
    auto name = design.themeNameText.trim();
    if (name.isEmpty())
        name = "My Theme";
    if (context.services.themes != nullptr)
        if (const auto problem = prefs::SavedThemeList::shared().saveCurrent (name, *context.services.themes); problem.isNotEmpty())
            context.showToast ("Could not save the theme " + name + ": " + problem, 5000);
    endNaming (design);
    context.host.repaintRoll();
}

void typeNameKey (const RollContext& context, const juce::KeyPress& key)
{
    auto& design = designOf (context);
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
        endNaming (design);
    else if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        commitThemeName (context);
        // Return leaves here because the commit has already ended naming and requested the
        // repaint.
        return;
    }
    else if (key.getKeyCode() == juce::KeyPress::backspaceKey)
        design.themeNameText = design.themeNameText.dropLastCharacters (1);
    else
    {
        const auto c = key.getTextCharacter();
        // Accepts printable ASCII only. The length is tested before adding, so a name can reach 24
        // characters and the next key is ignored.
        if (c >= 32 && c <= 126 && design.themeNameText.length() < 24)
            design.themeNameText += juce::String::charToString (c);
    }
    context.host.repaintRoll();
}

// Valid slots are 0 to 14. An open hex field is dropped unapplied, as its text belonged to the
// slot selected before, and the picker then takes over the new slot's colour.
void selectSlot (const RollContext& context, int slot)
{
    if (slot < 0 || slot >= 15)
        return;
    auto& design = designOf (context);
    design.selectedCustomColour = slot;
    commitDesignHexField (context, false);
    const auto colour = designpanel::slotColour (context.services.themes->currentTheme(), slot);
    auto& look = context.state.look;
    look.pickerHue = colour.getHue();
    look.pickerSaturation = colour.getSaturation();
    look.pickerBrightness = colour.getBrightness();
    context.host.repaintRoll();
}

// Writes the colour but leaves the picker's values alone, so a caller that already set them keeps
// its exact hue: a grey colour by itself would give back hue 0.
void setSelectedSlotColour (const RollContext& context, juce::Colour colour)
{
    const int slot = designOf (context).selectedCustomColour;
    if (slot < 0 || slot >= 15)
        return;
    writeCustomSlotColour (context, slot, colour);
    repaintWindow (context);
}

// For colours that come from outside the picker: its three values are set from the colour first,
// then the slot is written.
void pickSlotColour (const RollContext& context, juce::Colour colour)
{
    const int slot = designOf (context).selectedCustomColour;
    if (slot < 0 || slot >= 15)
        return;
    auto& look = context.state.look;
    look.pickerHue = colour.getHue();
    look.pickerSaturation = colour.getSaturation();
    look.pickerBrightness = colour.getBrightness();
    setSelectedSlotColour (context, colour);
}

// Does nothing if a field is already open, no slot is selected or the roll has no component. The
// box is in the roll's coordinates, because the editor becomes the roll's child.
void openDesignHexField (const RollContext& context, juce::Rectangle<float> hexBox)
{
    auto& design = designOf (context);
    auto* roll = context.hooks.rollComponent();
    if (design.hexField != nullptr || design.selectedCustomColour < 0 || roll == nullptr)
        return;
    design.closedHexField.reset();
    auto field = std::make_unique<juce::TextEditor> ("designHex");
    field->setMultiLine (false);
    // Nine characters leave room for the # and up to eight hex digits.
    field->setInputRestrictions (9, "#0123456789abcdefABCDEF");
    field->setFont (uikit::uiFontSemiBold (13.5f));
    field->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1117));
    field->setColour (juce::TextEditor::textColourId, juce::Colour (0xfff1f5f9));
    field->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff60a5fa));
    field->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff60a5fa));
    field->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3b82f6));
    field->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    const auto& look = context.state.look;
    const auto colour = juce::Colour::fromHSV (look.pickerHue, look.pickerSaturation, look.pickerBrightness, 1.0f);
    // The text starts with the picker's colour as six digits without alpha, fully selected so that
    // typing replaces it. No change message is sent for this first text.
    field->setText ("#" + colour.toDisplayString (false).toUpperCase(), juce::dontSendNotification);
    field->selectAll();
    // The callbacks hold a plain pointer, so the context must outlive the field.
    const auto* c = &context;
    field->onReturnKey = [c] { commitDesignHexField (*c, true); };
    field->onEscapeKey = [c] { commitDesignHexField (*c, false); };
    field->setBounds (juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (hexBox.getX()), juce::roundToInt (hexBox.getY()),
                                                              juce::roundToInt (hexBox.getRight()), juce::roundToInt (hexBox.getBottom())));
    roll->addAndMakeVisible (*field);
    design.hexField = std::move (field);
    if (roll->isShowing())
        design.hexField->grabKeyboardFocus();
}

void commitDesignHexField (const RollContext& context, bool apply)
{
    auto& design = designOf (context);
    if (design.hexField == nullptr)
        return;
    // The text has to be read first, because removing the field empties design.hexField. The field
    // goes away whether or not the text turns out to be a usable colour.
    const auto text = design.hexField->getText();
    removeHexField (design);
    if (apply && design.selectedCustomColour >= 0 && commitHexColour (context, text, design.selectedCustomColour, true))
        repaintWindow (context);
    context.host.repaintRoll();
}

// The limits follow the new scale f, while the size follows the ratio of new to old. Going from
// 1.0 to 1.5 gives a minimum of 900 by 600 and turns a 1000 by 700 window into 1500 by 1050.
ScaledSize scaledWindowSize (int width, int height, float f, float f0)
{
    ScaledSize size;
    size.minWidth = (int) (600.0f * f);
    size.minHeight = (int) (400.0f * f);
    size.maxWidth = juce::jmax (2000, 2 * size.minWidth);
    size.maxHeight = juce::jmax (1200, 2 * size.minHeight);
    const float ratio = f0 > 0.0f ? f / f0 : 1.0f;
    // The width is capped at 2000 even where the maximum is larger: at scale 2 the maximum is
    // 2400, but a window 1400 wide at scale 1 becomes 2000, not 2800. The inner jmax keeps the
    // upper bound from falling below the lower one.
    size.width = juce::jlimit (size.minWidth, juce::jmax (size.minWidth, 2000), (int) ((float) width * ratio));
    size.height = juce::jlimit (size.minHeight, juce::jmax (size.minHeight, 1200), (int) ((float) height * ratio));
    return size;
}

void chooseUiScale (const RollContext& context, int percent)
{
    auto* preferences = context.services.preferences;
    if (preferences == nullptr)
        return;
    const int before = preferences->uiScalePercent();
    if (percent == before)
    {
        context.host.repaintRoll();
        return;
    }
    prefs::PreferenceAccessors (*preferences).setUiScale (percent);
    // The stored value is read back and used from here on, so the interface follows what the
    // preferences hold rather than what was asked for.
    const int now = preferences->uiScalePercent();
    const float f = (float) now / 100.0f, f0 = (float) before / 100.0f;
    context.surface.setUiScale (f);
    const auto& panels = context.state.panels;
    // The header is updated with the new scale, and the navigation bar counts only while it is
    // visible and docked.
    context.state.header.update (f, panels.navBarVisible && ! panels.navFloating);
    context.state.layoutStale = true;

    if (auto* roll = context.hooks.rollComponent())
    {
        auto* editor = roll->findParentComponentOfClass<juce::AudioProcessorEditor>();
        auto* top = roll->getTopLevelComponent();
        if (top == roll && editor != nullptr)
            top = editor->getTopLevelComponent();
        auto* window = dynamic_cast<juce::ResizableWindow*> (top);
        if (editor != nullptr)
        {
            const auto size = scaledWindowSize (editor->getWidth(), editor->getHeight(), f, f0);
            // The editor's limits: the stand-alone window follows them through a constrainer of
            // its own (which refuses limits set on the window), as a host follows the editor's.
            editor->setResizeLimits (size.minWidth, size.minHeight, size.maxWidth, size.maxHeight);
            const auto& design = designOf (context);
            // A veto or a full-screen window stops only the change of size. The new limits are
            // already set by then, and the layout below still runs.
            const bool vetoed = design.resizeVeto && design.resizeVeto();
            if (! vetoed && ! (window != nullptr && window->isFullScreen()))
            {
                const auto* plugin = processor::settingsFacet (context.services.processor);
                uikit::setSizeWithinDisplay (*editor, size.width, size.height, size.minWidth, size.minHeight, 8,
                                             plugin != nullptr && plugin->isStandalone());
            }
            // Called directly because the scale has changed even when the bounds have not, and
            // then no resize would trigger a new layout.
            editor->resized();
            editor->repaint();
        }
    }
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::designactions
