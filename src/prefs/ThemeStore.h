#pragma once

#include "prefs/Theme.h"

#include <atomic>
#include <vector>

namespace glimmerkey::prefs
{
/** The thirteen colour skins of the window and the selected one, shared by every plug-in
    instance in the process. The last skin, "Custom", is the one users edit and apply saved
    themes to. Message thread only, except writeStateElement: a host may save the plug-in's state
    on any thread, so the selection and the Custom colours are changed and read under a lock. */
class ThemeStore
{
public:
    static ThemeStore& instance();
    /** A store of its own with the built-in skins, for a part under test; the window's parts use
        the process's one, handed to them by their services. */
    ThemeStore();

    static constexpr int numThemes = 13;
    static constexpr int customThemeIndex = numThemes - 1;

    /** Selects a skin; an index outside 0..12 leaves the selection as it is. */
    void setCurrentIndex (int index);
    int currentIndex() const noexcept { return selected.load(); }

    const Theme& currentTheme() const { return skins[(size_t) selected.load()]; }
    const std::vector<Theme>& themes() const noexcept { return skins; }
    const Theme& customTheme() const { return skins.back(); }
    /** Replaces the Custom skin (its name and colours, grid opacity included). */
    void setCustomTheme (const Theme& theme);

    /** Stores the grid tone clamped to -1..1 and returns the stored value. */
    float setGridTone (float tone);
    float gridTone() const noexcept { return tone; }

    // Colours of the selected skin.
    juce::Colour background() const;
    juce::Colour accent() const;
    juce::Colour accent2() const;
    juce::Colour playColour() const;
    bool isLight() const;
    juce::Colour surface() const;
    juce::Colour surfaceRaised() const;
    juce::Colour textPrimary() const;
    juce::Colour textSecondary() const;
    juce::Colour textDim() const;
    juce::Colour panelShade() const;
    juce::Colour panelShadeDeep() const;
    juce::Colour buttonFill (juce::Colour defaultColour, bool highlighted) const;
    juce::Colour buttonEdge (juce::Colour defaultColour) const;
    juce::Colour buttonHighlight (juce::Colour defaultColour) const;
    juce::Colour buttonOverlay (juce::Colour defaultColour) const;
    juce::Colour contrastText() const;
    /** Text that reads on `fill` (a highlighted menu row, a filled chip): near-black on a light
        fill, white on a dark one, chosen by the fill's perceived brightness. */
    static juce::Colour readableTextOn (juce::Colour fill);

    // Shades the roll derives from the selected skin. "Toward contrast" darkens on a light skin
    // and lightens on a dark one; every factor is the reciprocal JUCE's darker/brighter use.
    juce::Colour currentNoteColour() const;
    juce::Colour currentNoteFillColour() const;
    juce::Colour dimmedBackground() const;
    juce::Colour keyboardBackground() const;
    juce::Colour rowShadeLight() const;
    juce::Colour rowShadeDark() const;
    juce::Colour rowShadeSaturated() const;
    juce::Colour rowShadeDarker() const;
    /** The colour mixed toward white (positive grid tone) or black (negative), its alpha kept;
        unchanged within 0.001 of a neutral tone. */
    juce::Colour toneAdjusted (juce::Colour colour) const;
    juce::Colour gridLineColour() const;
    juce::Colour gridLineMidColour() const;
    juce::Colour gridLineStrongColour() const;
    juce::Colour gridLineAccentColour() const;
    juce::Colour noteHighlightColour() const;

    /** Sets one colour of the Custom skin (slots 0 background .. 14 topBarBg; others ignored). A
        new background first fixes the lanes' shade when the skin has none, so lanes derived from
        the old background keep their colour. */
    void setCustomColour (int slot, juce::uint32 argb);
    /** Copies every colour of skin `index` into the Custom skin (not its name or grid opacity);
        nothing for a negative index or one that is not below the Custom skin's own. */
    void copyToCustomTheme (int index);

    /** The "Theme" element of the plug-in state: the selection and the Custom skin's colours. */
    std::unique_ptr<juce::XmlElement> writeStateElement() const;
    void readStateElement (const juce::XmlElement& element);

    /** The thirteen skins as built in (tests). */
    static std::vector<Theme> builtInThemes();

    /** Back to the built-in skins, Midnight selected and a neutral grid tone (tests). */
    void resetForTesting();

private:

    float tone = 0.0f;
    std::vector<Theme> skins;
    std::atomic<int> selected { 0 };
    mutable juce::SpinLock customLock; ///< guards the Custom skin against a save on another thread
};
} // namespace glimmerkey::prefs
