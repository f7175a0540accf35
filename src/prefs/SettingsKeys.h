#pragma once

#include "prefs/SettingsValues.h"

namespace glimmerkey::prefs
{
/** The keys of settings.json: one table, in the order the file is written, that says for every
    key how it is read (conversion, clamp, allowed set or filter) and how it is written. */
struct SettingsKeys
{
    /** Reads every key from a parsed settings.json. A root that is not an object gives every key
        its load default, and so does a value of the wrong type (a text where a number belongs).
        Applies the migrations of older files at the end. Returns the keys whose values were of the
        wrong type. */
    static juce::StringArray read (SettingsValues& values, const juce::var& root);

    /** A new object holding every persisted key in file order (shortcuts and modifiers are the
        caller's). */
    static juce::DynamicObject::Ptr write (const SettingsValues& values);

    /** Numbers from outside: a double or a 64-bit value out of range is clamped, not wrapped,
        and a non-finite number gives `fallback`. */
    static int toInt (const juce::var& value, int fallback = 0);
    static juce::int64 toInt64 (const juce::var& value, juce::int64 fallback = 0);
};
} // namespace glimmerkey::prefs
