#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::editor
{
/** One display as the window's sizing maths sees it (logical pixels). */
struct DisplayArea
{
    juce::Rectangle<int> user, total;
    double scale = 1.0;
    bool isMain = false;

    /** A display is sized by only when its user area is more than 200 pixels in both directions;
        an empty or tiny report leaves sizes alone rather than squeezing the window to nothing. */
    bool isUsable() const noexcept { return user.getWidth() > 200 && user.getHeight() > 200; }
};

using DisplayList = std::vector<DisplayArea>;

/** The editor's resize limits. */
struct SizeLimits
{
    int minWidth = 320, minHeight = 240, maxWidth = 2000, maxHeight = 1200;
};

/** The size the window opens at, and its limits. */
struct InitialSize
{
    int width = 0, height = 0;
    SizeLimits limits;
};

/** The union of every display's total area (empty without displays). */
juce::Rectangle<int> unionOfDisplays (const DisplayList& displays);
/** The display holding the largest part of `bounds`; null when none overlaps it. */
const DisplayArea* displayWithLargestPart (const DisplayList& displays, juce::Rectangle<int> bounds);
/** The display whose total area contains the point; null when none does. */
const DisplayArea* displayContaining (const DisplayList& displays, juce::Point<int> point);
/** The main display, else the first; null without displays. */
const DisplayArea* mainDisplay (const DisplayList& displays);

/** The window's minimum size at a UI scale before any display is considered: 600 x 400 scaled. */
juce::Point<int> scaledMinimumSize (float uiScale);

/** The size the window opens at from its saved size: raised to the minimum, held inside the
    chosen display's user area (40 pixels kept for the task bar), and never above the maxima, so a
    saved size cannot make the window larger than the screens or too small to use. A saved size
    that is not positive counts as none. */
InitialSize initialWindowSize (int savedWidth, int savedHeight, float uiScale, const DisplayList& displays,
                               const DisplayArea* chosen);

/** The resize limits for a wanted size: the scaled minimum, lowered to fit the display; maxima
    of the displays' union plus 64 pixels, and 200 pixels more than the wanted size. */
SizeLimits sizeLimitsFor (int wantedWidth, int wantedHeight, float uiScale, const DisplayList& displays,
                          const DisplayArea* display);

/** Keeps a size inside the user area of the display that shows most of the component, `margin`
    pixels in from the right and bottom edges; honours the minimum as far as the area allows,
    always allows 320 x 240. Leaves the size alone (false) without a display or when its user
    area is less than 200 pixels either way. True when the size changed. */
bool clampSizeToDisplay (int& width, int& height, juce::Rectangle<int> screenBounds, const DisplayList& displays,
                         int minWidth, int minHeight, int margin);

/** The window's bounds when it leaves full screen: the saved bounds when they fit the area, else
    a 1280 x 860 window (smaller on a small area) centred in it; kept inside the area. */
juce::Rectangle<int> boundsAfterFullscreen (juce::Rectangle<int> saved, juce::Rectangle<int> area);

/** What fitting the window around a hosted plug-in's editor needs. */
struct PluginFitInput
{
    int pluginWidth = 0, pluginHeight = 0;
    double displayScale = 1.0;
    int synthViewWidth = 0, synthViewHeight = 0;
    int editorWidth = 0, editorHeight = 0;
    int headerMargin = 28;
    float uiScale = 1.0f;
    bool exact = false;
    juce::Rectangle<int> userArea; ///< of the display under the editor's centre; empty when none
};

/** The window size that shows the plug-in's editor whole: exact fits either way, otherwise the
    window only grows. Never above the display's user area. */
juce::Point<int> fitSizeForPluginEditor (const PluginFitInput& input);

/** What growing the window around a synth editor that has just been attached needs. */
struct AttachedEditorGrowInput
{
    int pluginWidth = 0, pluginHeight = 0;
    double displayScale = 1.0; ///< of the display under the window's centre
    float uiScale = 1.0f;
    bool stripVisible = false; ///< the parameter strip shows above the editor
    int windowWidth = 0, windowHeight = 0;
    juce::Rectangle<int> userArea; ///< of the display under the window's centre; empty when none
};

/** The window size once a newly loaded synth's editor is in: room for the editor, the header, the
    margins and the strip, at least 900 x 400, never smaller than the window is (it only grows)
    and never larger than the display's user area. A very large editor on a high-density display
    counts in logical pixels. */
juce::Point<int> windowSizeForAttachedEditor (const AttachedEditorGrowInput& input);
} // namespace glimmerkey::editor
