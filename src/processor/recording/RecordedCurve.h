#pragma once

#include <cstddef>
#include <vector>

namespace glimmerkey::processor
{
/** One curve of a note being recorded: (beat, value) points as they arrive, thinned on the way.

    Its storage is reserved once on the message thread and never grows on the audio thread: a
    curve that reaches its capacity drops every second point and goes on at half the resolution,
    so a note held with endless expression stays within bounds. */
class RecordedCurve
{
public:
    struct Point
    {
        double beat = 0.0;
        double value = 0.0;
    };

    /** Points a curve holds before it is halved. */
    static constexpr std::size_t capacity = 4096;

    /** Message thread: reserves the storage. */
    void reserve() { points.reserve (capacity); }

    /** Adds a point unless it is too close to the last one (see the comment in the source). */
    void add (double beat, double value, double minBeatStep, double minValueStep) noexcept;

    /** Appends without thinning (first points of a note). */
    void append (double beat, double value) noexcept;

    void clear() noexcept { points.clear(); }
    bool empty() const noexcept { return points.empty(); }
    std::size_t size() const noexcept { return points.size(); }
    const Point& back() const noexcept { return points.back(); }
    const std::vector<Point>& getPoints() const noexcept { return points; }

private:
    void halve() noexcept;

    std::vector<Point> points;
};

/** The four curves of a recorded note, handed between the threads as one block of storage. */
struct RecordedCurves
{
    RecordedCurve pitch, pressure, slide, pan;

    void reserve()
    {
        pitch.reserve();
        pressure.reserve();
        slide.reserve();
        pan.reserve();
    }

    void clear() noexcept
    {
        pitch.clear();
        pressure.clear();
        slide.clear();
        pan.clear();
    }
};
} // namespace glimmerkey::processor
