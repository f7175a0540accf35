/*
 * Works out a UI scale in percent from display measurements and writes it into the settings. Two
 * independent estimates meet in apply: one from the main screen's pixel pitch and assumed viewing
 * distance, the other from the room on the display under the pointer. A stand-alone app uses the
 * first alone, while a plug-in caps it by the second.
 */
#include "processor/DefaultUiScale.h"

#include "prefs/SettingsValues.h"

#include <cmath>
#include <limits>

namespace glimmerkey::processor
{

int DefaultUiScale::detectedScalePercent (const std::vector<Display>& displays)
{
    const Display* main = nullptr;
    for (const auto& d : displays)
        if (d.isMain)
        {
            main = &d;
            break;
        }
    if (main == nullptr || main->userArea.getWidth() < 200 || main->userArea.getHeight() < 200)
        return 100;

    double factor = 1.0;
    const int totalWidth = main->totalArea.getWidth();
    // Missing or implausible sizes leave the factor at 1.0, which ends as 100 percent.
    if (main->widthMm >= 100.0 && main->heightMm >= 60.0 && totalWidth >= 200)
    {
        const double pitch = main->widthMm / totalWidth; // millimetres per logical pixel
        if (pitch > 0.05 && pitch < 1.5)
        {
            const double diagonalInches = std::hypot (main->widthMm, main->heightMm) / 25.4;
            const double distanceMm = diagonalInches <= 17.5 ? 550.0 : diagonalInches <= 34.0 ? 650.0 : 900.0;
            // A 597 x 336 mm screen 3840 pixels wide has a pitch of about 0.155 and a 27 inch
            // diagonal, so 650 mm applies and the factor is about 1.93, rounded below to 200
            // percent.
            factor = 0.3 / pitch * distanceMm / 650.0;
        }
    }
    const int percent = (int) std::round (factor * 4.0) * 25;
    if (percent < 100)
        return 100;

    // Step down until the window at that scale fits the screen's user area.
    const double W = main->userArea.getWidth(), H = main->userArea.getHeight();
    // The tiny addend keeps an exact fit from failing on rounding. A 1920 x 1040 user area gives
    // about 1.667, so 200 steps past 175 to 150.
    const double fits = std::min ((H - 40.0) / 600.0, W / 960.0) + 1e-6;
    int p = std::min (percent, 200);
    while (p > 100 && p / 100.0 > fits)
        p -= 25;
    return p;
}

int DefaultUiScale::fittingScalePercent (int W, int H)
{
    if (W < 200 || H < 200)
        return 100;
    // Largest first: 1920 x 1040 leaves 1640 x 840, where 150 would need 1920 across but 125 needs
    // only 1600 x 800.
    for (const int n : { 200, 175, 150, 125, 100 })
        if (n * 12.8 <= W - 280 && n * 6.4 <= H - 200)
            return n;
    return 75;
}

const DefaultUiScale::Display* DefaultUiScale::displayUnder (const std::vector<Display>& displays, juce::Point<int> pointer)
{
    for (const auto& d : displays)
        if (d.totalArea.contains (pointer))
            return &d;

    // Reached when the pointer is on no display; on equal distances the earlier one wins. The
    // result points into the caller's vector.
    const Display* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& d : displays)
    {
        const double distance = d.totalArea.getCentre().toDouble().getDistanceFrom (pointer.toDouble());
        if (distance < best)
        {
            best = distance;
            nearest = &d;
        }
    }
    if (nearest != nullptr)
        return nearest;
    for (const auto& d : displays)
        if (d.isMain)
            return &d;
    return nullptr;
}

void DefaultUiScale::apply (prefs::SettingsValues& settings, bool standalone, const std::vector<Display>& displays,
                            juce::Point<int> pointer)
{
    const int detected = detectedScalePercent (displays);
    if (standalone)
    {
        settings.runningAsPlugin = false;
        if (! settings.uiScaleChosen)
            settings.uiScale = juce::jlimit (100, 200, detected);
        return;
    }

    settings.runningAsPlugin = true;
    const auto* display = displayUnder (displays, pointer);
    const int n = display != nullptr ? fittingScalePercent (display->userArea.getWidth(), display->userArea.getHeight())
                                     : 100;
    settings.fitScalePercent = std::min (n, 200);
    // The fit is at least 75, so the limits stay ordered; detected 150 with a fit of 125 suggests
    // 125.
    settings.suggestedScalePercent = juce::jlimit (75, settings.fitScalePercent, std::min (detected, n));
}

namespace
{
DefaultUiScale::DisplaySource& installedSource()
{
    static DefaultUiScale::DisplaySource source;
    return source;
}
} // namespace

void DefaultUiScale::setDisplaySource (DisplaySource source)
{
    installedSource() = std::move (source);
}

DefaultUiScale::Readings DefaultUiScale::readDisplays()
{
    // An empty std::function tests false here; calling it would throw.
    if (const auto& source = installedSource())
        return source();
    return {};
}

} // namespace glimmerkey::processor
