/*
 * Finds plain arithmetic subtrees of a compiled equation, emits them as flat runs of stack ops and
 * points the tree at those runs. equationBuildPrograms drives one eqProgramBuilder: measure sizes
 * the nodes, then rewrite asks programFor for a replacement wherever a non-plain node or a root
 * refers to a plain subtree. programFor has emit append the ops to eq.code and adds a Program node
 * to eq.nodes. Measuring must come first, because programFor and emit trust its results. The node
 * pool grows during rewrite while the per-node tables keep their first size, which is how original
 * nodes and added ones are told apart.
 */
#include "dialogs/engines/equation/EquationPrograms.h"

#include "dialogs/engines/equation/EquationEvaluate.h"

#include <algorithm>
#include <optional>

namespace glimmerkey::dialogs
{
namespace
{
using Kind = EquationNode::Kind;
using Code = EquationOp::Code;

// Programs are emitted recursively; a taller plain subtree is split into programs below it.
constexpr std::int32_t eqProgramMaxHeight = 256;

// The defaults describe a leaf: one node, one level, one stack slot. measure therefore only sets
// flags for leaves, and a node stays non-plain until its operands have been proved plain.
struct eqProgramInfo
{
    bool plain = false, constant = false;
    std::int32_t nodeCount = 1, height = 1, stack = 1;
};

bool eqProgramLeaf (Kind k) noexcept
{
    return k == Kind::Number || k == Kind::VarX || k == Kind::SliderA || k == Kind::SliderB || k == Kind::SliderC
           || k == Kind::SliderD || k == Kind::ParameterRef;
}

// Gives -1 for a node that can't go into a program. measure leaves such a node non-plain, and with
// it the nodes above it that use it as an operand.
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

// The default stands for Call3, which measure lets through only when it is clamp.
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

struct eqProgramBuilder
{
    CompiledEquation& eq;
    std::vector<eqProgramInfo> info;
    // Index of the Program node made for a node, or -1 before one exists. A subtree with several
    // references is emitted once and shared through this.
    std::vector<std::int32_t> programNode;

    explicit eqProgramBuilder (CompiledEquation& e) : eq (e), info (e.nodes.size()), programNode (e.nodes.size(), -1) {}

    void measure()
    {
        // Operands are created before the node that reads them, so one pass in order sees them done.
        for (std::size_t i = 0; i < eq.nodes.size(); ++i)
        {
            const auto& n = eq.nodes[i];
            auto& in = info[i];
            if (eqProgramLeaf (n.kind))
            {
                in.plain = true;
                in.constant = n.kind == Kind::Number;
                continue;
            }
            const auto count = eqProgramOperands (n);
            if (count < 0)
                continue;
            const std::int32_t operands[3] = { n.a, n.b, n.c };
            bool plain = true, constant = true;
            std::int32_t nodes = 1, height = 0;
            for (int k = 0; k < count; ++k)
            {
                const auto o = operands[k];
                // An operand at or after i has no measured info yet, and a negative one is absent.
                // Either makes the node non-plain and keeps the lookup below in range.
                if (o < 0 || (std::size_t) o >= i || ! info[(std::size_t) o].plain)
                {
                    plain = false;
                    break;
                }
                const auto& oi = info[(std::size_t) o];
                constant = constant && oi.constant;
                nodes += oi.nodeCount;
                height = std::max (height, oi.height);
            }
            if (! plain)
                continue;
            // Stack depth in emission order: a divisor is emitted before its dividend.
            const auto need = [this] (std::int32_t o) { return info[(std::size_t) o].stack; };
            // The left value waits on the stack while the right one is worked out, hence the 1 +.
            // For x - a * b the product needs 2 slots, so the whole needs max (1, 1 + 2) = 3; x /
            // (a * b) has its divisor emitted first and needs max (2, 1 + 1) = 2. This is an upper
            // bound, since emit folds constants and carries some inside ops.
            std::int32_t stack = 0;
            if (count == 1)
                stack = need (n.a);
            else if (n.kind == Kind::Divide)
                stack = std::max (need (n.b), 1 + need (n.a));
            else if (count == 2)
                stack = std::max (need (n.a), 1 + need (n.b));
            else
                stack = std::max ({ need (n.a), 1 + need (n.b), 2 + need (n.c) });
            // A node over either limit stays non-plain, but its operands keep their plain mark, so
            // rewrite gives them programs of their own. An operand of height 255 still fits; one
            // of height 256 does not.
            if (height + 1 > eqProgramMaxHeight || stack > maxEquationProgramStack)
                continue;
            in = { true, constant, nodes, height + 1, stack };
        }
    }

    // Appends the ops that leave the value of `node` on the stack. The node must be plain: its
    // operand indexes are used here unchecked, and the height limit from measure is what bounds
    // the recursion.
    void emit (std::int32_t node)
    {
        const auto& n = eq.nodes[(std::size_t) node];
        const auto& in = info[(std::size_t) node];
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
            // For 2 / 0 the subtree has 3 nodes, but the walk visits just the division and its
            // divisor, leaving 1 unvisited. For 2 * 3 it visits them all, leaving 0.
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
                // x / 4 becomes X, DivideK 4: the pushed 4 is taken back off the code before the
                // dividend is emitted, and no zero check is needed.
                if (const auto k = takeConstant(); k.has_value())
                {
                    if (*k != 0.0)
                    {
                        emit (n.a);
                        op.code = Code::DivideK;
                        op.value = *k;
                        break;
                    }
                    // A zero divisor goes back as a constant so that the check below meets it like
                    // a computed one. Negative zero also comes here and keeps its sign.
                    EquationOp zero;
                    zero.value = *k;
                    eq.code.push_back (zero);
                }
                // Kept as an index, because emitting the dividend can move the ops in memory. skip
                // is filled in afterwards as the distance to just past the Divide: for x / a the
                // check is at 1, X at 2 and Divide at 3, so skip is 4 - 1 = 3.
                const auto check = eq.code.size();
                EquationOp test;
                test.code = Code::DivideCheck;
                test.unvisited = info[(std::size_t) n.a].nodeCount;
                eq.code.push_back (test);
                emit (n.a);
                op.code = Code::Divide;
                eq.code.push_back (op);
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
                // Must be taken before the right side is emitted, since takeConstant looks only at
                // the last op. Power has no form with a constant base here, so its base stays on
                // the stack.
                const auto left = n.kind != Kind::Power ? takeConstant() : std::optional<double>();
                emit (n.b);
                const auto right = left.has_value() ? std::optional<double>() : takeConstant();
                if (left.has_value())
                {
                    // The side of the constant matters for subtraction: 2 - x becomes KSubtract 2,
                    // while x - 2 becomes SubtractK 2.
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
                break;
            }
            default:
            {
                const std::int32_t operands[3] = { n.a, n.b, n.c };
                // Operands go out in the order a, b, c, which is the order measure assumed for the
                // stack depth.
                for (int k = 0; k < eqProgramOperands (n); ++k)
                    emit (operands[k]);
                op.code = eqProgramCode (n.kind);
                op.functionId = n.functionId;
                break;
            }
        }
        eq.code.push_back (op);
    }

    /** Removes and returns the last op when it pushes a constant that spared no visits. */
    std::optional<double> takeConstant()
    {
        // A constant with unvisited nodes must stay as its own op, because taking just its value
        // would lose that count. A subtree that isn't constant ends in some other op, so a
        // constant from an earlier operand can't be taken by mistake.
        if (eq.code.empty() || eq.code.back().code != Code::Constant || eq.code.back().unvisited != 0)
            return {};
        const auto value = eq.code.back().value;
        eq.code.pop_back();
        return value;
    }

    /** The node to read in place of `node`: a program node for a plain subtree of two nodes or more. */
    std::int32_t programFor (std::int32_t node)
    {
        // Absent roots (negative), Program nodes added earlier, non-plain nodes and lone leaves
        // come back unchanged, so callers can pass any index without a test.
        if (node < 0 || (std::size_t) node >= info.size() || ! info[(std::size_t) node].plain
            || info[(std::size_t) node].nodeCount < 2)
            return node;
        // This reference stays valid through emit and the push_backs below, since programNode is
        // not resized after construction.
        auto& made = programNode[(std::size_t) node];
        if (made >= 0)
            return made;
        EquationProgram program;
        program.root = node;
        program.start = (std::int32_t) eq.code.size();
        emit (node);
        program.length = (std::int32_t) eq.code.size() - program.start;
        program.nodeCount = info[(std::size_t) node].nodeCount;
        program.height = info[(std::size_t) node].height;
        EquationNode n;
        n.kind = Kind::Program;
        n.a = node;
        // The program's index travels in the node's value. It is read before the push_back, so it
        // equals the position the program is about to take.
        n.value = (double) eq.programs.size();
        eq.programs.push_back (program);
        eq.nodes.push_back (n);
        made = (std::int32_t) eq.nodes.size() - 1;
        return made;
    }

    void rewrite()
    {
        // Fixed before the loop, because programFor appends Program nodes that have no info entry.
        const auto originalCount = info.size();
        for (std::size_t i = 0; i < originalCount; ++i)
        {
            // Plain nodes keep their original operand links. emit and the constant folding still
            // walk them, so redirecting them would put Program nodes inside programs.
            if (info[i].plain)
                continue;
            auto& n = eq.nodes[i];
            switch (n.kind)
            {
                // A call's arguments and a variable's root are held outside the node and are
                // redirected by the loops further down.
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
                    // Copied by value, because each programFor call may reallocate eq.nodes and
                    // leave `n` dangling.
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
    // An equation that failed to compile is left as it is. One that already has programs is not
    // built again, so a repeated call doesn't append the code twice.
    if (! eq.ok() || ! eq.programs.empty())
        return;
    eqProgramBuilder builder (eq);
    builder.measure();
    builder.rewrite();
    eq.visits = 0;
}
} // namespace glimmerkey::dialogs
