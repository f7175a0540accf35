/*
 * Turns the plain parts of a parsed equation into flat op programs and redirects the tree to them.
 * Two phases share one builder: measuring works upwards from the leaves and records which nodes
 * are plain and what they cost, then rewriting emits code for plain subtrees and swaps the indices
 * that lead to them. Emission does no checks of its own and relies on the measurements, so
 * measuring has to finish first. Original nodes keep their indices, and program nodes are appended
 * to the same pool. Each op that leaves out part of the tree carries a count of the nodes it
 * leaves out, which keeps a program's visits equal to the walk's.
 */
#include "engines/equation/EquationPrograms.h"

#include "engines/equation/EquationEvaluate.h"

#include <algorithm>
#include <optional>

namespace glimmerkey::engines
{
namespace
{
using Kind = EquationNode::Kind;
using Code = EquationOp::Code;

// Programs are emitted recursively; a taller plain subtree is split into programs below it.
constexpr std::int32_t eqProgramMaxHeight = 256;

// References are inlined, so one definition can be copied into every program that reads it: the
// code a text may grow to is capped, and a bigger program is left to the walk.
constexpr std::int32_t eqProgramMaxInlinedNodes = 1024;
// Counts ops, so 65536. The cap is tested before a program is begun, not while it is emitted, so
// the last program may end beyond it.
constexpr std::size_t eqProgramMaxCode = 1 << 16;

// The cost of the whole subtree under a node, with references counted as if their definitions were
// copied in. An entry is final once plain is set, because it was computed only from entries that
// were already plain.
struct eqProgramInfo
{
    // plain means the whole subtree can become ops; constant means its value depends on numbers
    // alone, so emit folds it to a single op.
    bool plain = false, constant = false;
    /** Reads a function's parameter: cannot sit behind a reference, which the walk reads without. */
    bool usesParams = false;
    // The defaults are the cost of a leaf, which measureNode returns unchanged: one visit, one
    // frame, one stack slot. nodeCount counts tree nodes rather than ops, so folding or fusing ops
    // does not lower it.
    std::int32_t nodeCount = 1, height = 1, stack = 1, referenceDepth = 0;
    /** User-function calls inside one another. */
    std::int32_t calls = 0;
};

// A kind added here also needs its own case in emit, where it would otherwise reach the default
// branch and come out as a clamp without operands.
bool eqProgramLeaf (Kind k) noexcept
{
    return k == Kind::Number || k == Kind::VarX || k == Kind::SliderA || k == Kind::SliderB || k == Kind::SliderC
           || k == Kind::SliderD || k == Kind::ParameterRef;
}

// How many operands are all evaluated, in the order a, b, c. The answer is -1 for choices,
// references, calls and list items, which measureNode handles before asking, and for kinds that
// cannot be in a program, which therefore stay with the walk.
int eqProgramOperands (const EquationNode& n) noexcept
{
    switch (n.kind)
    {
        case Kind::Negate:
        case Kind::Not:
        case Kind::Call1: return 1;
        case Kind::Add:
        case Kind::Subtract:
        case Kind::Multiply:
        case Kind::Divide:
        case Kind::Modulo:
        case Kind::Power:
        case Kind::Less:
        case Kind::LessEqual:
        case Kind::Greater:
        case Kind::GreaterEqual:
        case Kind::Equal:
        case Kind::NotEqual:
        case Kind::Call2: return 2;
        // Only clamp reads all three operands; "if" picks one.
        case Kind::Call3: return n.functionId == equationFn::Clamp ? 3 : -1;
        default: return -1;
    }
}

// Gives the general op that takes every operand from the stack. The default is a catch-all, so a
// new operator needs its own case here or it would be emitted as a clamp.
Code eqProgramCode (Kind k) noexcept
{
    switch (k)
    {
        case Kind::Add: return Code::Add;
        case Kind::Subtract: return Code::Subtract;
        case Kind::Multiply: return Code::Multiply;
        case Kind::Divide: return Code::Divide;
        case Kind::Modulo: return Code::Modulo;
        case Kind::Power: return Code::Power;
        case Kind::Negate: return Code::Negate;
        case Kind::Not: return Code::Not;
        case Kind::Less: return Code::Less;
        case Kind::LessEqual: return Code::LessEqual;
        case Kind::Greater: return Code::Greater;
        case Kind::GreaterEqual: return Code::GreaterEqual;
        case Kind::Equal: return Code::Equal;
        case Kind::NotEqual: return Code::NotEqual;
        case Kind::Call1: return Code::Call1;
        case Kind::Call2: return Code::Call2;
        default: return Code::Clamp;
    }
}

/** The op of a one-argument built-in: the commonest have their own. */
Code eqProgramBuiltinCode (std::uint8_t functionId) noexcept
{
    // The remaining functions share Call1 and are told apart by the functionId that emit stores in
    // the op.
    switch (functionId)
    {
        case equationFn::Sin: return Code::Sin;
        case equationFn::Cos: return Code::Cos;
        case equationFn::Abs: return Code::Abs;
        case equationFn::Floor: return Code::Floor;
        case equationFn::Frac: return Code::Frac;
        default: return Code::Call1;
    }
}

// Holds the state of one build. info and programNode have one entry per parsed node and never
// grow, so references into them stay valid while programs are added; the appended program nodes
// have no entry in either.
struct eqProgramBuilder
{
    CompiledEquation& eq;
    std::vector<eqProgramInfo> info;
    // The program node already made for each parsed node, or -1. A subtree that is read from
    // several places gets one program.
    std::vector<std::int32_t> programNode;

    /** The definitions' roots as parsed: rewriting points the definitions at programs later. */
    std::vector<std::int32_t> variableRoots, functionRoots, callArguments;
    std::vector<std::vector<std::int32_t>> listRoots;

    explicit eqProgramBuilder (CompiledEquation& e)
        : eq (e), info (e.nodes.size()), programNode (e.nodes.size(), -1), callArguments (e.callArguments)
    {
        for (const auto& v : e.variables)
            variableRoots.push_back (v.root);
        for (const auto& f : e.functions)
            functionRoots.push_back (f.root);
        for (const auto& l : e.lists)
            listRoots.push_back (l.roots);
    }

    /** The arguments a call evaluates (the walk reads at most four). */
    std::int32_t evaluatedArguments (const EquationNode& call) const { return std::clamp<std::int32_t> (call.c, 0, 4); }

    // Also the bounds check: a missing child (-1) or an index past the parsed nodes is not plain.
    // It has to be asked before `at` is used in measureNode, which indexes unchecked.
    bool plainNode (std::int32_t o) const noexcept
    {
        return o >= 0 && (std::size_t) o < info.size() && info[(std::size_t) o].plain;
    }

    /** What a node costs as part of a program, when all it reads is plain already. */
    std::optional<eqProgramInfo> measureNode (const EquationNode& n) const
    {
        const auto at = [this] (std::int32_t o) -> const eqProgramInfo& { return info[(std::size_t) o]; };
        eqProgramInfo in;
        in.plain = true;
        if (eqProgramLeaf (n.kind))
        {
            in.constant = n.kind == Kind::Number;
            in.usesParams = n.kind == Kind::ParameterRef;
            return in;
        }
        const bool choice = n.kind == Kind::Conditional || (n.kind == Kind::Call3 && n.functionId == equationFn::If);
        if (choice)
        {
            // The condition runs one frame down; the chosen branch runs in the node's own frame.
            if (! plainNode (n.a) || ! plainNode (n.b) || ! plainNode (n.c))
                return {};
            const auto &a = at (n.a), &b = at (n.b), &c = at (n.c);
            in.constant = a.constant && b.constant && c.constant;
            in.usesParams = a.usesParams || b.usesParams || c.usesParams;
            // All three parts are counted although one branch is skipped at run time; the jumps
            // that emit writes carry the skipped branch's count to balance it.
            in.nodeCount = 1 + a.nodeCount + b.nodeCount + c.nodeCount;
            in.height = std::max ({ 1 + a.height, b.height, c.height });
            // The condition is off the stack before a branch starts, so the three needs do not add
            // up: needs of 2, 1 and 3 give 3.
            in.stack = std::max ({ a.stack, b.stack, c.stack });
            in.referenceDepth = std::max ({ a.referenceDepth, b.referenceDepth, c.referenceDepth });
            in.calls = std::max ({ a.calls, b.calls, c.calls });
            return in;
        }
        if (n.kind == Kind::VariableRef)
        {
            // The definition runs in the reference's frame, one reference deeper, without parameters.
            const auto index = (std::size_t) n.value;
            if (index >= variableRoots.size() || ! plainNode (variableRoots[index]) || at (variableRoots[index]).usesParams)
                return {};
            const auto& t = at (variableRoots[index]);
            in = t;
            // The reference emits no op of its own, but the walk visits it, so it still counts as
            // one node.
            in.nodeCount = 1 + t.nodeCount;
            in.referenceDepth = 1 + t.referenceDepth;
            return in;
        }
        if (n.kind == Kind::FunctionCall)
        {
            // Each argument runs one frame down with the caller's parameters; the body one frame
            // down, one reference deeper, with its own.
            const auto index = (std::size_t) n.value;
            if (index >= functionRoots.size() || ! plainNode (functionRoots[index]))
                return {};
            const auto& body = at (functionRoots[index]);
            in.nodeCount = 1 + body.nodeCount;
            in.height = 1 + body.height;
            in.stack = body.stack;
            in.referenceDepth = 1 + body.referenceDepth;
            in.calls = 1 + body.calls;
            // A body that reads parameters is never constant, even when every argument is: f(2)
            // with body p + 1 is emitted as a call, not folded.
            in.constant = ! body.usesParams && body.constant;
            for (std::int32_t k = 0; k < evaluatedArguments (n); ++k)
            {
                const auto arg = (std::size_t) (n.b + k);
                if (arg >= callArguments.size() || ! plainNode (callArguments[arg]))
                    return {};
                const auto& a = at (callArguments[arg]);
                in.constant = in.constant && a.constant;
                // Only the arguments pass usesParams upwards. The body's parameters belong to this
                // call and say nothing about the function the call stands in.
                in.usesParams = in.usesParams || a.usesParams;
                in.nodeCount += a.nodeCount;
                in.height = std::max (in.height, 1 + a.height);
                // Argument k is computed while the k earlier values wait on the stack. For needs
                // of 1 and 2 this gives max(0 + 1, 1 + 2) = 3.
                in.stack = std::max (in.stack, k + a.stack);
                in.referenceDepth = std::max (in.referenceDepth, a.referenceDepth);
                in.calls = std::max (in.calls, a.calls);
            }
            return in;
        }
        if (n.kind == Kind::ListItem)
        {
            const auto index = (std::size_t) n.value;
            if (index >= listRoots.size() || listRoots[index].empty() || ! plainNode (n.a))
                return {};
            const auto& a = at (n.a);
            in.constant = a.constant;
            in.usesParams = a.usesParams;
            in.nodeCount = 1 + a.nodeCount;
            in.height = 1 + a.height;
            in.stack = a.stack;
            in.calls = a.calls;
            std::int32_t deepest = 0;
            // Each item is emitted, so each has to be plain, and one item that is not keeps the
            // whole list access out of programs. An item that reads parameters is refused like any
            // other definition behind a reference.
            for (const auto r : listRoots[index])
            {
                if (! plainNode (r) || at (r).usesParams)
                    return {};
                const auto& t = at (r);
                in.constant = in.constant && t.constant;
                in.nodeCount += t.nodeCount;
                in.height = std::max (in.height, t.height);
                in.stack = std::max (in.stack, t.stack);
                deepest = std::max (deepest, t.referenceDepth);
                in.calls = std::max (in.calls, t.calls);
            }
            // The index runs at the depth of the node itself and the items one reference deeper.
            // An index of depth 2 over items of depth 0 gives max(2, 1) = 2.
            in.referenceDepth = std::max (a.referenceDepth, 1 + deepest);
            return in;
        }
        const auto count = eqProgramOperands (n);
        if (count < 0)
            return {};
        const std::int32_t operands[3] = { n.a, n.b, n.c };
        std::int32_t height = 0;
        in.constant = true;
        for (int k = 0; k < count; ++k)
        {
            if (! plainNode (operands[k]))
                return {};
            const auto& oi = at (operands[k]);
            in.constant = in.constant && oi.constant;
            in.usesParams = in.usesParams || oi.usesParams;
            in.nodeCount += oi.nodeCount;
            in.referenceDepth = std::max (in.referenceDepth, oi.referenceDepth);
            in.calls = std::max (in.calls, oi.calls);
            height = std::max (height, oi.height);
        }
        in.height = height + 1;
        // Stack depth in emission order: a divisor is emitted before its dividend.
        const auto need = [&at] (std::int32_t o) { return at (o).stack; };
        if (count == 1)
            in.stack = need (n.a);
        else if (n.kind == Kind::Divide)
            in.stack = std::max (need (n.b), 1 + need (n.a));
        else if (count == 2)
            in.stack = std::max (need (n.a), 1 + need (n.b));
        else
            in.stack = std::max ({ need (n.a), 1 + need (n.b), 2 + need (n.c) });
        return in;
    }

    void measure()
    {
        // Operands come before the nodes that read them, but a reference may name a definition
        // parsed later: passes repeat until nothing more turns plain (a cycle of references never
        // does). A few passes settle any real text; what is left after them is simply walked.
        for (int pass = 0; pass < 8; ++pass)
        {
            bool changed = false;
            for (std::size_t i = 0; i < eq.nodes.size(); ++i)
            {
                if (info[i].plain)
                    continue;
                const auto in = measureNode (eq.nodes[i]);
                // A node over a limit stays unplain, and so does everything that reads it, while
                // its operands remain plain and get programs of their own. In a chain 300 nodes
                // tall, the lower 256 can be one program and the 44 above are walked. The node cap
                // applies only where references are inlined.
                if (! in.has_value() || in->height > eqProgramMaxHeight || in->stack > maxEquationProgramStack
                    || in->referenceDepth > maxEquationReferenceDepth || in->calls > maxEquationProgramCalls
                    || (in->referenceDepth > 0 && in->nodeCount > eqProgramMaxInlinedNodes))
                    continue;
                info[i] = *in;
                changed = true;
            }
            if (! changed)
                break;
        }
    }

    // Appends the ops of a plain node, leaving one value on the stack. eq.code may reallocate at
    // any nested call, so earlier ops are reached by index and never by a held reference. eq.nodes
    // must not grow in here, because `n` refers into it.
    void emit (std::int32_t node)
    {
        const auto& n = eq.nodes[(std::size_t) node];
        const auto& in = info[(std::size_t) node];
        // An op pushed without a code counts as a Constant; constantOperand relies on that.
        EquationOp op;
        if (n.kind == Kind::Number)
        {
            op.value = n.value;
            eq.code.push_back (op);
            return;
        }
        if (in.constant)
        {
            // Folded once here: the value the walk would give and the visits its zero divisors spare.
            eq.visits = 0;
            op.value = equationEvaluate (eq, node, {}, nullptr, 0);
            // For 1 / 0 the subtree has 3 nodes, the walk visits the division and the divisor, and
            // the op records 1 unvisited.
            op.unvisited = in.nodeCount - eq.visits;
            eq.visits = 0;
            eq.code.push_back (op);
            return;
        }
        switch (n.kind)
        {
            case Kind::VarX: op.code = Code::X; break;
            case Kind::SliderA: op.code = Code::A; break;
            case Kind::SliderB: op.code = Code::B; break;
            case Kind::SliderC: op.code = Code::C; break;
            case Kind::SliderD: op.code = Code::D; break;
            case Kind::ParameterRef:
                op.code = Code::Parameter;
                op.value = n.value;
                break;
            case Kind::Divide:
            {
                // The walk reads the divisor first and skips the dividend when it is 0.
                emit (n.b);
                if (const auto k = constantOperand (n.b); k.has_value())
                {
                    if (*k != 0.0)
                    {
                        emit (n.a);
                        op.code = Code::DivideK;
                        op.value = *k;
                        break;
                    }
                    // The zero goes back as an op of its own because the check below tests the
                    // value on the stack. Pushing *k rather than 0.0 keeps the sign of a negative
                    // zero.
                    EquationOp zero;
                    zero.value = *k;
                    eq.code.push_back (zero);
                }
                const auto check = eq.code.size();
                EquationOp test;
                test.code = Code::DivideCheck;
                test.unvisited = info[(std::size_t) n.a].nodeCount;
                eq.code.push_back (test);
                emit (n.a);
                op.code = Code::Divide;
                eq.code.push_back (op);
                // Skips count from the jump's own index. With the check at 1, a one-op dividend at
                // 2 and Divide at 3, the skip is 3 and lands on 4, past the division.
                eq.code[check].skip = (std::int32_t) (eq.code.size() - check);
                return;
            }
            case Kind::Add:
            case Kind::Subtract:
            case Kind::Multiply:
            case Kind::Power:
            {
                // A constant operand rides in the op instead of taking a step of its own.
                emit (n.a);
                // Has to be taken before n.b is emitted, since constantOperand looks only at the
                // last op. Power has no form with a constant on the left, so its base stays a step
                // of its own.
                const auto left = n.kind != Kind::Power ? constantOperand (n.a) : std::optional<double>();
                emit (n.b);
                const auto right = left.has_value() ? std::optional<double>() : constantOperand (n.b);
                if (left.has_value())
                {
                    // The side matters for subtraction: 5 - x becomes KSubtract with 5, and x - 5
                    // becomes SubtractK with 5.
                    op.code = n.kind == Kind::Add ? Code::KAdd : n.kind == Kind::Subtract ? Code::KSubtract : Code::KMultiply;
                    op.value = *left;
                }
                else if (right.has_value())
                {
                    op.code = n.kind == Kind::Add        ? Code::AddK
                              : n.kind == Kind::Subtract ? Code::SubtractK
                              : n.kind == Kind::Multiply ? Code::MultiplyK
                                                         : Code::PowerK;
                    op.value = *right;
                }
                else
                    op.code = eqProgramCode (n.kind);
                // For 2 * x the constant has been removed and the load of x is the last op, so
                // both end up in one XMultiplyK holding 2.
                if (op.code == Code::KMultiply || op.code == Code::MultiplyK)
                    fuseLoadWithMultiply (op, op.code == Code::KMultiply ? n.b : n.a);
                break;
            }
            case Kind::Modulo:
            case Kind::Less:
            case Kind::LessEqual:
            case Kind::Greater:
            case Kind::GreaterEqual:
            {
                emit (n.a);
                emit (n.b);
                // Only a constant on the right has a short form here; 1 < x keeps its constant as
                // a separate op.
                if (const auto right = constantOperand (n.b); right.has_value())
                {
                    op.code = n.kind == Kind::Modulo      ? Code::ModuloK
                              : n.kind == Kind::Less      ? Code::LessK
                              : n.kind == Kind::LessEqual ? Code::LessEqualK
                              : n.kind == Kind::Greater   ? Code::GreaterK
                                                          : Code::GreaterEqualK;
                    op.value = *right;
                }
                else
                    op.code = eqProgramCode (n.kind);
                break;
            }
            case Kind::Conditional:
            case Kind::Call3:
                if (n.kind == Kind::Conditional || n.functionId == equationFn::If)
                {
                    emit (n.a);
                    // Each jump counts the branch it passes over. For x < 1 ? 2 : 3 the test sits
                    // at 2 and skips 3 ops to the else branch at 5, leaving 1 node unvisited; the
                    // visits are then 6 - 1 = 5.
                    const auto test = pushJump (Code::JumpUnless, info[(std::size_t) n.b].nodeCount);
                    emit (n.b);
                    const auto over = pushJump (Code::Jump, info[(std::size_t) n.c].nodeCount);
                    landJump (test);
                    emit (n.c);
                    landJump (over);
                    return;
                }
                emitOperands (n);
                op.code = Code::Clamp;
                break;
            case Kind::VariableRef:
                emit (variableRoots[(std::size_t) n.value]);
                return;
            case Kind::FunctionCall:
            {
                const auto count = evaluatedArguments (n);
                for (std::int32_t k = 0; k < count; ++k)
                    emit (callArguments[(std::size_t) (n.b + k)]);
                // The arguments lie on the stack in order, first one deepest, and value tells the
                // op how many there are. The body's ops stand between EnterCall and LeaveCall, so
                // nested calls nest in the code as well.
                op.code = Code::EnterCall;
                op.value = count;
                eq.code.push_back (op);
                emit (functionRoots[(std::size_t) n.value]);
                EquationOp leave;
                leave.code = Code::LeaveCall;
                eq.code.push_back (leave);
                return;
            }
            case Kind::ListItem:
            {
                const auto& roots = listRoots[(std::size_t) n.value];
                std::int32_t all = 0;
                for (const auto r : roots)
                    all += info[(std::size_t) r].nodeCount;
                emit (n.a);
                const auto table = pushJump (Code::ListJump, all);
                eq.code[table].value = (double) roots.size();
                std::vector<std::size_t> entries, ends;
                // One jump per item, directly behind ListJump and in item order, so item k's jump
                // is at table + 1 + k; nothing may be emitted in between. With items of 1, 3 and 2
                // nodes, ListJump carries 6 and the entries carry 5, 3 and 4.
                for (const auto r : roots)
                    entries.push_back (pushJump (Code::Jump, all - info[(std::size_t) r].nodeCount));
                for (std::size_t k = 0; k < roots.size(); ++k)
                {
                    landJump (entries[k]);
                    emit (roots[k]);
                    ends.push_back (pushJump (Code::Jump, 0));
                }
                // ListJump's own skip leads past all the items. With the table at 1 and three
                // one-op items, the entries are at 2 to 4, the items at 5, 7 and 9, and the
                // table's skip is 10, landing on 11.
                landJump (table);
                for (const auto e : ends)
                    landJump (e);
                return;
            }
            default:
            {
                const std::int32_t operands[3] = { n.a, n.b, n.c };
                for (int k = 0; k < eqProgramOperands (n); ++k)
                    emit (operands[k]);
                op.code = eqProgramCode (n.kind);
                // Call1 and Call2 need the id to know which function to run.
                op.functionId = n.functionId;
                if (op.code == Code::Call1)
                    op.code = eqProgramBuiltinCode (n.functionId);
                break;
            }
        }
        eq.code.push_back (op);
    }

    /** x or a parameter times a constant as one op, when the other operand is that leaf itself
        (so the load just emitted is its whole code and no jump lands behind it). */
    void fuseLoadWithMultiply (EquationOp& op, std::int32_t operand)
    {
        // The node's kind is tested as well as the op: a choice whose else branch is x also ends
        // in a load of x, and removing that load would break the branch.
        const auto kind = eq.nodes[(std::size_t) operand].kind;
        if (eq.code.empty())
            return;
        const auto& load = eq.code.back();
        if (kind == Kind::VarX && load.code == Code::X)
        {
            op.code = Code::XMultiplyK;
        }
        else if (kind == Kind::ParameterRef && load.code == Code::Parameter)
        {
            op.code = Code::ParameterMultiplyK;
            // value already holds the constant factor, so the parameter's number travels in skip,
            // which is not a jump distance in this op. Clamping comes before the cast, so numbers
            // past either end become -1 or 4.
            op.skip = (std::int32_t) std::clamp (load.value, -1.0, 4.0);
        }
        else
        {
            return;
        }
        eq.code.pop_back();
    }

    void emitOperands (const EquationNode& n)
    {
        const std::int32_t operands[3] = { n.a, n.b, n.c };
        for (int k = 0; k < eqProgramOperands (n); ++k)
            emit (operands[k]);
    }

    /** A jump whose target is set by landJump; its index. */
    std::size_t pushJump (Code code, std::int32_t unvisited)
    {
        EquationOp op;
        op.code = code;
        op.unvisited = unvisited;
        eq.code.push_back (op);
        return eq.code.size() - 1;
    }

    /** Points the jump at `at` to the next op emitted. */
    void landJump (std::size_t at) { eq.code[at].skip = (std::int32_t) (eq.code.size() - at); }

    /** Removes and returns the constant `node` was just emitted as, when it spared no visits (the
        last op is only that constant when the node itself is constant: a branch can end in one). */
    std::optional<double> constantOperand (std::int32_t node)
    {
        // A constant that spared visits stays a separate op, because folding it into its neighbour
        // would lose the count. In x + 1 / 0 the right side keeps its Constant op and a plain Add
        // follows.
        if (! info[(std::size_t) node].constant || eq.code.empty() || eq.code.back().code != Code::Constant
            || eq.code.back().unvisited != 0)
            return {};
        const auto value = eq.code.back().value;
        eq.code.pop_back();
        return value;
    }

    /** The node to read in place of `node`: a program node for a plain subtree of two nodes or more. */
    std::int32_t programFor (std::int32_t node)
    {
        // Anything that gets no program is returned unchanged, so callers can assign the result
        // without a test. This covers a missing child, a walked node, a lone leaf, and an index
        // that already names a program node.
        if (node < 0 || (std::size_t) node >= info.size() || ! info[(std::size_t) node].plain
            || info[(std::size_t) node].nodeCount < 2 || eq.code.size() > eqProgramMaxCode)
            return node;
        auto& made = programNode[(std::size_t) node];
        if (made >= 0)
            return made;
        EquationProgram program;
        program.root = node;
        program.start = (std::int32_t) eq.code.size();
        emit (node);
        EquationOp close;
        close.code = Code::End;
        eq.code.push_back (close);
        program.length = (std::int32_t) eq.code.size() - program.start;
        program.nodeCount = info[(std::size_t) node].nodeCount;
        program.height = info[(std::size_t) node].height;
        program.referenceDepth = info[(std::size_t) node].referenceDepth;
        EquationNode n;
        n.kind = Kind::Program;
        // The program node keeps the original subtree in `a`, so it can still be walked, and the
        // program's index in value. That index is the list's size before the push, so it is read
        // first.
        n.a = node;
        n.value = (double) eq.programs.size();
        eq.programs.push_back (program);
        eq.nodes.push_back (n);
        made = (std::int32_t) eq.nodes.size() - 1;
        return made;
    }

    void rewrite()
    {
        // programFor appends to eq.nodes during the loop; the count of parsed nodes keeps the loop
        // off the new program nodes, which have no info entry.
        const auto originalCount = info.size();
        for (std::size_t i = 0; i < originalCount; ++i)
        {
            // Plain nodes keep their original children. Emission reads them again for each program
            // that inlines them, and it has no case for a program node.
            if (info[i].plain)
                continue;
            auto& n = eq.nodes[i];
            switch (n.kind)
            {
                case Kind::FunctionCall:
                case Kind::VariableRef:
                case Kind::Program: break;
                case Kind::ListItem:
                {
                    // programFor grows the pool: read and write the node by index, not through `n`.
                    const auto a = programFor (n.a);
                    eq.nodes[i].a = a;
                    break;
                }
                default:
                {
                    // Copied before the first programFor call, which may move the pool and leave
                    // `n` dangling; all three children are read from the copy.
                    const auto original = n;
                    const auto a = programFor (original.a), b = programFor (original.b), c = programFor (original.c);
                    auto& same = eq.nodes[i];
                    same.a = a;
                    same.b = b;
                    same.c = c;
                    break;
                }
            }
        }
        // These lists can change while programs are still being made, because emit takes arguments
        // and definition roots from the builder's copies.
        for (auto& arg : eq.callArguments)
            arg = programFor (arg);
        for (auto& v : eq.variables)
            v.root = programFor (v.root);
        for (auto& f : eq.functions)
            f.root = programFor (f.root);
        for (auto& l : eq.lists)
            for (auto& r : l.roots)
                r = programFor (r);
        eq.yRoot = programFor (eq.yRoot);
        eq.conditionRoot = programFor (eq.conditionRoot);
    }
};
} // namespace

void equationBuildPrograms (CompiledEquation& eq)
{
    // An equation that did not parse is left alone, and one that already has programs is not
    // processed a second time.
    if (! eq.ok() || ! eq.programs.empty())
        return;
    eqProgramBuilder builder (eq);
    builder.measure();
    builder.rewrite();
    // Leaves the visit counter at zero, since folding used it for its own counts.
    eq.visits = 0;
}
} // namespace glimmerkey::engines
