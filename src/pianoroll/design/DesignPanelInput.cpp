// The Design panel's input side: what it reads for each paint and press, its paint pass, its
// presses in their order and its keys.
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/design/DesignPanelInput.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignGestures.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/menus/SavedThemeMenu.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll::designpanel
{
namespace
{
// Runs the panel's cycle of reading state, laying it out and acting on the result. Painting and
// pressing both gather a fresh Inputs here and pass it to build, so a press is tested against
// rectangles computed from the state as it stands. Presses then change things through
// designactions, drag gestures, the look flags or the preference accessors. Painting writes the
// largest scroll and the THEMES height back into DesignState, where the wheel and the next layout
// read them. inputsOf also stores the roll context, which a later paint needs to draw the extra
// OPTIONS section.
Inputs inputsFrom (const RollState& state, const RollGeometry& geo, const prefs::Preferences* preferences,
                   const prefs::ThemeStore& themes, const DesignState& design)
{
    Inputs in;
    in.rollWidth = (float) geo.width();
    in.rollHeight = (float) geo.height();
    in.scale = geo.uiScale();
    in.offset = design.offset;
    in.mouse = state.hover.mouseInside ? state.hover.mouse : juce::Point<float> (-1.0e6f, -1.0e6f);
    in.scroll = state.panels.designModalOffset;
    in.tab = design.tab;
    in.themesHeight = design.themesHeight;
    in.accent = themes.accent();
    // Inputs borrows the theme list and the saved themes by pointer, so it is meant for one paint
    // or press and must not be kept across a change to either list.
    in.themes = &themes.themes();
    in.currentTheme = themes.currentIndex();
    in.savedThemes = &prefs::SavedThemeList::shared().entries();
    in.themeNaming = design.themeNaming;
    in.themeNameText = design.themeNameText;
    in.selectedSlot = design.selectedCustomColour;
    const auto& look = state.look;
    in.hue = look.pickerHue;
    in.saturation = look.pickerSaturation;
    in.brightness = look.pickerBrightness;
    in.hexFieldOpen = design.hexField != nullptr;
    in.eyedropperActive = design.eyedropperActive;
    in.gridOpacity = state.grid.gridOpacity;
    in.noteThickness = look.noteWidthFactor;
    in.semitoneHeight = geo.rowHeight();
    in.pointSize = look.pitchPointSize;
    in.playheadOpacity = look.playheadOpacity;
    in.playheadSize = look.playheadThickness;
    in.gridTone = themes.gridTone();
    in.cleanUi = look.cleanUi;
    in.flatBackground = look.flatBackground;
    // Without preferences the defaults in Inputs stand: shading depth 1, both shading choices 0,
    // realistic keys off and a UI scale of 100.
    if (preferences != nullptr)
    {
        in.shadingDepth = preferences->noteShadingDepth;
        in.noteShading = preferences->noteShading;
        in.bentNoteShading = preferences->bentNoteShading;
        in.realisticKeys = preferences->realisticPianoKeys;
        in.uiScalePercent = preferences->uiScalePercent();
    }
    // The section needs a roll context, which a paint does not carry. Until inputsOf has stored
    // one, the section is left out. The lambda keeps a bare pointer, so that context must outlive
    // these inputs.
    if (design.optionsSection && design.rollContext != nullptr)
        in.optionsSection = [roll = design.rollContext, section = design.optionsSection] (const DesignSectionContext& area) {
            return section (*roll, area);
        };
    return in;
}

// Gives the index of the first box holding the point, or -1. Callers use the index directly as a
// theme, slot, tab or slider number, so the arrays must keep their order.
template <size_t N>
int hitIn (const std::array<juce::Rectangle<float>, N>& boxes, juce::Point<float> p)
{
    for (size_t i = 0; i < N; ++i)
        if (! boxes[i].isEmpty() && boxes[i].contains (p))
            return (int) i;
    return -1;
}

// Returns false for a press that meets no control, and press() then goes on to its later tests.
bool pressThemesTab (const RollContext& context, const Layout& l, juce::Point<float> p)
{
    auto& design = designactions::designOf (context);
    // Tiles are stored under their theme's index, not their place in the grid, so the hit is the
    // theme to choose even when earlier themes are not shown.
    if (const int i = hitIn (l.themeTiles, p); i >= 0)
    {
        designactions::chooseTheme (context, i);
        return true;
    }
    if (l.saveButton.contains (p))
    {
        designactions::startNaming (context);
        return true;
    }
    if (design.themeNaming && l.okButton.contains (p))
    {
        designactions::commitThemeName (context);
        return true;
    }
    // The menu is anchored to the box in screen coordinates. With no roll component no menu opens,
    // but the press still counts as taken.
    if (l.savedBox.contains (p))
    {
        if (auto* roll = context.hooks.rollComponent())
            showSavedThemeMenu (context, roll->localAreaToGlobal (l.savedBox.getSmallestIntegerContainer()));
        return true;
    }
    if (const int i = hitIn (l.slots, p); i >= 0)
    {
        designactions::selectSlot (context, i);
        return true;
    }
    // The hex box, eyedropper and bars belong to a selected slot, so everything below relies on
    // there being one.
    if (design.selectedCustomColour < 0)
        return false;
    if (l.hexBox.contains (p))
    {
        designactions::openDesignHexField (context, l.hexBox);
        return true;
    }
    if (l.eyedropper.contains (p))
    {
        // Only the wanted state is passed on. The flag itself changes through the eyedropper's
        // onSwitched callback, which also covers the ways it ends by itself.
        if (design.startEyedropper)
            design.startEyedropper (context, ! design.eyedropperActive);
        context.host.repaintRoll();
        return true;
    }
    // Comes after the hex box and eyedropper tests, so a press on either of those leaves an open
    // field alone.
    designactions::commitDesignHexField (context, false);
    if (const int i = hitIn (l.bars, p); i >= 0)
    {
        auto drag = std::make_unique<DesignColourBarDrag> (i, l.bars[(size_t) i]);
        // Applying the press position at once makes a plain click set the value, without any
        // movement. It must happen before the drag is moved into the gesture slot.
        drag->apply (context, p.x);
        context.gestures.begin (context, std::move (drag));
        return true;
    }
    return false;
}

bool pressLayoutTab (const RollContext& context, const Layout& l, juce::Point<float> p)
{
    if (const int i = hitIn (l.sliders, p); i >= 0)
    {
        // The cast holds because the slider rectangles are kept in the order of the Slider enum.
        auto drag = std::make_unique<DesignSliderDrag> ((Slider) i, l.sliders[(size_t) i]);
        drag->press (context, p.x);
        context.gestures.begin (context, std::move (drag));
        return true;
    }
    auto* preferences = context.services.preferences;
    if (preferences == nullptr)
        return false;
    prefs::PreferenceAccessors accessors (*preferences);
    // A press that meets neither shading row leaves here untaken, before the layout is marked
    // stale.
    if (const int i = hitIn (l.shading, p); i >= 0)
        accessors.setNoteShading (i);
    else if (const int j = hitIn (l.mpeShading, p); j >= 0)
        accessors.setBentNoteShading (j);
    else
        return false;
    context.state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}

bool pressOptionsTab (const RollContext& context, const Layout& l, juce::Point<float> p)
{
    const int i = hitIn (l.switches, p);
    // Off the switches, a press can only belong to the added section. It must lie in that
    // section's rectangle, and the section's own handler decides whether it is taken.
    if (i < 0)
    {
        const auto& design = designactions::designOf (context);
        return l.optionsSection.contains (p) && design.optionsSectionPress && design.optionsSectionPress (context, p);
    }
    auto& look = context.state.look;
    // The indices follow the order of Layout::switches. The third switch lives in the preferences;
    // without them nothing changes, yet the press is still taken.
    if (i == 0)
        look.cleanUi = ! look.cleanUi;
    else if (i == 1)
        look.flatBackground = ! look.flatBackground;
    else if (auto* preferences = context.services.preferences)
        prefs::PreferenceAccessors (*preferences).setRealisticPianoKeys (! preferences->realisticPianoKeys);
    context.state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}
} // namespace

// The context is stored before the inputs are read, because inputsFrom checks it when deciding
// whether to include the added OPTIONS section.
Inputs inputsOf (const RollContext& context)
{
    designactions::designOf (context).rollContext = &context;
    return inputsFrom (context.state, context.surface.geometry(), context.services.preferences, *context.services.themes,
                       designactions::designOf (context));
}

juce::Rectangle<int> paint (const RollPaintContext& c, DesignState& design)
{
    const auto in = inputsFrom (c.state, c.geometry, &c.preferences, c.themes, design);
    const auto l = build (in, &c.g);
    design.maxScroll = l.maxScroll;
    if (in.tab == 0)
        design.themesHeight = l.contentHeight[0];
    if (design.hexField != nullptr)
    {
        // The open field follows its box as the card moves or scrolls. Each edge is rounded on its
        // own: a box from 10.4 to 50.6 becomes 10 to 51, whereas rounding its width of 40.2 would
        // give 40.
        const auto box = juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (l.hexBox.getX()), juce::roundToInt (l.hexBox.getY()),
                                                                  juce::roundToInt (l.hexBox.getRight()),
                                                                  juce::roundToInt (l.hexBox.getBottom()));
        if (design.hexField->getBounds() != box)
            design.hexField->setBounds (box);
    }
    return l.card.getSmallestIntegerContainer();
}

// Tests run from the most specific target to the least, and the first hit wins. The close button
// precedes the header so that, where they overlap, a press closes instead of starting a drag. It
// returns true on every path, so the roll underneath gets no press.
bool press (const RollContext& context, const RollPress& press)
{
    const auto l = build (inputsOf (context));
    const auto p = press.point();
    auto& design = designactions::designOf (context);
    if (l.close.contains (p))
    {
        designactions::close (context, false);
        return true;
    }
    if (l.header.contains (p))
    {
        context.gestures.begin (context, std::make_unique<DesignCardMove> (p, design.offset));
        return true;
    }
    if (const int i = hitIn (l.tabs, p); i >= 0)
    {
        designactions::setDesignTab (context, i);
        return true;
    }
    // Scrolled content can have rectangles beyond the visible area. Testing the clip first keeps a
    // control that is out of view from being hit.
    if (l.clip.contains (p))
    {
        const int tab = juce::jlimit (0, 2, design.tab);
        // For LAYOUT and OPTIONS the comma expression settles an open hex field before the tab
        // sees the press. THEMES does this itself, since a press on the hex box must not close the
        // field first.
        const bool taken = tab == 0 ? pressThemesTab (context, l, p)
                                    : (designactions::commitDesignHexField (context, false),
                                       tab == 1 ? pressLayoutTab (context, l, p) : pressOptionsTab (context, l, p));
        if (taken)
            return true;
    }
    if (const int i = hitIn (l.scaleButtons, p); i >= 0)
    {
        designactions::chooseUiScale (context, scaleValues[i]);
        return true;
    }
    if (! l.card.isEmpty() && ! l.card.contains (p))
    {
        designactions::close (context, false);
        return true;
    }
    designactions::commitDesignHexField (context, false);
    return true;
}

bool key (const RollContext& context, const juce::KeyPress& key)
{
    // The theme-name field takes every key while it is typed into; otherwise only Escape (which
    // closes the panel) stays here and every other key goes on to the roll.
    auto& design = designactions::designOf (context);
    // Naming is tested first, so Escape then goes to the name field instead of closing the panel.
    if (design.themeNaming)
        designactions::typeNameKey (context, key);
    else if (key.getKeyCode() == juce::KeyPress::escapeKey)
        designactions::close (context, true);
    else
        return false;
    return true;
}

bool wheel (const RollContext& context, float dy)
{
    auto& panels = context.state.panels;
    // Written as a negated comparison so that a NaN step is refused along with tiny ones.
    if (! isModalOpen (context.state, "design") || ! (std::abs (dy) > 0.001f))
        return false;
    // Held to the content's height as last painted (before any paint, the paint holds it).
    const float maxScroll = designactions::designOf (context).maxScroll;
    // With an offset of 30, a step of 1 gives -30 and is held at 0; a step of -0.5 gives 60, which
    // a largest scroll of 45 cuts to 45.
    const float wanted = juce::jmax (0.0f, panels.designModalOffset - 60.0f * dy);
    panels.designModalOffset = maxScroll >= 0.0f ? juce::jmin (wanted, maxScroll) : wanted;
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::designpanel
