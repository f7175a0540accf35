/*
 * Makes one forward and one inverse FFTW plan over buffers fixed at construction, which every
 * later transform reuses. A single planner lock is shared by all objects and held while plans are
 * made or destroyed, but not while they run.
 */
#include "platform/RealFft.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace glimmerkey::platform
{
namespace
{
std::mutex& fftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

struct RealFft::Plans
{
    fftwf_plan forward = nullptr, inverse = nullptr;
};

RealFft::RealFft (int order) : n (1 << order), plans (std::make_unique<Plans>())
{
    in = fftwf_alloc_real ((size_t) n);
    out = fftwf_alloc_real ((size_t) n);
    // A real signal's spectrum is symmetric, so half of it is enough: order 10 gives 1024 samples
    // and 513 bins.
    complex = reinterpret_cast<std::complex<float>*> (fftwf_alloc_complex ((size_t) n / 2 + 1));
    if (in != nullptr && out != nullptr && complex != nullptr)
    {
        std::fill (in, in + n, 0.0f);
        // This lock must end with the block: release() below takes the same mutex, which is not
        // recursive, and would otherwise deadlock.
        const std::lock_guard<std::mutex> lock (fftwPlannerLock());
        // FFTW_ESTIMATE: planning by measurement would run trial transforms on every analysis.
        plans->forward = fftwf_plan_dft_r2c_1d (n, in, reinterpret_cast<fftwf_complex*> (complex),
                                                FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
        plans->inverse = fftwf_plan_dft_c2r_1d (n, reinterpret_cast<fftwf_complex*> (complex), out, FFTW_ESTIMATE);
    }
    if (plans->forward == nullptr || plans->inverse == nullptr)
    {
        // The destructor does not run for an object whose constructor throws, so buffers and any
        // plan already made are freed here.
        release();
        throw std::bad_alloc();
    }
}

RealFft::~RealFft()
{
    release();
}

void RealFft::release() noexcept
{
    {
        const std::lock_guard<std::mutex> lock (fftwPlannerLock());
        if (plans->forward != nullptr)
            fftwf_destroy_plan (plans->forward);
        if (plans->inverse != nullptr)
            fftwf_destroy_plan (plans->inverse);
        plans->forward = plans->inverse = nullptr;
    }
    fftwf_free (in);
    fftwf_free (out);
    fftwf_free (complex);
    in = out = nullptr;
    complex = nullptr;
}

void RealFft::forward() noexcept
{
    fftwf_execute (plans->forward);
}

void RealFft::inverse() noexcept
{
    fftwf_execute (plans->inverse);
}
} // namespace glimmerkey::platform
