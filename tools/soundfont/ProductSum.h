#pragma once

namespace glimmerkey::tools
{
/** The sum of a[i] * b[i] for i in [0, n), each product and the running sum in doubles, added in
    order: the pitch tracker compares its window with a copy at every lag through it, and nearly
    all of a comparison's time is spent here. */
double productSum (const float* a, const float* b, int n) noexcept;
} // namespace glimmerkey::tools
