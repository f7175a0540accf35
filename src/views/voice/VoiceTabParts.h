#pragma once

#include "views/voice/VoiceKnob.h"
#include "uikit/UiFonts.h"
#include "views/voice/VoicePanelContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace glimmerkey::views
{
struct VoicePanelLayout;

/** One row of a tab as the layout places it: an optional spaced caption over the row, then the
    items side by side. An item's width is in design pixels (0 shares what is left). */
struct VoicePanelRow
{
    struct Item
    {
        juce::Component* component = nullptr;
        int width = 0;
        /** Design pixels taken off the item's top and bottom. */
        int trimY = 0;
        /** Design pixels before the item (-1: the row's item gap). */
        int gapBefore = -1;
    };
    juce::String caption;
    int height = 56;
    std::vector<Item> items;
    /** Design pixels below the row, and between its items. */
    int gapAfter = 4, itemGap = 6;
    /** A row of fixed-width items stands centred in the tab instead of at its left. */
    bool centred = false;
    /** A tab whose controls do not stand in plain rows places them itself: it gets the area left
        for it and the scale, adds what it placed to the layout, and returns the pixels it used. */
    std::function<int (juce::Rectangle<int> area, float scale, VoicePanelLayout& layout)> place {};
};

/** What a tab needs while it builds its controls. */
struct VoiceTabBuild
{
    juce::Component& panel;
    VoicePanelContext& ctx;
    float scale = 1.0f;
    /** Where the knobs' long range tooltips wait for the panel's first layout, which installs them
        (unset: they are set at once). */
    std::vector<std::pair<juce::Component*, juce::String>>* rangeTips = nullptr;

    void knob (juce::Slider& s, double lo, double hi, double step, double start, const juce::String& suffix,
               const juce::String& help) const
    {
        configureSlider (panel, s, lo, hi, step, start, suffix, help, scale, ctx.themes, ctx.preferences);
    }
    /** A knob whose tooltip is a range tooltip: what it does, its lowest and highest end, a tip. */
    void rangeKnob (juce::Slider& s, double lo, double hi, double step, double start, const juce::String& suffix,
                    const juce::String& rangeTooltip) const
    {
        configureSlider (panel, s, lo, hi, step, start, suffix, rangeTips != nullptr ? juce::String() : rangeTooltip, scale,
                         ctx.themes, ctx.preferences);
        if (rangeTips != nullptr)
            rangeTips->push_back ({ &s, rangeTooltip });
    }
    void combo (juce::ComboBox& box, const juce::StringArray& items, int firstId, int selectedId, const juce::String& help) const
    {
        box.clear (juce::dontSendNotification);
        for (int i = 0; i < items.size(); ++i)
            box.addItem (items[i], firstId + i);
        box.setSelectedId (selectedId, juce::dontSendNotification);
        box.setTooltip (help);
        panel.addAndMakeVisible (box);
    }
    void toggle (juce::ToggleButton& b, const juce::String& text, bool on, const juce::String& help) const
    {
        b.setButtonText (text);
        b.setToggleState (on, juce::dontSendNotification);
        b.setTooltip (help);
        panel.addAndMakeVisible (b);
    }
    void button (juce::TextButton& b, const juce::String& text, const juce::String& help) const
    {
        b.setButtonText (text);
        b.setTooltip (help);
        panel.addAndMakeVisible (b);
    }
};

/** The shape every tab has: build its controls, list its rows for the layout and its controls for
    the visibility switch. */
class VoiceTab
{
public:
    virtual ~VoiceTab() = default;
    virtual void build (VoiceTabBuild& b) = 0;
    virtual std::vector<VoicePanelRow> rows() = 0;
    virtual std::vector<juce::Component*> controls() = 0;
    /** The height in design pixels the tab asks the window for, below the content card's top and
        its bottom strip; 0 measures the rows instead. */
    virtual int neededHeight() { return 0; }
    /** Called 30 times a second while the panel lives. */
    virtual void tick() {}
};

/** A combo box's width in design pixels: its widest item in the panel's combo face, plus room
    for the arrow and the insets (28), and at least `min`. */
inline int comboWidthFor (const juce::ComboBox& box, int min)
{
    const auto face = uikit::uiFontSemiBold (12.0f);
    const float uiScale = std::max (face.getHeight() / 12.0f, 0.01f); // the face carries the UI scale
    float widest = 0.0f;
    for (int i = 0; i < box.getNumItems(); ++i)
        widest = std::max (widest, face.getStringWidthFloat (box.getItemText (i)));
    return std::max (min, (int) std::ceil (widest / uiScale) + 28);
}

/** A text button's width in design pixels: its text in the bold 11 face plus 20, at least `min`. */
inline int textButtonWidth (const juce::Button& button, int min)
{
    const auto face = uikit::uiFontBold (11.0f);
    const float uiScale = std::max (face.getHeight() / 11.0f, 0.01f); // the face carries the UI scale
    return std::max (min, (int) std::ceil (face.getStringWidthFloat (button.getButtonText()) / uiScale) + 20);
}

/** The gate level in dB (-72..0) of a linear amplitude; -72 for silence. */
inline double linearToDb (float level) { return level > 0.0f ? std::max (-72.0, 20.0 * std::log10 ((double) level)) : -72.0; }
/** What NOTE ON and NOTE OFF show for a gate level they start from: its dB, not below -60 (a
    closed gate of 0 reads -60). */
inline double gateKnobStartDb (float level) { return level > 0.0f ? std::max (-60.0, 20.0 * std::log10 ((double) level)) : -60.0; }
inline float dbToLinear (double db) { return (float) std::pow (10.0, db / 20.0); }
/** The normalised meter position (-60..0 dB onto 0..1) of a linear level; 0 when not positive. */
inline float levelToMeter (float level)
{
    return level > 0.0f ? (float) ((std::max (20.0 * std::log10 ((double) std::max (level, 0.001f)), -60.0) + 60.0) / 60.0) : 0.0f;
}
} // namespace glimmerkey::views
