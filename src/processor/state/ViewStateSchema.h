#pragma once

#include "processor/state/ViewKey.h"

#include <climits>
#include <deque>
#include <mutex>
#include <type_traits>

namespace glimmerkey::processor::state
{
/** What the saved state knows of one window value. */
struct ViewKeyDeclaration
{
    juce::String name;         ///< the root attribute's name
    ViewValue readerDefault;   ///< taken when the attribute is absent or unreadable
    ViewValue initialValue;    ///< what a new processor starts with
    int minimum = INT_MIN;     ///< integer values read are held inside minimum..maximum
    int maximum = INT_MAX;
    bool writtenWhenNonNegative = false; ///< an integer written only when 0 or more
    int writtenWithKey = -1;   ///< written only while this text key is not empty (-1: always)
};

/** The process-wide list of the window values that are saved with the sketch.

    The first keys are the window values the saved format has always held; the root-attribute
    table writes and reads each of them at its own place among the processor's attributes. Keys a
    window part declares later are written after every other root attribute, in the order they
    were declared, and read back the same way. Declare them once per process before any state is
    read (the window's registration function, which the plug-in entry runs), so that a host that
    saves without ever opening the window still writes them back. */
class ViewStateSchema
{
public:
    static ViewStateSchema& instance();

    /** Declares a window value, or finds the one of that name already declared (its type must
        match). The name must be a valid attribute name that no other root attribute uses; an
        invalid name gives an invalid handle, which reads the type's default and ignores writes. */
    template <typename T>
    ViewKey<T> declare (const juce::String& name, T readerDefault)
    {
        return declare<T> (name, readerDefault, readerDefault);
    }

    template <typename T>
    ViewKey<T> declare (const juce::String& name, T readerDefault, T initialValue)
    {
        static_assert (std::is_constructible_v<ViewValue, T>, "a view key holds int, double, float, bool, uint32 or String");
        ViewKeyDeclaration declaration;
        declaration.name = name;
        declaration.readerDefault = ViewValue (std::in_place_type<T>, readerDefault);
        declaration.initialValue = ViewValue (std::in_place_type<T>, initialValue);
        return ViewKey<T> { add (std::move (declaration)) };
    }

    /** The index of the key of that name, or -1. */
    int find (const juce::String& name) const;

    int size() const;
    /** Keys below this index have their place among the processor's own root attributes. */
    int builtInCount() const noexcept { return numBuiltIn; }

    /** A copy of one key's declaration (index inside 0..size()-1). */
    ViewKeyDeclaration declaration (int index) const;

    /** Declares a key; the index of the existing one when the name is taken by a key of the same
        kind, -1 when the name is invalid or taken by another kind. */
    int add (ViewKeyDeclaration declaration);

    /** Forgets every key declared after the built-in ones (tests that declare their own). */
    void forgetDeclaredKeysForTesting();

private:
    ViewStateSchema();

    mutable std::mutex lock;
    std::deque<ViewKeyDeclaration> keys; // a deque: declarations never move once added
    int numBuiltIn = 0;
};
} // namespace glimmerkey::processor::state
