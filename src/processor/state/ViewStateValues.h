#pragma once

#include "processor/state/ViewStateSchema.h"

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
        jassert (std::holds_alternative<T> (slot)); // the handle's type is not the key's
        if (std::holds_alternative<T> (slot))
            slot = ViewValue (std::in_place_type<T>, std::move (newValue));
    }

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
};
} // namespace glimmerkey::processor::state
