#pragma once

#include <pugixml.hpp>

namespace glimmerkey::files
{
/** Whether the coordinates of an outside SVG document stay where the library's SVG reader can
    hold them. That reader keeps a drawable's bounds in ints, converted from the float coordinates
    of its paths after their transforms: "M88888888888" (or a scale of a million applied twice)
    overflows the conversion while the picture is being read. Every number the reader takes (path
    data, points, positions and sizes, transforms, the view box, the numbers of a style) must be
    finite and at most a million in size, and each element's coordinates, carried through the
    transforms and view boxes around it, at most ten million. A path's coordinates are those of
    the path the library's own reader builds from its data, relative steps added up. A stroke
    reaches past its shape by its width, which the transforms around it scale too: an element's
    widest stroke (its own, inherited, or from a style sheet) counts with its coordinates. */
bool svgCoordinatesFit (const pugi::xml_node& root);

/** The most a number of an SVG picture may be. */
constexpr double maxSvgNumber = 1.0e6;
/** The most a coordinate may reach after the transforms around it. */
constexpr double maxSvgReach = 1.0e7;
} // namespace glimmerkey::files
