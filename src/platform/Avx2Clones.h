#pragma once

/** Marks a hot loop to be compiled twice, for AVX2 and for any x86-64, the right one picked when
    the program loads. Under ThreadSanitizer it marks nothing: the picking function runs while the
    loader relocates the program, before the sanitizer's runtime is up, and instrumented it crashes
    the program there. */
#if defined(__SANITIZE_THREAD__)
 #define GK_AVX2_CLONES
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define GK_AVX2_CLONES
 #endif
#endif
#ifndef GK_AVX2_CLONES
 #define GK_AVX2_CLONES __attribute__ ((target_clones ("avx2", "default")))
#endif
