/*
 * Moves voice profiles to and from XML and answers questions about their vowels. createXml and
 * fromXml form a pair: an attribute added to one needs its counterpart in the other, or it is lost
 * on a save and reload. Numbers read from a file pass through checks that turn unusable text into
 * 0, so the float fields stay finite. The vowels have one fixed order, shared by the name and hint
 * tables, the profile's array and the XML elements.
 */
#include "voice/profile/VoiceProfile.h"

#include "platform/CheckedNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::voice
{
namespace
{
// The index is the vowel's identity throughout: reordering these entries would give the vowels in
// saved files other names.
constexpr const char* names[VoiceProfile::vowelCount] = { "OO", "OH", "AH", "EH", "EE" };
constexpr const char* hints[VoiceProfile::vowelCount] = { "as in b-OO-t", "as in b-OA-t", "as in f-A-ther", "as in b-E-d", "as in b-EE-t" };

/** A value read as a float: 0 for a non-finite one and for one past the float range (a formant
    of 1e50 would become an infinity). */
float asFloat (double v) noexcept
{
    // The range test comes before the cast because converting a double beyond float's range is
    // undefined.
    return std::isfinite (v) && std::abs (v) <= (double) std::numeric_limits<float>::max() ? (float) v : 0.0f;
}

/** A number attribute, with unparsable, non-finite or out-of-range text read as 0. */
float number (const juce::XmlElement& e, const char* name, float fallback)
{
    // The fallback is for an absent attribute only: a missing noiseFloorDb gives -100, while one
    // with unreadable text gives 0.
    if (! e.hasAttribute (name))
        return fallback;
    return asFloat (platform::CheckedNumbers::doubleAttribute (e, name));
}
} // namespace

// Copies the fields and exchanges only the name, so the moved-from profile is left holding this
// one's old name. The list is written by hand: a field missing from it would silently keep its old
// value, for example when VoiceCalibrator::start assigns a fresh profile.
VoiceProfile& VoiceProfile::operator= (VoiceProfile&& other) noexcept
{
    vowels = other.vowels;
    name.swapWith (other.name);
    noiseFloorDb = other.noiseFloorDb;
    quietPeakDb = other.quietPeakDb;
    loudPeakDb = other.loudPeakDb;
    haveLevels = other.haveLevels;
    gateOnDb = other.gateOnDb;
    gateOffDb = other.gateOffDb;
    loudFloorDb = other.loudFloorDb;
    inputGainDb = other.inputGainDb;
    haveChain = other.haveChain;
    pitchLoNote = other.pitchLoNote;
    pitchHiNote = other.pitchHiNote;
    return *this;
}

const char* VoiceProfile::vowelName (int index) noexcept
{
    // An index outside the table is clamped, so -1 gives "OO" and 9 gives "EE".
    return names[std::clamp (index, 0, vowelCount - 1)];
}

std::unique_ptr<juce::XmlElement> VoiceProfile::createXml() const
{
    auto root = std::make_unique<juce::XmlElement> ("VoiceProfile");
    root->setAttribute ("name", name);
    root->setAttribute ("noiseFloorDb", noiseFloorDb);
    root->setAttribute ("quietPeakDb", quietPeakDb);
    root->setAttribute ("loudPeakDb", loudPeakDb);
    root->setAttribute ("haveLevels", haveLevels ? 1 : 0);
    root->setAttribute ("gateOnDb", gateOnDb);
    root->setAttribute ("gateOffDb", gateOffDb);
    root->setAttribute ("loudFloorDb", loudFloorDb);
    root->setAttribute ("inputGainDb", inputGainDb);
    root->setAttribute ("haveChain", haveChain ? 1 : 0);
    root->setAttribute ("pitchLoNote", pitchLoNote);
    root->setAttribute ("pitchHiNote", pitchHiNote);
    for (int i = 0; i < vowelCount; ++i)
    {
        const auto& v = vowels[(size_t) i];
        auto* e = root->createNewChildElement ("Vowel");
        // Written for people reading the file; fromXml goes by the order of the elements and does
        // not look at this name.
        e->setAttribute ("name", names[i]);
        e->setAttribute ("f1", v.f1);
        e->setAttribute ("f2", v.f2);
        e->setAttribute ("f1Spread", v.f1Spread);
        e->setAttribute ("f2Spread", v.f2Spread);
        e->setAttribute ("brightness", v.brightness);
        e->setAttribute ("reso", v.reso);
        e->setAttribute ("f0", v.f0);
        e->setAttribute ("reps", v.reps);
        for (int reg = 0; reg < 2; ++reg)
        {
            const auto& shape = v.shapes[(size_t) reg];
            // A register without a measurement gets no element. The reg attribute lets fromXml put
            // a lone high shape back in its own slot.
            if (shape.reps <= 0 || shape.f0 <= 0.0f)
                continue;
            auto* s = e->createNewChildElement ("Shape");
            s->setAttribute ("reg", reg);
            s->setAttribute ("f0", shape.f0);
            s->setAttribute ("reps", shape.reps);
            juce::StringArray values;
            // Five decimals shorten the text and round the shape slightly: 0.123456 is saved as
            // 0.12346.
            for (float x : shape.v)
                values.add (juce::String (x, 5));
            s->setAttribute ("v", values.joinIntoString (" "));
        }
    }
    return root;
}

// The top-level attributes are all overwritten, but a vowel or shape with no element in the file
// keeps its present values. Load into a newly constructed profile if nothing old may remain.
void VoiceProfile::fromXml (const juce::XmlElement& e)
{
    name = e.getStringAttribute ("name");
    noiseFloorDb = number (e, "noiseFloorDb", -100.0f);
    quietPeakDb = number (e, "quietPeakDb", 0.0f);
    loudPeakDb = number (e, "loudPeakDb", 0.0f);
    pitchLoNote = number (e, "pitchLoNote", 0.0f);
    pitchHiNote = number (e, "pitchHiNote", 0.0f);
    haveLevels = platform::CheckedNumbers::intAttribute (e, "haveLevels") != 0;
    gateOnDb = number (e, "gateOnDb", 0.0f);
    gateOffDb = number (e, "gateOffDb", 0.0f);
    loudFloorDb = number (e, "loudFloorDb", 0.0f);
    inputGainDb = number (e, "inputGainDb", 999.0f);
    haveChain = platform::CheckedNumbers::intAttribute (e, "haveChain") != 0;

    int index = 0;
    for (auto* child : e.getChildWithTagNameIterator ("Vowel"))
    {
        // A file with more than five Vowel elements is still accepted; the surplus is ignored.
        if (index >= vowelCount)
            break;
        auto& v = vowels[(size_t) index++];
        v.f1 = number (*child, "f1", 0.0f);
        v.f2 = number (*child, "f2", 0.0f);
        v.f1Spread = number (*child, "f1Spread", 0.0f);
        v.f2Spread = number (*child, "f2Spread", 0.0f);
        v.brightness = number (*child, "brightness", 0.0f);
        v.reso = number (*child, "reso", 0.0f);
        v.f0 = number (*child, "f0", 0.0f);
        v.reps = platform::CheckedNumbers::intAttribute (*child, "reps");
        for (auto* s : child->getChildWithTagNameIterator ("Shape"))
        {
            // The clamp keeps a bad reg inside the two slots: 7 lands in slot 1 and -3 in slot 0.
            // If two elements name the same slot, the later one overwrites the earlier.
            auto& shape = v.shapes[(size_t) std::clamp (platform::CheckedNumbers::intAttribute (*s, "reg"), 0, 1)];
            shape.f0 = number (*s, "f0", 0.0f);
            shape.reps = platform::CheckedNumbers::intAttribute (*s, "reps");
            juce::StringArray values;
            values.addTokens (s->getStringAttribute ("v"), " ", "");
            // Repeated spaces produce empty tokens, which would otherwise be read as values and
            // shift the rest along.
            values.removeEmptyStrings();
            // Values past the sixteenth are dropped; with fewer than sixteen, the remaining places
            // keep what they held.
            for (int k = 0; k < std::min (16, values.size()); ++k)
            {
                shape.v[(size_t) k] = asFloat (platform::CheckedNumbers::doubleValue (values[k]));
            }
        }
    }
}

// One vowel without reps, F1 or F2 makes the whole profile incomplete. calibrationStatus relies on
// this: its minimum and maximum then cover only positive formants.
bool vowelCalibrationComplete (const VoiceProfile& profile) noexcept
{
    return std::all_of (profile.vowels.begin(), profile.vowels.end(),
                        [] (const VoiceProfile::Vowel& v) { return v.reps > 0 && v.f1 > 0.0f && v.f2 > 0.0f; });
}

float formantAxisPosition (float value, float low, float high) noexcept
{
    // The position is logarithmic, so equal frequency ratios cover equal distances: on an axis
    // from 300 to 1200 Hz, 600 Hz sits at 0.5. Raising the ratio to at least 1.01 keeps the
    // divisor above zero when high is equal to low or below it. Both value and low must be
    // positive for the logarithm; results outside the axis are held to 0 or 1.
    return std::clamp (std::log (value / low) / std::log (std::max (high / low, 1.01f)), 0.0f, 1.0f);
}

const char* vowelHint (int index) noexcept
{
    // Clamped in the same way as vowelName, so the two agree on any index.
    return hints[std::clamp (index, 0, VoiceProfile::vowelCount - 1)];
}
} // namespace glimmerkey::voice
