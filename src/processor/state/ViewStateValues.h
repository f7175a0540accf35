#pragma once

#include "processor/state/ViewStateSchema.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::processor::state
{
/** The values of every window key the ViewStateSchema declares, by key. A key declared after the
    values were made reads its start value until it is set. */
class ViewStateValues
{
public:
    /** Every key at the value a new processor starts with. */
    ViewStateValues() = default;

    /** Every key at the value a restore takes when its attribute is absent. */
    static ViewStateValues readerDefaults();

    template <typename T>
    T get (ViewKey<T> key) const
    {
        if (! key.isValid())
            return T {};
        const auto v = value (key.index);
        if (const auto* held = std::get_if<T> (&v))
            return *held;
        jassertfalse; // the handle's type is not the key's
        return T {};
    }

    template <typename T>
    void set (ViewKey<T> key, typename ViewKey<T>::Type newValue)
    {
        if (! key.isValid())
            return;
        auto& slot = slotFor (key.index);
        auto* held = std::get_if<T> (&slot);
        jassert (held != nullptr); // the handle's type is not the key's
        // The window stores every key on each of its ticks, nearly always as it was: an equal
        // value is left alone, so it is neither copied nor counted as a change.
        if (held != nullptr && ! (*held == newValue))
        {
            *held = std::move (newValue);
            ++changes;
        }
    }

    /** Raised by every change of a value (a set to another value, a read): equal counts, read
        from the same values, mean the same values. */
    std::uint64_t changeCount() const noexcept { return changes; }

    /** The value of the key at `index` (a declared index). */
    ViewValue value (int index) const;

    /** Reads one key from the root's attribute of its name: its reader default when absent or
        unreadable, integers held inside the declared range. */
    void readKey (int index, const juce::XmlElement& root);
    /** Whether the key is written, by its declared rule. */
    bool isWritten (int index) const;
    /** Sets the root's attribute of the key's name, in its saved form. */
    void writeKey (int index, juce::XmlElement& root) const;

    /** The keys declared by window parts (after the built-in ones), in declaration order. The
        writer leaves out a key whose name the root already carries. */
    void readDeclaredKeys (const juce::XmlElement& root);
    void writeDeclaredKeys (juce::XmlElement& root) const;

private:
    ViewValue& slotFor (int index);

    bool atReaderDefaults = false;
    std::vector<ViewValue> values;
    std::uint64_t changes = 0;
};
} // namespace glimmerkey::processor::state
