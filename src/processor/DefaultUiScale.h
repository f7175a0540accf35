#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
struct SettingsValues;
}

namespace glimmerkey::processor
{

/** The UI scale a new plug-in instance starts with, worked out from the screens: the scale that
    suits the main screen's pixel size and viewing distance, and the largest scale at which the
    plug-in window fits the screen under the mouse pointer. The rules are pure functions of the
    display values; the processor reads none of the desktop itself: the window side installs the
    source of those values (setDisplaySource). */
struct DefaultUiScale
{
    /** One display as the rules see it: areas in logical pixels, physical size in millimetres
        (0 when unknown). */
    struct Display
    {
        juce::Rectangle<int> userArea;  ///< without the task bar
        juce::Rectangle<int> totalArea; ///< task bar included
        double widthMm = 0.0, heightMm = 0.0;
        bool isMain = false;
    };

    /** The scale in percent (100..200, steps of 25) suited to the first main display's pixel
        pitch and size; 100 when there is none or nothing is known about it. */
    static int detectedScalePercent (const std::vector<Display>& displays);

    /** The first of 200, 175, 150, 125, 100 at which the plug-in window fits a user area of this
        size, else 75; 100 when either side is below 200. */
    static int fittingScalePercent (int userWidth, int userHeight);

    /** The display that contains the point, else the one whose centre is nearest, else the first
        main display; null when there are none. */
    static const Display* displayUnder (const std::vector<Display>& displays, juce::Point<int> pointer);

    /** Sets runningAsPlugin and the scale settings of a new instance: in a stand-alone app the
        stored scale (unless the user chose one), in a plug-in the fitting and suggested scales
        for the display under the pointer. Does not save the settings. */
    static void apply (prefs::SettingsValues& settings, bool standalone, const std::vector<Display>& displays,
                       juce::Point<int> pointer);

    /** The displays and the mouse position as the window side read them. */
    struct Readings
    {
        std::vector<Display> displays;
        juce::Point<int> pointer;
    };
    using DisplaySource = std::function<Readings()>;

    /** Installs where new processors read the displays from (the plug-in's entry installs the
        desktop's); without one, a processor sees no display. Set it before the first processor. */
    static void setDisplaySource (DisplaySource source);

    /** The installed source's readings; no display and the pointer at 0, 0 without one. Message thread. */
    static Readings readDisplays();
};

} // namespace glimmerkey::processor
