#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The start beats the velocity lane's paint has drawn a stem at, so a stack of notes held at one
    start costs one stem. A paint over a whole big selection asks about hundreds of thousands of
    starts: a node-based set made and freed one allocation per start on every frame, which near the
    memory's limit stalled a drag for seconds. This one is a flat table kept by the lanes folder,
    forgotten in one step at each paint and only grown, so a frame allocates nothing once it has
    seen the most stems. Message thread only. */
class StemStarts
{
public:
    /** Forgets every start; room for `expected` of them without growing. */
    void begin (std::size_t expected);
    /** True when `beat` was not drawn since begin (it is then). */
    bool insert (double beat);

    /** How many starts were asked about since this was made: what the lane's frames cost in
        starts, which a frame over unchanged notes should not add to. */
    std::size_t insertCount() const noexcept { return inserts; }

private:
    void grow (std::size_t slots);

    std::vector<double> beats;
    /** Which paint each slot was filled in: a slot of an earlier one is empty. */
    std::vector<std::uint32_t> filledIn;
    std::uint32_t paint = 0;
    std::size_t count = 0;
    std::size_t inserts = 0;
};
} // namespace glimmerkey::pianoroll
