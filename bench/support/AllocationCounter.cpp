// The benchmarks count allocations with the same counter as the tests.
#include "../../tests/support/AllocationCounter.cpp"
