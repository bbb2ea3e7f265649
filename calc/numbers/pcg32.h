#pragma once
// PCG32 (64-bit state, XSH RR output), as its reference implementation
// defines it, written out here so that a seed gives the same numbers with
// every compiler and standard library (their distributions differ).
#include <cstdint>

namespace tamsel {

class Pcg32 {
public:
    Pcg32() = default;
    // pcg32_srandom_r(initstate, initseq).
    Pcg32(std::uint64_t initState, std::uint64_t initSeq) : inc_((initSeq << 1u) | 1u)
    {
        next();
        state_ += initState;
        next();
    }

    // pcg32_random_r: the output is made from the state before the step.
    std::uint32_t next()
    {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((0u - rot) & 31u));
    }

    // pcg32_boundedrand_r: uniform below bound, by skipping the outputs
    // below (2^32 - bound) mod bound.
    std::uint32_t below(std::uint32_t bound)
    {
        const std::uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            const std::uint32_t r = next();
            if (r >= threshold)
                return r % bound;
        }
    }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

} // namespace tamsel
