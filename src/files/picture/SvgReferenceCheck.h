#pragma once

#include <juce_core/juce_core.h>
#include <pugixml.hpp>

namespace glimmerkey::files
{
/** Why the library's SVG reader would not read `root` in good time, or at all, for the way its
    parts refer to each other; empty when it would. That reader finds every referenced part (a
    <use>'s link, a url(#...) fill or stroke, a gradient's link) by walking the document from its
    start, and reads a <use> of a <use> by calling itself: a <use> that leads back to itself ends
    the program, and twenty thousand links to a part at the document's end take minutes. It also
    reads the whole style sheet again for every property it looks up on an element with a class.

    So a chain of <use> links may not return to where it started nor pass maxSvgUseChain links,
    and the elements the reader would walk for all the links together, and the style-sheet
    characters it would read for all the classes together, are held to budgets (maxSvgLinkVisits,
    maxSvgStyleReads) that it goes through in a fraction of a second. */
juce::String svgReferenceProblem (const pugi::xml_node& root);

/** The most <use> links one <use> may follow. */
constexpr int maxSvgUseChain = 32;
/** The most elements the reader may walk to find referenced parts. */
constexpr double maxSvgLinkVisits = 4.0e6;
/** The most style-sheet characters the reader may read for the classes of its elements. */
constexpr double maxSvgStyleReads = 64.0e6;
} // namespace glimmerkey::files
