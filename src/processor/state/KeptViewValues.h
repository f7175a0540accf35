#pragma once

#include "processor/state/ViewStateValues.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor::state
{
/** The window's saved values (every key the view-state schema declares) as a document of their
    own, apart from the sketch: the stand-alone app writes it alone after a scroll or a zoom, and
    lays it over the kept sketch's own values when it starts. A key whose rule leaves it unwritten
    is named in an "Unset" child, so laying the document over a root removes it there too. */
std::unique_ptr<juce::XmlElement> writeViewDocument (const ViewStateValues& values, const juce::String& tag);

/** The values as the state would write them, as one text (telling whether they changed). */
juce::String viewValuesText (const ViewStateValues& values);

/** Lays a view document over a saved state's root: each declared key it holds replaces the
    root's attribute, each it names as unset is removed; other attributes (and anything the
    document holds that is not a declared key) are left alone. */
void layViewOver (juce::XmlElement& root, const juce::XmlElement& view);
} // namespace glimmerkey::processor::state
