/*
 * Computes a compiled equation's value at one point, by walking its node tree or by running a
 * subtree's flat program on a small stack. run counts open evaluations and hands the node to step,
 * which counts the visit and calls run for operands; a Program node goes to runProgram if no
 * budget could run out inside it. Past the limit on frames, visits or reference depth the value is
 * NaN. Both paths must agree in value and visit count, so a change to one needs its twin in the
 * other. A sample's condition and y share one visit count, kept in the record between evaluations.
 */
#include "engines/equation/EquationEvaluate.h"

#include "engines/equation/EquationGen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace glimmerkey::engines
{
namespace
{
constexpr double equationNaN = std::numeric_limits<double>::quiet_NaN();

// Operands recurse, so a tall tree (a long run of "x+x+x..." or "xxxx...") deepens the call stack
// even without references; past this many open evaluations the value is NaN instead of a crash.
constexpr int eqMaxEvaluationFrames = 3000;

/** Every power of the language, walked or flat: a square, the commonest power in formulas, is one
    correctly rounded multiplication instead of a library call. Walk and programs share it, so they
    agree bit for bit. */
inline double eqPower (double a, double b) noexcept
{
    return b == 2.0 ? a * a : std::pow (a, b);
}

// Arguments outside a function's domain give NaN by an explicit test; log(0) would otherwise be
// minus infinity. A NaN argument fails these comparisons and comes out of the library call as NaN.
double eqBuiltin1 (std::uint8_t id, double v)
{
    switch (id)
    {
        case equationFn::Sin: return std::sin (v);
        case equationFn::Cos: return std::cos (v);
        case equationFn::Tan: return std::tan (v);
        case equationFn::Asin: return (v < -1.0 || v > 1.0) ? equationNaN : std::asin (v);
        case equationFn::Acos: return (v < -1.0 || v > 1.0) ? equationNaN : std::acos (v);
        case equationFn::Atan: return std::atan (v);
        case equationFn::Sinh: return std::sinh (v);
        case equationFn::Cosh: return std::cosh (v);
        case equationFn::Tanh: return std::tanh (v);
        case equationFn::Abs: return std::fabs (v);
        case equationFn::Sqrt: return v < 0.0 ? equationNaN : std::sqrt (v);
        case equationFn::Cbrt: return std::cbrt (v);
        case equationFn::Exp: return std::exp (v);
        case equationFn::Log: return v <= 0.0 ? equationNaN : std::log (v);
        case equationFn::Log10: return v <= 0.0 ? equationNaN : std::log10 (v);
        case equationFn::Log2: return v <= 0.0 ? equationNaN : std::log2 (v);
        case equationFn::Floor: return std::floor (v);
        case equationFn::Ceil: return std::ceil (v);
        case equationFn::Round: return std::round (v);
        case equationFn::Frac: return v - std::floor (v);
        case equationFn::Sign: return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
        default: return equationNaN;
    }
}

double eqBuiltin2 (std::uint8_t id, double a, double b)
{
    switch (id)
    {
        // With a NaN the comparison fails and the first argument is returned: min(NaN, 1) is NaN
        // but min(1, NaN) is 1. Max below behaves alike, so swapping the operands would change
        // results.
        case equationFn::Min: return a > b ? b : a;
        case equationFn::Max: return b > a ? b : a;
        case equationFn::Pow: return eqPower (a, b);
        case equationFn::Mod: return flooredMod (a, b);
        case equationFn::Atan2: return std::atan2 (a, b);
        default: return equationNaN;
    }
}

// A NaN counts as not holding, so a condition that can't be computed takes the else branch.
bool eqHolds (double v) noexcept { return v != 0.0 && ! std::isnan (v); }

struct eqEvaluator
{
    // The visit counter and the node pool are read at every node: kept here rather than reached
    // through the record each time, and the count written back when the evaluation ends.
    eqEvaluator (CompiledEquation& e, const EquationPoint& p) : eq (e), point (p), nodes (e.nodes.data()), nodeCount (e.nodes.size()), visits (e.visits) {}
    // The destructor is what returns the count to the record; a copy would write its own count
    // over it, hence no copying.
    ~eqEvaluator() { eq.visits = visits; }
    eqEvaluator (const eqEvaluator&) = delete;
    eqEvaluator& operator= (const eqEvaluator&) = delete;

    CompiledEquation& eq;
    const EquationPoint& point;
    const EquationNode* nodes;
    std::size_t nodeCount;
    std::int32_t visits;
    int frames = 0;

    double run (std::int32_t node, const double* params, std::int32_t depth)
    {
        if (frames >= eqMaxEvaluationFrames)
            return equationNaN;
        ++frames;
        const auto value = step (node, params, depth);
        --frames;
        return value;
    }

    double runProgram (const EquationProgram& program, const double* params, std::int32_t& unvisited) const
    {
        using Code = EquationOp::Code;
        // The top of the value stack lives in `acc`, the values under it in `below` (whose first
        // slot takes the empty stack's `acc` on the first push): most ops then touch no memory.
        double below[maxEquationProgramStack + 1];
        // The number of values on the stack, acc included. For x - a with x = 5 and a = 2, the
        // first push saves the placeholder 0 in slot 0, the second saves 5 in slot 1 with 2 in
        // acc, and Subtract takes 5 - 2 and leaves a size of 1.
        int size = 0;
        double acc = 0.0;
        const auto push = [&] (double v) {
            below[size++] = acc;
            acc = v;
        };
        const auto pop = [&] {
            const auto v = acc;
            acc = below[--size];
            return v;
        };
        double frames[maxEquationProgramCalls][4];
        const double* callers[maxEquationProgramCalls];
        int calls = 0;
        // Every program ends in an End op, so the loop needs no bound of its own.
        for (const auto* op = eq.code.data() + program.start;; ++op)
        {
            // Jumps add skip - 1 because the loop's ++op makes the last step: a skip of 3
            // continues at the third op after the jump.
            switch (op->code)
            {
                case Code::Constant:
                    push (op->value);
                    unvisited += op->unvisited;
                    break;
                case Code::X: push (point.x); break;
                case Code::A: push (point.a); break;
                case Code::B: push (point.b); break;
                case Code::C: push (point.c); break;
                case Code::D: push (point.d); break;
                case Code::Parameter:
                {
                    const auto index = (std::size_t) op->value;
                    push ((params == nullptr || index >= 4) ? equationNaN : params[index]);
                    break;
                }
                // The left operand was pushed first, so it lies in below and the right one is in
                // acc; this holds for the two-operand ops other than Divide.
                case Code::Add: acc = below[--size] + acc; break;
                case Code::Subtract: acc = below[--size] - acc; break;
                case Code::Multiply: acc = below[--size] * acc; break;
                case Code::DivideCheck:
                    // The divisor is computed first. If it is 0, NaN takes its place as the
                    // quotient and the dividend's ops and the Divide are jumped over, so the stack
                    // is as high as after a division.
                    if (acc == 0.0)
                    {
                        acc = equationNaN;
                        unvisited += op->unvisited;
                        op += op->skip - 1;
                    }
                    break;
                // The dividend is on top, the divisor below it.
                case Code::Divide: acc = acc / below[--size]; break;
                case Code::Modulo: acc = flooredMod (below[--size], acc); break;
                case Code::Power: acc = eqPower (below[--size], acc); break;
                case Code::Negate: acc = -acc; break;
                case Code::Not: acc = acc == 0.0 ? 1.0 : 0.0; break;
                case Code::Less: acc = below[--size] < acc ? 1.0 : 0.0; break;
                case Code::LessEqual: acc = below[--size] <= acc ? 1.0 : 0.0; break;
                case Code::Greater: acc = below[--size] > acc ? 1.0 : 0.0; break;
                case Code::GreaterEqual: acc = below[--size] >= acc ? 1.0 : 0.0; break;
                // The tolerance makes 0.1 + 0.2 equal 0.3. With a NaN on either side Equal and
                // NotEqual both give 0, so neither is simply the other's negation.
                case Code::Equal: acc = std::fabs (below[--size] - acc) < 1e-9 ? 1.0 : 0.0; break;
                case Code::NotEqual: acc = std::fabs (below[--size] - acc) >= 1e-9 ? 1.0 : 0.0; break;
                case Code::Call1: acc = eqBuiltin1 (op->functionId, acc); break;
                case Code::Call2: acc = eqBuiltin2 (op->functionId, below[--size], acc); break;
                case Code::AddK: acc = acc + op->value; break;
                case Code::SubtractK: acc = acc - op->value; break;
                case Code::MultiplyK: acc = acc * op->value; break;
                // There is no test for 0 here, so the constant must not be 0: the walk gives NaN
                // where this could give infinity.
                case Code::DivideK: acc = acc / op->value; break;
                case Code::PowerK: acc = eqPower (acc, op->value); break;
                case Code::KAdd: acc = op->value + acc; break;
                case Code::KSubtract: acc = op->value - acc; break;
                case Code::KMultiply: acc = op->value * acc; break;
                case Code::EnterCall:
                {
                    // As the walk: up to four arguments in order, the parameters beyond them NaN.
                    auto* frame = frames[calls];
                    for (int k = 0; k < 4; ++k)
                        frame[k] = equationNaN;
                    // The last argument is on top, so the row is filled from its end: for f(1, 2)
                    // the 2 goes to slot 1, then the 1 to slot 0. The arguments were computed with
                    // the caller's inputs, which is why params changes only afterwards.
                    for (int k = (int) op->value - 1; k >= 0; --k)
                        frame[k] = pop();
                    callers[calls++] = params;
                    params = frame;
                    break;
                }
                case Code::LeaveCall: params = callers[--calls]; break;
                case Code::JumpUnless:
                    if (! eqHolds (pop()))
                    {
                        unvisited += op->unvisited;
                        op += op->skip - 1;
                    }
                    break;
                case Code::Jump:
                    unvisited += op->unvisited;
                    op += op->skip - 1;
                    break;
                case Code::ListJump:
                {
                    // As the walk: a non-finite index visits no item; otherwise the floored index
                    // wraps into the list and only that item runs.
                    if (! std::isfinite (acc))
                    {
                        acc = equationNaN;
                        unvisited += op->unvisited;
                        op += op->skip - 1;
                        break;
                    }
                    const auto item = equationListItem (pop(), op->value);
                    // The Jump for item 0 follows directly, so item 2 is 3 ops on. That Jump isn't
                    // dispatched: its skip and its visits are applied here in the same step.
                    op += 1 + (std::ptrdiff_t) item;
                    unvisited += op->unvisited;
                    op += op->skip - 1;
                    break;
                }
                case Code::Sin: acc = std::sin (acc); break;
                case Code::Cos: acc = std::cos (acc); break;
                case Code::Abs: acc = std::fabs (acc); break;
                case Code::Floor: acc = std::floor (acc); break;
                case Code::Frac: acc = acc - std::floor (acc); break;
                case Code::XMultiplyK: push (point.x * op->value); break;
                case Code::ParameterMultiplyK:
                {
                    // The value field is taken by the constant, so the input's index travels in
                    // skip.
                    const auto index = (std::size_t) op->skip;
                    push (((params == nullptr || index >= 4) ? equationNaN : params[index]) * op->value);
                    break;
                }
                case Code::ModuloK: acc = flooredMod (acc, op->value); break;
                case Code::LessK: acc = acc < op->value ? 1.0 : 0.0; break;
                case Code::LessEqualK: acc = acc <= op->value ? 1.0 : 0.0; break;
                case Code::GreaterK: acc = acc > op->value ? 1.0 : 0.0; break;
                case Code::GreaterEqualK: acc = acc >= op->value ? 1.0 : 0.0; break;
                case Code::Clamp:
                {
                    // The three were pushed in the order value, low, high. The upper bound is
                    // applied last and wins if the bounds cross: clamp(1, 4, 2) raises 1 to 4,
                    // then gives 2. A NaN value stays NaN.
                    const auto v = below[size - 2], lo = below[size - 1], hi = acc;
                    size -= 2;
                    const auto t = v < lo ? lo : v;
                    acc = hi < t ? hi : t;
                    break;
                }
                case Code::End: return acc;
                // The builder emits no other code: no range check on the dispatch.
                default: __builtin_unreachable();
            }
        }
    }

    double step (std::int32_t node, const double* params, std::int32_t depth)
    {
        using Kind = EquationNode::Kind;
        // Where a node's value is just that of another node, the loop goes on there instead of
        // recursing, so chains of conditionals and variables use no further stack.
        for (;;)
        {
            if (node < 0 || (std::size_t) node >= nodeCount || depth > maxEquationReferenceDepth)
                return equationNaN;
            if (++visits > maxEquationVisitsPerSample)
            {
                // Held at one past the limit so the count can't overflow and each later visit of
                // the sample fails too, which winds a runaway evaluation down quickly.
                visits = maxEquationVisitsPerSample + 1;
                return equationNaN;
            }
            const auto& n = nodes[(std::size_t) node];
            switch (n.kind)
            {
                case Kind::Number: return n.value;
                case Kind::VarX: return point.x;
                case Kind::SliderA: return point.a;
                case Kind::SliderB: return point.b;
                case Kind::SliderC: return point.c;
                case Kind::SliderD: return point.d;
                case Kind::Add: return run (n.a, params, depth) + run (n.b, params, depth);
                case Kind::Subtract: return run (n.a, params, depth) - run (n.b, params, depth);
                case Kind::Multiply: return run (n.a, params, depth) * run (n.b, params, depth);
                case Kind::Divide:
                {
                    // The divisor goes first so that a 0 leaves the dividend unvisited;
                    // DivideCheck mirrors this.
                    const auto divisor = run (n.b, params, depth);
                    if (divisor == 0.0)
                        return equationNaN;
                    return run (n.a, params, depth) / divisor;
                }
                case Kind::Modulo:
                {
                    // C++ leaves the order of arguments open. Taking the left operand into a local
                    // fixes it, which matters when the visits run out between the two.
                    const auto a = run (n.a, params, depth);
                    return flooredMod (a, run (n.b, params, depth));
                }
                case Kind::Power:
                {
                    const auto a = run (n.a, params, depth);
                    return eqPower (a, run (n.b, params, depth));
                }
                case Kind::Negate: return -run (n.a, params, depth);
                case Kind::Not: return run (n.a, params, depth) == 0.0 ? 1.0 : 0.0;
                case Kind::Less:
                {
                    const auto a = run (n.a, params, depth);
                    return a < run (n.b, params, depth) ? 1.0 : 0.0;
                }
                case Kind::LessEqual:
                {
                    const auto a = run (n.a, params, depth);
                    return a <= run (n.b, params, depth) ? 1.0 : 0.0;
                }
                case Kind::Greater:
                {
                    const auto a = run (n.a, params, depth);
                    return a > run (n.b, params, depth) ? 1.0 : 0.0;
                }
                case Kind::GreaterEqual:
                {
                    const auto a = run (n.a, params, depth);
                    return a >= run (n.b, params, depth) ? 1.0 : 0.0;
                }
                case Kind::Equal:
                {
                    const auto a = run (n.a, params, depth);
                    return std::fabs (a - run (n.b, params, depth)) < 1e-9 ? 1.0 : 0.0;
                }
                case Kind::NotEqual:
                {
                    const auto a = run (n.a, params, depth);
                    return std::fabs (a - run (n.b, params, depth)) >= 1e-9 ? 1.0 : 0.0;
                }
                case Kind::And:
                    // And and Or stop at the first operand that decides. They test against 0
                    // without eqHolds, so a NaN counts as true here: NaN and 1 gives 1.
                    if (run (n.a, params, depth) == 0.0)
                        return 0.0;
                    return run (n.b, params, depth) == 0.0 ? 0.0 : 1.0;
                case Kind::Or:
                    if (run (n.a, params, depth) != 0.0)
                        return 1.0;
                    return run (n.b, params, depth) != 0.0 ? 1.0 : 0.0;
                case Kind::Conditional:
                    // Only the chosen branch is visited, and a missing else (-1) becomes NaN on
                    // the next turn.
                    node = eqHolds (run (n.a, params, depth)) ? n.b : n.c;
                    continue;
                case Kind::Call1: return eqBuiltin1 (n.functionId, run (n.a, params, depth));
                case Kind::Call2:
                {
                    const auto a = run (n.a, params, depth);
                    return eqBuiltin2 (n.functionId, a, run (n.b, params, depth));
                }
                case Kind::Call3:
                {
                    if (n.functionId == equationFn::If)
                    {
                        node = eqHolds (run (n.a, params, depth)) ? n.b : n.c;
                        continue;
                    }
                    if (n.functionId != equationFn::Clamp)
                        return equationNaN;
                    const auto v = run (n.a, params, depth);
                    const auto lo = run (n.b, params, depth);
                    const auto hi = run (n.c, params, depth);
                    const auto t = v < lo ? lo : v;
                    return hi < t ? hi : t;
                }
                case Kind::VariableRef:
                {
                    const auto index = (std::size_t) n.value;
                    if (index >= eq.variables.size())
                        return equationNaN;
                    node = eq.variables[index].root;
                    // A definition's text belongs to no function, so it mustn't see the inputs of
                    // the body that refers to it.
                    params = nullptr;
                    ++depth;
                    continue;
                }
                case Kind::ParameterRef:
                {
                    const auto index = (std::size_t) n.value;
                    return (params == nullptr || index >= 4) ? equationNaN : params[index];
                }
                case Kind::FunctionCall:
                {
                    const auto index = (std::size_t) n.value;
                    if (index >= eq.functions.size())
                        return equationNaN;
                    // Inputs left unfilled are NaN, and arguments past the fourth aren't
                    // evaluated.
                    double slots[4] = { equationNaN, equationNaN, equationNaN, equationNaN };
                    const auto count = std::min<std::int32_t> (n.c, 4);
                    for (std::int32_t k = 0; k < count; ++k)
                    {
                        const auto arg = (std::size_t) (n.b + k);
                        slots[k] = arg < eq.callArguments.size() ? run (eq.callArguments[arg], params, depth) : equationNaN;
                    }
                    // This recurses rather than looping because slots must stay alive while the
                    // body reads it.
                    return run (eq.functions[index].root, slots, depth + 1);
                }
                case Kind::Program:
                {
                    const auto index = (std::size_t) n.value;
                    if (index >= eq.programs.size())
                        return equationNaN;
                    // This node stands for the subtree's root and already has its frame and visit,
                    // hence the - 1 in the tests. With visits at 10 and 5 nodes in the subtree,
                    // the walk would end at 14.
                    const auto& program = eq.programs[index];
                    // The flat run only when the walk could not have met a budget inside the
                    // subtree; otherwise the subtree itself is walked, as this same visit.
                    if (frames - 1 + program.height > eqMaxEvaluationFrames
                        || visits - 1 + program.nodeCount > maxEquationVisitsPerSample
                        || depth + program.referenceDepth > maxEquationReferenceDepth)
                    {
                        --visits;
                        node = program.root;
                        continue;
                    }
                    std::int32_t unvisited = 0;
                    const auto value = runProgram (program, params, unvisited);
                    // In that example this gives 10 + 5 - 1 = 14, or 12 if a zero divisor or an
                    // untaken branch spared 2 nodes.
                    visits += program.nodeCount - 1 - unvisited;
                    return value;
                }
                case Kind::ListItem:
                {
                    const auto index = (std::size_t) n.value;
                    if (index >= eq.lists.size())
                        return equationNaN;
                    const auto& roots = eq.lists[index].roots;
                    // The index still uses the caller's inputs; they are dropped only when going
                    // on to the item, which is a definition's text.
                    const auto at = run (n.a, params, depth);
                    if (roots.empty() || ! std::isfinite (at))
                        return equationNaN;
                    node = roots[equationListItem (at, (double) roots.size())];
                    params = nullptr;
                    ++depth;
                    continue;
                }
            }
            return equationNaN;
        }
    }
};
} // namespace

// Gives fmod's value through two shortcuts that are exact, with the dividend's sign: -7 and 3 give
// -1. A zero divisor, a NaN or an infinity meets neither shortcut and is left to std::fmod.
double equationRemainder (double a, double b) noexcept
{
    // Both whole and below 2^53: the integer remainder is the exact one, as fmod's is; a zero
    // keeps the dividend's sign, as fmod's does.
    constexpr double wholeLimit = 9007199254740992.0;
    if (std::fabs (a) < wholeLimit && std::fabs (b) < wholeLimit && b != 0.0)
    {
        // The range test has to come first, as converting a NaN or an oversized double to an
        // integer is undefined. The comparison after it rejects fractions: 2.5 becomes 2.
        const auto ia = (std::int64_t) a, ib = (std::int64_t) b;
        if ((double) ia == a && (double) ib == b)
        {
            const auto r = ia % ib;
            return r == 0 ? std::copysign (0.0, a) : (double) r;
        }
    }
    // A normal power of two as divisor, the quotient below 2^52: a / b, its truncation and
    // b times it are exact, and a - b q is exact too (b q and a lie within a factor of two).
    std::uint64_t bits;
    std::memcpy (&bits, &b, sizeof bits);
    const auto exponent = (bits >> 52) & 0x7ff;
    // An empty mantissa with a normal exponent means b is plus or minus a power of two. For a =
    // 5.75 and b = 0.5, q is trunc(11.5) = 11 and r is 5.75 - 5.5 = 0.25.
    if ((bits & 0xfffffffffffffull) == 0 && exponent != 0 && exponent != 0x7ff && std::isfinite (a))
    {
        const auto q = std::trunc (a / b);
        if (std::fabs (q) < 4503599627370496.0)
        {
            const auto r = a - b * q;
            return r == 0.0 ? std::copysign (0.0, a) : r;
        }
    }
    return std::fmod (a, b);
}

std::size_t equationListItem (double at, double count) noexcept
{
    // With 3 items, 4.7 floors to 4 and picks item 1, while -1 leaves remainder -1, which becomes
    // item 2, the last. The index must be finite and the count at least 1, or the clamp has no
    // valid range.
    auto m = equationRemainder (std::floor (at), count);
    if (m < 0.0)
        m += count;
    return (std::size_t) std::clamp (m, 0.0, count - 1.0);
}

double flooredMod (double a, double b) noexcept
{
    if (b == 0.0)
        return equationNaN;
    // The result takes the divisor's sign: -7 and 3 leave -1, which becomes 2; 7 and -3 leave 1,
    // which becomes -2. A zero is returned as it is.
    const auto r = equationRemainder (a, b);
    if (r == 0.0 || (r < 0.0) == (b < 0.0))
        return r;
    return r + b;
}

double equationEvaluate (CompiledEquation& eq, std::int32_t node, const EquationPoint& point, const double* parameters,
                         std::int32_t depth)
{
    // The visit count isn't reset here, so repeated calls draw on one budget until the caller
    // clears it. The parameters, unless null, must have four readable values.
    eqEvaluator evaluator (eq, point);
    return evaluator.run (node, parameters, depth);
}

double equationSampleAt (CompiledEquation& eq, const EquationGen::Settings& s, double beat)
{
    EquationPoint point;
    // In beats mode x grows by 1 per beat; otherwise the x range is stretched over the length.
    // With x from 0 to 2 over 8 beats starting at beat 4, beat 6 gives 2 / 8 * 2 = 0.5, but 2 in
    // beats mode.
    point.x = s.beatsMode ? s.xFrom + (beat - s.startBeat) : s.xFrom + (beat - s.startBeat) / s.lengthBeats * (s.xTo - s.xFrom);
    point.a = s.a;
    point.b = s.b;
    point.c = s.c;
    point.d = s.d;
    if (! eq.error.empty() || eq.yRoot < 0)
        return equationNaN;
    // Reset before the evaluator is built, because its constructor copies the count.
    eq.visits = 0;
    eqEvaluator evaluator (eq, point);
    // One evaluator serves both, so the condition's visits count against y. A condition that is 0
    // or NaN makes the sample NaN without visiting y.
    if (eq.conditionRoot >= 0 && ! eqHolds (evaluator.run (eq.conditionRoot, nullptr, 0)))
        return equationNaN;
    return evaluator.run (eq.yRoot, nullptr, 0);
}
} // namespace glimmerkey::engines
