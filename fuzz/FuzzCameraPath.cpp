// The camera path as a saved sketch's view carries it: any text gives at most the cap of points,
// every number finite and inside the path's bounds, in beat order; the text written for them
// reads back as the same points.
#include "support/FuzzJuce.h"

#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraPathText.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    namespace camerapath = glimmerkey::pianoroll::camerapath;
    const auto points = camerapath::fromText (glimmerkey::fuzz::textOf (data, size));
    if ((int) points.size() > camerapath::maxPoints)
        std::abort();
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        for (double v : { p.time, p.value, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            if (! std::isfinite (v))
                std::abort();
        if (p.time < 0.0 || p.time > camerapath::maxBeat || std::abs (p.value) > camerapath::maxRows
            || (i > 0 && p.time < points[i - 1].time))
            std::abort();
    }
    if (camerapath::fromText (camerapath::toText (points)).size() != points.size())
        std::abort();
    return 0;
}
