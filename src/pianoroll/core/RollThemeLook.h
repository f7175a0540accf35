#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The grid's opacity and tone for the current theme: the user's saved values for that theme,
    else the theme's own opacity on light themes and 0.25 on dark ones, and no tone. */
void applyThemeGridLook (const RollContext& context);
} // namespace glimmerkey::pianoroll
