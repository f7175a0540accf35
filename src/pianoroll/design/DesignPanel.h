#pragma once

#include "pianoroll/design/DesignState.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace glimmerkey::prefs
{
struct Theme;
struct SavedTheme;
} // namespace glimmerkey::prefs

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;
struct RollPress;
struct RollState;
class RollGeometry;

/** The "Design" card over the roll: colour themes and custom colours (THEMES), the sizes and tones
    of notes, grid and playhead (LAYOUT), display switches (OPTIONS) and the UI scale. One walk over
    the card lays it out and, given a Graphics, paints it, so presses test exactly what was drawn;
    a rectangle of something not drawn is empty and never hit. */
namespace designpanel
{
/** The LAYOUT tab's sliders, in the order their rectangles are kept. */
enum Slider
{
    gridOpacitySlider,
    noteThicknessSlider,
    pointSizeSlider,
    playheadOpacitySlider,
    playheadSizeSlider,
    gridToneSlider,
    shadingDepthSlider,
    sliderCount
};

/** Everything the card shows, read afresh for each paint and press. */
struct Inputs
{
    float rollWidth = 0.0f, rollHeight = 0.0f, scale = 1.0f;
    juce::Point<float> offset, mouse { -1.0e6f, -1.0e6f };
    float scroll = 0.0f;
    int tab = 0;
    float themesHeight = 0.0f; ///< THEMES content as last drawn, unscaled; 0: measure it now
    juce::Colour accent { 0xff22c55e };
    const std::vector<prefs::Theme>* themes = nullptr;
    int currentTheme = 0;
    const std::vector<prefs::SavedTheme>* savedThemes = nullptr;
    bool themeNaming = false;
    juce::String themeNameText;
    int selectedSlot = -1;
    float hue = 0.0f, saturation = 0.0f, brightness = 0.0f;
    bool hexFieldOpen = false, eyedropperActive = false;
    float gridOpacity = 0.65f, noteThickness = 0.35f, semitoneHeight = 10.0f, pointSize = 10.0f;
    float playheadOpacity = 1.0f, playheadSize = 2.0f, gridTone = 0.0f, shadingDepth = 1.0f;
    int noteShading = 0, bentNoteShading = 0;
    bool cleanUi = false, flatBackground = false, realisticKeys = false;
    int uiScalePercent = 100;
    std::function<float (const DesignSectionContext&)> optionsSection;
};

/** Where everything lies. */
struct Layout
{
    juce::Rectangle<float> card, header, close, clip, optionsSection;
    std::array<juce::Rectangle<float>, 4> tabs; ///< the fourth stays empty
    std::array<juce::Rectangle<float>, 6> scaleButtons;
    std::array<float, 3> contentHeight {}; ///< each tab's content, unscaled px
    float maxScroll = 0.0f, scroll = 0.0f;
    std::array<juce::Rectangle<float>, 15> themeTiles, slots;
    juce::Rectangle<float> saveButton, savedBox, okButton, hexBox, eyedropper;
    std::array<juce::Rectangle<float>, 3> bars; ///< hue, saturation, brightness
    std::array<juce::Rectangle<float>, sliderCount> sliders;
    std::array<juce::Rectangle<float>, 4> shading;
    std::array<juce::Rectangle<float>, 3> mpeShading;
    std::array<juce::Rectangle<float>, 3> switches; ///< Clean UI, Flat Background, Realistic Keys
};

inline constexpr int scaleValues[6] = { 75, 100, 125, 150, 175, 200 };
inline constexpr const char* slotLabels[15] = { "Roll", "Ruler", "Accent", "Acc 2", "Note Lo", "Grid", "Playhead", "On",
                                                "Button", "Note Hi", "Nav", "Lanes", "Ruler Alt", "Toolbar", "Top Bar" };

/** Lays the card out; with `g` it also paints it. */
Layout build (const Inputs& in, juce::Graphics* g = nullptr);
Inputs inputsOf (const RollContext& context);
/** The panel's paint pass. */
juce::Rectangle<int> paint (const RollPaintContext& c, DesignState& design);

/** Whether `p` lies on one of the card's controls; the saved-themes box counts only when a theme
    is saved. */
bool hitsControl (const Layout& l, juce::Point<float> p, bool anySavedTheme);

/** The colour a custom slot shows of a theme (derived colours where the theme sets none). */
juce::Colour slotColour (const prefs::Theme& theme, int slot);
/** Whether the theme grid shows a theme (three are left out unless current). */
bool showsThemeTile (const prefs::Theme& theme, bool current);

// The LAYOUT tab's value texts and slider positions.
juce::String noteThicknessText (float value, float semitoneHeight);
juce::String pointSizeText (float value);
juce::String gridToneText (float tone);
float noteThicknessPosition (float value);
} // namespace designpanel
} // namespace glimmerkey::pianoroll
