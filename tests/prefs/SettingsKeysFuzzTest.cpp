// settings.json as a hostile or damaged file: every key given values of every kind, and the text
// damaged around its numbers. Reading never trips the sanitisers, and what a read keeps reads
// back the same once written.
#include "platform/OutsideJson.h"
#include "prefs/SettingsKeys.h"
#include "prefs/SettingsValues.h"

#include <gtest/gtest.h>

#include <random>

using namespace glimmerkey;

namespace
{
// One-line text form of the settings, used both to collect the keys and to compare two sets of
// values.
juce::String written (const prefs::SettingsValues& values)
{
    return juce::JSON::toString (juce::var (prefs::SettingsKeys::write (values).get()), true);
}

// Below depth 2 all nine cases can be drawn; at depth 2 the modulus drops to 7, which rules out
// arrays and objects and so ends the recursion.
juce::var randomValue (std::mt19937& random, int depth = 0)
{
    static const char* const texts[] = { "", "abc", "1e99999999999", "-1e-99999999999", "12", "0x10", "nan", "inf", "-",
                                         "99999999999999999999", "true", "/tmp", "ctrl+z", "\xef\xbf\xbd" };
    switch (random() % (depth < 2 ? 9 : 7))
    {
        case 0: return (int) random();
        case 1: return (juce::int64) ((std::uint64_t) random() << 32 | random());
        // The exponent runs from -1050 to 1049, so results range from subnormal or zero up to
        // infinity.
        case 2: return std::ldexp ((double) random(), (int) (random() % 2100) - 1050);
        case 3: return juce::String::fromUTF8 (texts[random() % std::size (texts)]);
        case 4: return random() % 2 == 0;
        case 5: return juce::var();
        // Remainder 0 gives negative zero here.
        case 6: return -(double) (random() % 1000) / 7.0;
        case 7:
        {
            juce::Array<juce::var> array;
            for (int i = (int) (random() % 5); --i >= 0;)
                array.add (randomValue (random, depth + 1));
            return array;
        }
        default:
        {
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            // Up to four properties; names come from a pool of 40, so a repeated name overwrites
            // the earlier value.
            for (int i = (int) (random() % 5); --i >= 0;)
                object->setProperty (juce::String ((int) (random() % 40)), randomValue (random, depth + 1));
            return juce::var (object.get());
        }
    }
}
} // namespace

TEST (SettingsKeysFuzz, AnyValueOfAnyKeyReadsSafelyAndSettles)
{
    const prefs::SettingsValues defaults;
    juce::var defaultsJson;
    ASSERT_TRUE (juce::JSON::parse (written (defaults), defaultsJson).wasOk());
    // The keys come from writing the defaults, so a new setting joins the test as soon as write()
    // emits it for default values.
    const auto keys = defaultsJson.getDynamicObject()->getProperties();
    static const char damage[] = "0123456789-+.eE9999999999999999999 ,:[]{}\"'";

    // A fixed seed makes a failing round repeatable.
    std::mt19937 random (20261217);
    for (int round = 0; round < 200; ++round)
    {
        // Cloned so that one round's replacements do not leak into the next.
        juce::DynamicObject::Ptr object = defaultsJson.getDynamicObject()->clone();
        // One to eight replacements; a key drawn twice keeps the later value.
        for (int i = 1 + (int) (random() % 8); --i >= 0;)
            object->setProperty (keys.getName ((int) (random() % (unsigned) keys.size())), randomValue (random));
        auto text = juce::JSON::toString (juce::var (object.get()), random() % 2 == 0).toStdString();
        // Up to three insertions, each repeating one character 1 to 20 times, at any position
        // including the end. Twenty extra digits can push a number past 64 bits. The -1 keeps the
        // array's terminating null out of the draw.
        for (int d = (int) (random() % 4); --d >= 0;)
            text.insert (random() % (text.size() + 1), 1 + random() % 20, damage[random() % (sizeof (damage) - 1)]);
        SCOPED_TRACE (text.substr (0, 200));

        juce::var root;
        // Refusing damaged text is an acceptable outcome, so the round ends there.
        if (platform::OutsideJson::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), root).failed())
            continue;
        prefs::SettingsValues values;
        prefs::SettingsKeys::read (values, root);

        // What was kept is kept again after writing and reading it back.
        const auto once = written (values);
        juce::var reread;
        // Unlike the damaged input, text produced by write() has to parse.
        ASSERT_TRUE (platform::OutsideJson::parse (once, reread).wasOk());
        prefs::SettingsValues again;
        prefs::SettingsKeys::read (again, reread);
        // The first read may drop or adjust values, so the result is compared with the first
        // written text and not with the input.
        ASSERT_EQ (written (again), once);
    }
}
