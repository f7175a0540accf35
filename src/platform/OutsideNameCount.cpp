/*
 * Tallies names against fixed limits. The first limit passed leaves a refusal text, and from then
 * on both counting methods return false before doing any work.
 */
#include "platform/OutsideNameCount.h"

namespace glimmerkey::platform
{
namespace
{
// Commas go in from the right, so the positions still to come stay correct: 16384 has five digits,
// is cut at 2 and gives "16,384".
juce::String withThousands (std::int64_t n)
{
    auto digits = juce::String (n);
    for (int at = digits.length() - 3; at > 0; at -= 3)
        digits = digits.substring (0, at) + "," + digits.substring (at);
    return digits;
}
} // namespace

bool OutsideNameCount::refuse (const juce::String& text)
{
    if (problemText.isEmpty())
        problemText = text;
    return false;
}

bool OutsideNameCount::addContainer (std::int64_t names)
{
    if (! isOk())
        return false;
    if (names > maxPerContainer)
        return refuse (juce::String ("one ") + containerWord + " holds more than " + withThousands (maxPerContainer) + " " + namesWord);
    if (names > smallContainer)
    {
        // A count is at most 4096 here, so the square cannot overflow. One container of 4096 names
        // reaches maxPairs exactly and passes; a further one of 65 is refused.
        pairs += names * names;
        if (pairs > maxPairs)
            return refuse (juce::String ("its ") + containerWord + "s hold too many " + namesWord + " between them");
    }
    return true;
}

bool OutsideNameCount::addName (std::string_view name)
{
    if (! isOk())
        return false;
    // Once the set is full, a name already in it still passes.
    if ((int) distinct.size() >= maxDistinct && distinct.find (name) == distinct.end())
        return refuse ("it uses more than " + withThousands (maxDistinct) + " different names");
    distinct.insert (name);
    return true;
}
} // namespace glimmerkey::platform
