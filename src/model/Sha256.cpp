/*
 * Computes SHA-256 over input that arrives in pieces of any size. update hashes full 64-byte
 * blocks at once and keeps the remainder in pending; finish pads that remainder, hashes it and
 * writes out the digest. Both go through compress, which uses either the portable routine or the
 * SHA-instruction one, as fixed in the constructor. The two routines take and leave the eight
 * state words in the same layout.
 */
#include "model/Sha256.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define GK_SHA256_WITH_SHA_EXTENSIONS 1
 #include <cpuid.h>
 #include <immintrin.h>
#endif

namespace glimmerkey::model
{
namespace
{
// The 16-byte alignment is needed by the aligned load in compressWithShaExtensions, which reads
// four constants at a time.
alignas (16) constexpr std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be,
    0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa,
    0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85,
    0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3,
    0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f,
    0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
};

// n must lie between 1 and 31: with 0 the left shift would be by 32 bits, which is undefined.
// rotateRight (1, 7) gives 0x02000000.
constexpr std::uint32_t rotateRight (std::uint32_t x, int n) noexcept { return (x >> n) | (x << (32 - n)); }

void compressPortable (std::uint32_t* state, const std::uint8_t* data, std::size_t numBlocks) noexcept
{
    for (; numBlocks > 0; --numBlocks, data += 64)
    {
        std::uint32_t w[64];
        // Words are built big-endian from single bytes, so the host's byte order does not matter:
        // bytes 61 62 63 80 become 0x61626380.
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t) data[4 * i] << 24 | (std::uint32_t) data[4 * i + 1] << 16 | (std::uint32_t) data[4 * i + 2] << 8
                 | (std::uint32_t) data[4 * i + 3];
        for (int i = 16; i < 64; ++i)
        {
            const auto s0 = rotateRight (w[i - 15], 7) ^ rotateRight (w[i - 15], 18) ^ (w[i - 15] >> 3);
            const auto s1 = rotateRight (w[i - 2], 17) ^ rotateRight (w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }

        auto a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i)
        {
            const auto s1 = rotateRight (e, 6) ^ rotateRight (e, 11) ^ rotateRight (e, 25);
            const auto choice = (e & f) ^ (~e & g);
            const auto t1 = h + s1 + choice + roundConstants[i] + w[i];
            const auto s0 = rotateRight (a, 2) ^ rotateRight (a, 13) ^ rotateRight (a, 22);
            const auto majority = (a & b) ^ (a & c) ^ (b & c);
            const auto t2 = s0 + majority;
            // The values move along from h back to a so that each is read before it is
            // overwritten; e needs the old d, so it is set before d takes c.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#if GK_SHA256_WITH_SHA_EXTENSIONS
bool detectShaExtensions() noexcept
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (! __get_cpuid (1, &a, &b, &c, &d))
        return false;
    // These bits are taken now because the next query overwrites c.
    const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
    if (! __get_cpuid_count (7, 0, &a, &b, &c, &d))
        return false;
    return ssse3 && sse41 && (b & (1u << 29)) != 0;
}

// The target attribute lets this one function use the instructions without requiring them for the
// rest of the file. Call it only where hasShaExtensions is true, or the processor stops at an
// illegal instruction.
__attribute__ ((target ("sha,sse4.1,ssse3"))) void compressWithShaExtensions (std::uint32_t* state, const std::uint8_t* data,
                                                                              std::size_t numBlocks) noexcept
{
    const __m128i byteSwap = _mm_set_epi64x (0x0c0d0e0f08090a0bll, 0x0405060700010203ll);

    // The instructions keep the state as ABEF and CDGH.
    __m128i cdab = _mm_shuffle_epi32 (_mm_loadu_si128 ((const __m128i*) &state[0]), 0xb1);
    __m128i efgh = _mm_shuffle_epi32 (_mm_loadu_si128 ((const __m128i*) &state[4]), 0x1b);
    __m128i abef = _mm_alignr_epi8 (cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16 (efgh, cdab, 0xf0);

    for (; numBlocks > 0; --numBlocks, data += 64)
    {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i schedule[4]; // the last 16 message words, four per register

        for (int group = 0; group < 16; ++group)
        {
            __m128i words;
            if (group < 4)
            {
                words = _mm_shuffle_epi8 (_mm_loadu_si128 ((const __m128i*) (data + 16 * group)), byteSwap);
            }
            else
            {
                // The four registers form a ring whose oldest entry is schedule[group & 3]. For
                // group 4, back4 holds words 0 to 3 and back1 words 12 to 15; the alignr below
                // picks words 9 to 12, the w[i - 7] terms for i = 16 to 19.
                const __m128i& back4 = schedule[group & 3];
                const __m128i& back3 = schedule[(group + 1) & 3];
                const __m128i& back2 = schedule[(group + 2) & 3];
                const __m128i& back1 = schedule[(group + 3) & 3];
                words = _mm_sha256msg1_epu32 (back4, back3);
                words = _mm_add_epi32 (words, _mm_alignr_epi8 (back1, back2, 4));
                words = _mm_sha256msg2_epu32 (words, back1);
            }
            schedule[group & 3] = words;

            __m128i message = _mm_add_epi32 (words, _mm_load_si128 ((const __m128i*) &roundConstants[4 * group]));
            // Each instruction does two rounds and returns the new ABEF, while the old ABEF
            // becomes the new CDGH. The two variables therefore swap roles here and are back in
            // place after the second instruction, which uses the upper two words moved down by the
            // shuffle.
            cdgh = _mm_sha256rnds2_epu32 (cdgh, abef, message);
            message = _mm_shuffle_epi32 (message, 0x0e);
            abef = _mm_sha256rnds2_epu32 (abef, cdgh, message);
        }

        abef = _mm_add_epi32 (abef, abefBefore);
        cdgh = _mm_add_epi32 (cdgh, cdghBefore);
    }

    // Undoes the ABEF/CDGH packing, so state is again a to h in memory order.
    const __m128i feba = _mm_shuffle_epi32 (abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32 (cdgh, 0xb1);
    _mm_storeu_si128 ((__m128i*) &state[0], _mm_blend_epi16 (feba, dchg, 0xf0));
    _mm_storeu_si128 ((__m128i*) &state[4], _mm_alignr_epi8 (dchg, feba, 8));
}

bool hasShaExtensions() noexcept
{
    static const bool available = detectShaExtensions();
    return available;
}
#endif
} // namespace

Sha256::Sha256 (bool allowShaInstructions) noexcept
    : state { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 }
{
#if GK_SHA256_WITH_SHA_EXTENSIONS
    useShaInstructions = allowShaInstructions && hasShaExtensions();
#else
    useShaInstructions = false;
    (void) allowShaInstructions;
#endif
}

void Sha256::compress (const std::uint8_t* blocks, std::size_t numBlocks) noexcept
{
#if GK_SHA256_WITH_SHA_EXTENSIONS
    if (useShaInstructions)
    {
        compressWithShaExtensions (state, blocks, numBlocks);
        return;
    }
#endif
    compressPortable (state, blocks, numBlocks);
}

void Sha256::update (const void* data, std::size_t numBytes) noexcept
{
    auto* bytes = static_cast<const std::uint8_t*> (data);
    totalBytes += numBytes;

    if (pendingBytes > 0)
    {
        const auto taken = std::min (numBytes, sizeof (pending) - pendingBytes);
        std::memcpy (pending + pendingBytes, bytes, taken);
        pendingBytes += taken;
        bytes += taken;
        numBytes -= taken;
        // Still short of a block: going on would set pendingBytes to 0 and lose what was gathered.
        if (pendingBytes < sizeof (pending))
            return;
        compress (pending, 1);
        pendingBytes = 0;
    }

    // Whole blocks are hashed straight from the caller's buffer. With 10 bytes pending and 200
    // handed in, 54 complete the pending block, 128 are hashed here and 18 are kept.
    if (const auto wholeBlocks = numBytes / 64; wholeBlocks > 0)
    {
        compress (bytes, wholeBlocks);
        bytes += wholeBlocks * 64;
        numBytes -= wholeBlocks * 64;
    }

    std::memcpy (pending, bytes, numBytes);
    pendingBytes = numBytes;
}

std::array<std::uint8_t, 32> Sha256::finish() noexcept
{
    const std::uint64_t bitCount = totalBytes * 8;

    // Padding: 0x80, zeros up to 56 bytes into a block, then the message length in bits.
    std::uint8_t tail[128] = {};
    std::memcpy (tail, pending, pendingBytes);
    tail[pendingBytes] = 0x80;
    // The 0x80 byte and the length take 9 bytes: 55 pending bytes still fit one block, 56 need a
    // second.
    const std::size_t tailLength = pendingBytes < 56 ? 64 : 128;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 1 - (std::size_t) i] = (std::uint8_t) (bitCount >> (8 * i));
    compress (tail, tailLength / 64);

    std::array<std::uint8_t, 32> digest {};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            digest[(std::size_t) (4 * i + b)] = (std::uint8_t) (state[i] >> (24 - 8 * b));
    return digest;
}
} // namespace glimmerkey::model
