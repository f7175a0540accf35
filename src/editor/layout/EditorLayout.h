#pragma once

#include "editor/layout/BodyLayout.h"
#include "editor/layout/HeaderLayout.h"

namespace glimmerkey::editor
{
/** Every rectangle of the window, computed by one pure step from its size, UI scale and flags:
    the painter draws from it and the click handlers query it, so input never depends on a paint
    having happened. */
struct EditorLayout
{
    HeaderLayout header;
    BodyLayout body;
};

/** The header, then the body below the header's height. The body's width, height and scale are
    taken from the header's input. */
inline EditorLayout layoutEditor (const HeaderInput& header, BodyInput body)
{
    EditorLayout out;
    out.header = layoutHeader (header);
    body.width = header.width;
    body.height = header.height;
    body.scale = header.scale;
    body.headerHeight = out.header.headerHeight;
    out.body = layoutBody (body);
    return out;
}
} // namespace glimmerkey::editor
