#include "voice/engine/VoiceEngineSettings.h"

#include <cstddef>

namespace glimmerkey::voice
{
VoiceEngineSettings::VoiceEngineSettings()
{
    struct RouteDefaults
    {
        bool on;
        int target;
        float smooth;
    };
    // LOUD goes to channel pressure and OPEN to CC74 by default; the rest start off.
    static constexpr RouteDefaults defaults[routeCount] = {
        { true, -1, 0.35f },  { true, 74, 0.1f },  { false, 76, 0.1f },  { false, 75, 0.1f },
        { false, 2, 0.25f },  { false, 11, 0.15f }, { false, 16, 0.15f }, { false, 3, 0.3f },
        { false, 1, 0.25f },  { false, 2, 0.35f },  { false, 16, 0.2f },
    };
    for (int k = 0; k < routeCount; ++k)
    {
        routeOn[(std::size_t) k].store (defaults[k].on);
        routeTarget[(std::size_t) k].store (defaults[k].target);
        routeSmooth[(std::size_t) k].store (defaults[k].smooth);
        routeInvert[(std::size_t) k].store (false);
        routeReleaseMs[(std::size_t) k].store (0);
        routeCcScope[(std::size_t) k].store (0);
    }
    // Population-average vowel points until a calibrated profile replaces them.
    static constexpr float vowelDefaults[5][2] = { { 0.14f, 0.17f }, { 0.06f, 0.93f }, { 0.59f, 0.76f }, { 0.84f, 0.35f }, { 0.64f, 0.14f } };
    for (std::size_t i = 0; i < 5; ++i)
    {
        vowelPointF1[i].store (vowelDefaults[i][0]);
        vowelPointF2[i].store (vowelDefaults[i][1]);
    }
}
} // namespace glimmerkey::voice
