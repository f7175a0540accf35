#pragma once

#include "model/CurvePoints.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A named pair of note colours the user kept. */
struct SavedNoteDesign
{
    juce::String name;
    std::uint32_t colourA = 0xff22c55e, colourB = 0xff16a34a;
    bool gradient = false;
};

/** A named expression gradient the user kept. */
struct SavedNoteGradient
{
    juce::String name;
    std::vector<model::GradientStop> stops;
};

/** The Note Design panel's working state (fetched with `folderStates.get<NoteDesignPicker>()`).
    The note it designs and whether it shows the default design are `NoteDesignPanelState`, which
    the CC-lane menu reads too; the default design for new notes is `look.design`. */
struct NoteDesignPicker
{
    bool open = false;
    bool brushMode = false;
    bool savedUsesDefault = true; ///< what brush mode replaced, put back when it ends
    int savedTab = 0;
    int tab = 0; ///< 0 Colour, 1 Style, 2 Expression
    bool gradient = false;
    bool editingBottom = false;
    float hue = 0.33f, saturation = 0.7f, value = 0.75f;
    std::uint32_t colourA = 0xff22c55e, colourB = 0xff16a34a;

    std::vector<SavedNoteDesign> savedDesigns;
    std::vector<SavedNoteGradient> savedGradients;

    bool designNaming = false, gradientNaming = false;
    juce::String designNameText, gradientNameText;

    bool cardDragging = false;
    juce::Point<float> offset, dragStart;
    bool svDragging = false, hueDragging = false, widthDragging = false, stopDragging = false;
    int selectedStop = -1;
    int rangeDrag = 0; ///< 1 or 2 while the low or high pitch-range line is dragged

    bool anyDrag() const noexcept { return cardDragging || svDragging || hueDragging || widthDragging || stopDragging || rangeDrag != 0; }
};

namespace notedesign
{
/** The six built-in designs: names and colour pairs. */
struct BuiltInDesign
{
    const char* name;
    std::uint32_t a, b;
};
inline constexpr BuiltInDesign builtInDesigns[6] = {
    { "Green", 0xff4ade80, 0xff16a34a }, { "Blue", 0xff60a5fa, 0xff1d4ed8 }, { "Purple", 0xffa78bfa, 0xff7c3aed },
    { "Amber", 0xfffbbf24, 0xffd97706 }, { "Red", 0xfff87171, 0xffdc2626 },  { "Cyan", 0xff67e8f9, 0xff0891b2 },
};
inline constexpr std::uint32_t pointColours[8] = { 0xfffbbf24, 0xffef4444, 0xff22c55e, 0xff60a5fa,
                                                   0xffa78bfa, 0xff67e8f9, 0xfff472b6, 0xfff1f5f9 };
/** The expression sources of the six buttons, in order Vel, Pitch, Press, Slide, Pan, CC. */
inline constexpr int sourceValues[6] = { 1, 3, 4, 5, 6, 7 };
inline constexpr const char* sourceLabels[6] = { "Vel", "Pitch", "Press", "Slide", "Pan", "CC" };
inline constexpr int maxNameLength = 20;
} // namespace notedesign
} // namespace glimmerkey::pianoroll
