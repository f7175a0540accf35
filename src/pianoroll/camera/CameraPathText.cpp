/*
 * Converts the camera path to the text stored with a view and back. Writing gives each point seven
 * comma-separated fields; reading cuts the text at each semicolon and judges every piece on its
 * own, so a damaged one costs only itself. Values are clamped and the points sorted on the way in,
 * because the editing code relies on beat order. Both directions stop at `maxPoints`.
 */
#include "pianoroll/camera/CameraPathText.h"

#include "pianoroll/camera/CameraPath.h"
#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::camerapath
{
namespace
{
/** Handles reach at most this far, in beats and rows. */
constexpr double maxHandle = 1.0e4;

double held (double value, double limit) noexcept
{
    return juce::jlimit (-limit, limit, value);
}
} // namespace

juce::String toText (const std::vector<model::AutomationPoint>& points)
{
    juce::String text;
    // Six decimals, so finer detail is lost in a save. A number that is not finite is written as
    // 0, since fromText would otherwise drop the whole point.
    const auto number = [] (double v) { return juce::String (std::isfinite (v) ? v : 0.0, 6); };
    int written = 0;
    for (const auto& p : points)
    {
        if (written++ >= maxPoints)
            break;
        if (text.isNotEmpty())
            text << ";";
        text << number (p.time) << "," << number (p.value) << "," << number (p.handleInX) << "," << number (p.handleInY) << ","
             << number (p.handleOutX) << "," << number (p.handleOutY) << "," << (p.broken ? "1" : "0");
    }
    return text;
}

std::vector<model::AutomationPoint> fromText (const juce::String& text)
{
    std::vector<model::AutomationPoint> points;
    // Has to outlive the loop, as the pointers below point into it.
    const auto utf8 = text.toStdString();
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end && (int) points.size() < maxPoints)
    {
        const char* const stop = std::find (at, end, ';');
        double fields[7] {};
        int count = 0;
        const char* p = at;
        while (p < stop && count < 7)
        {
            // The number is read from behind a minus sign, which is applied afterwards. A returned
            // pointer still at the start means no digits were read and ends this point.
            const char* const after = platform::CheckedNumbers::readDecimal (*p == '-' ? p + 1 : p, stop, fields[count]);
            if (after == (*p == '-' ? p + 1 : p))
                break;
            if (*p == '-')
                fields[count] = -fields[count];
            ++count;
            p = after;
            if (p < stop && *p == ',')
                ++p;
            else
                break;
        }
        // Exactly seven fields that use up the piece: "1,2" is too short, and an eighth field
        // leaves `p` short of `stop`.
        const bool complete = count == 7 && p == stop;
        const bool finite = std::all_of (std::begin (fields), std::end (fields), [] (double v) { return std::isfinite (v); });
        if (complete && finite)
        {
            model::AutomationPoint point;
            point.time = juce::jlimit (0.0, maxBeat, fields[0]);
            point.value = held (fields[1], maxRows);
            point.handleInX = held (fields[2], maxHandle);
            point.handleInY = held (fields[3], maxHandle);
            point.handleOutX = held (fields[4], maxHandle);
            point.handleOutY = held (fields[5], maxHandle);
            point.broken = fields[6] != 0.0;
            points.push_back (point);
        }
        at = stop < end ? stop + 1 : end;
    }
    // Stable, so points on the same beat keep their saved order.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    return points;
}
} // namespace glimmerkey::pianoroll::camerapath
