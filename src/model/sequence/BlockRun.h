#pragma once

#include "model/sequence/ForkJoin.h"

#include <algorithm>
#include <cstddef>

namespace glimmerkey::model
{

/** Calls work (from, to) over [0, count) in blocks of `block` items, on the shared helpers and the
    calling thread together; with fewer than `worthSharing` items, or no helper, once on the
    calling thread. For passes over thousands of notes whose items each cost too little to be
    handed out one at a time (the editing side only: the caller waits). */
template <typename Work>
void runInBlocks (std::size_t count, std::size_t block, std::size_t worthSharing, Work&& work)
{
    if (count == 0)
        return;
    auto& crew = ForkJoin::shared();
    if (count < worthSharing || crew.helpers() == 0)
    {
        work (std::size_t { 0 }, count);
        return;
    }
    block = std::max<std::size_t> (block, 1);
    crew.run ((count + block - 1) / block, [&] (std::size_t b) { work (b * block, std::min (count, (b + 1) * block)); });
}

} // namespace glimmerkey::model
