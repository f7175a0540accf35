/*
 * Turns the synthesiser's pitch curves and wavetable samples into text and back. Writing costs a
 * little precision: five decimals for a curve, 16 bits for a sample. The functions share no state,
 * and the two readers check their input as they go: a broken piece costs a curve one point, while
 * a data text that fails a check gives no samples at all.
 */
#include "instruments/synth/SynthStateText.h"

#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments::stateText
{
juce::String curveToText (const std::vector<model::PitchPoint>& points)
{
    juce::StringArray pieces;
    for (const auto& p : points)
    {
        juce::StringArray fields;
        for (double v : { p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY })
            fields.add (juce::String (v, 5));
        fields.add (p.broken ? "1" : "0");
        pieces.add (fields.joinIntoString (","));
    }
    return pieces.joinIntoString (";");
}

std::vector<model::PitchPoint> curveFromText (const juce::String& text)
{
    std::vector<model::PitchPoint> points;
    if (text.isEmpty())
        return points;
    const auto pieces = juce::StringArray::fromTokens (text, ";", {});
    for (const auto& piece : pieces)
    {
        // The cap counts points kept, not pieces read, and comes before the sort: an over-long
        // text keeps its first 4096 usable pieces, not the 4096 earliest times.
        if ((int) points.size() >= maxPoints)
            break;
        const auto fields = juce::StringArray::fromTokens (piece, ",", {});
        if (fields.size() < 2)
            continue;
        model::PitchPoint p;
        p.time = platform::CheckedNumbers::doubleValue (fields[0]);
        p.pitch = platform::CheckedNumbers::doubleValue (fields[1]);
        if (fields.size() >= 7)
        {
            p.handleInX = platform::CheckedNumbers::doubleValue (fields[2]);
            p.handleInY = platform::CheckedNumbers::doubleValue (fields[3]);
            p.handleOutX = platform::CheckedNumbers::doubleValue (fields[4]);
            p.handleOutY = platform::CheckedNumbers::doubleValue (fields[5]);
            p.broken = fields[6] == "1";
        }
        // This has to come before the clamp and the sort: a NaN passes through std::clamp
        // unchanged, and comparing it would break the ordering std::stable_sort relies on.
        if (! (std::isfinite (p.time) && std::isfinite (p.pitch) && std::isfinite (p.handleInX) && std::isfinite (p.handleInY)
               && std::isfinite (p.handleOutX) && std::isfinite (p.handleOutY)))
            continue;
        p.time = std::clamp (p.time, 0.0, 1.0);
        points.push_back (p);
    }
    // Points that share a time, such as a vertical step, keep the order they have in the text.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    return points;
}

juce::String encodeWavetableSamples (const std::vector<float>& samples)
{
    juce::MemoryBlock bytes (samples.size() * 2);
    auto* out = static_cast<juce::uint8*> (bytes.getData());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Converting a NaN to int is undefined, so non-finite samples become 0 first. A sample of
        // 0.5 gives 16383.5, rounds to 16384 and is stored as bytes 0x00, 0x40.
        const float scaled = std::isfinite (samples[i]) ? samples[i] * 32767.0f : 0.0f;
        const auto v = (int) std::clamp (std::round (scaled), -32767.0f, 32767.0f);
        const auto u = (juce::uint16) (juce::int16) v;
        out[2 * i] = (juce::uint8) (u & 0xff);
        out[2 * i + 1] = (juce::uint8) (u >> 8);
    }
    return bytes.toBase64Encoding();
}

std::vector<float> decodeWavetableSamples (const juce::String& text, size_t maxBytes)
{
    // JUCE's form is "<byte count>.<characters>"; the decoder sizes its block from the count
    // before reading a character, so a hostile count is refused here first.
    const int dot = text.indexOfChar ('.');
    if (dot <= 0)
        return {};
    const auto countText = text.substring (0, dot).trim();
    if (countText.isEmpty() || ! countText.containsOnly ("0123456789") || countText.length() > 12)
        return {};
    const auto claimed = (size_t) countText.getLargeIntValue();
    if (claimed > maxBytes)
        return {};
    juce::MemoryBlock bytes;
    if (! bytes.fromBase64Encoding (text))
        return {};
    const auto* in = static_cast<const juce::uint8*> (bytes.getData());
    std::vector<float> samples (bytes.getSize() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // The cast to int16 brings the sign back: bytes 0x01, 0x80 make 0x8001, which is -32767
        // and reads as -1.0.
        const auto v = (juce::int16) (juce::uint16) (in[2 * i] | (in[2 * i + 1] << 8));
        samples[i] = (float) v / 32767.0f;
    }
    return samples;
}
} // namespace glimmerkey::instruments::stateText
