#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What a section that another folder adds to the OPTIONS tab draws into: the graphics (null
    while the panel only lays itself out), the UI scale, the accent, and the content column. */
struct DesignSectionContext
{
    juce::Graphics* g = nullptr;
    float scale = 1.0f;
    juce::Colour accent;
    float x = 0.0f, y = 0.0f, width = 0.0f;
    juce::Rectangle<float> clip; ///< the scrolled content's visible area
};

/** The Design panel's own state (fetched with `folderStates.get<DesignState>()`). Its open flag
    is the `design` modal's (the modal records keep it) and its scroll `panels.designModalOffset`, which the
    header menu and the wheel already reach. Tab, slot and colour outlive a close; the theme name
    being typed and the hex field do not. */
struct DesignState
{
    int tab = 0;                 ///< 0 THEMES, 1 LAYOUT, 2 OPTIONS
    juce::Point<float> offset;   ///< the card's drag offset from its default place
    float maxScroll = -1.0f;     ///< the content's largest scroll at the last paint; -1 before one
    /** The THEMES content's height (unscaled) when that tab was last drawn: the card is centred
        by it on every tab, so its top edge stays put when the tab changes. 0: not drawn yet. */
    float themesHeight = 0.0f;
    bool themeNaming = false;
    juce::String themeNameText;  ///< at most 24 characters
    int selectedCustomColour = -1;
    /** The inline hex field over the hex box (none while it is closed). */
    std::unique_ptr<juce::TextEditor> hexField;
    /** The field last closed, off the roll: kept until the next field opens or the roll goes,
        because it is closed from inside its own key handling. */
    std::unique_ptr<juce::TextEditor> closedHexField;
    /** Whether the screen eyedropper is picking; its owner keeps it up to date. */
    bool eyedropperActive = false;

    /** Starts (true) or closes (false) the screen eyedropper; the folder that owns it sets this.
        Left empty, the eyedropper button does nothing. */
    std::function<void (const RollContext&, bool on)> startEyedropper;
    /** The window may refuse a resize asked by a UI scale change (true: refused). */
    std::function<bool()> resizeVeto;
    /** The roll the panel belongs to, for the sections of other folders while the panel paints
        (painting sees no roll context); set whenever the panel takes input. */
    const RollContext* rollContext = nullptr;
    /** A section drawn at the end of the OPTIONS tab: returns the y it ends at. */
    std::function<float (const RollContext&, const DesignSectionContext&)> optionsSection;
    /** A press inside that section's content: true when taken. */
    std::function<bool (const RollContext&, juce::Point<float>)> optionsSectionPress;
};
} // namespace glimmerkey::pianoroll
