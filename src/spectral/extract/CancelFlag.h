#pragma once

#include <atomic>

namespace glimmerkey::extract
{
/** True once the job's owner asked it to stop; a null flag never cancels. */
inline bool isCancelled (const std::atomic<bool>* cancel) noexcept
{
    return cancel != nullptr && cancel->load (std::memory_order_relaxed);
}
} // namespace glimmerkey::extract
