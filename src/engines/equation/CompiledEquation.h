#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerkey::engines
{
/** One operation of a compiled equation; operands refer to other nodes by index (-1 = none). */
struct EquationNode
{
    enum class Kind : std::uint8_t
    {
        Number,
        VarX,
        SliderA,
        SliderB,
        SliderC,
        SliderD,
        Add,
        Subtract,
        Multiply,
        Divide,
        Modulo,
        Power,
        Negate,
        Not,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Equal,
        NotEqual,
        And,
        Or,
        Conditional,
        Call1,
        Call2,
        Call3,
        VariableRef,
        ParameterRef,
        FunctionCall,
        ListItem,
        /** A plain subtree run as one flat program; `value` is the program's index, `a` the
            subtree's own root, which is walked instead when a budget could run out inside it. */
        Program
    };

    Kind kind = Kind::Number;
    std::uint8_t functionId = 0;
    double value = 0.0;
    std::int32_t a = -1, b = -1, c = -1;
};

/** Ids of the built-in functions ("ln" shares the id of "log"). */
namespace equationFn
{
enum : std::uint8_t
{
    Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh, Abs, Sqrt, Cbrt, Exp, Log, Log10, Log2,
    Floor, Ceil, Round, Frac, Sign, Min, Max, Pow, Mod, Atan2, Clamp, If
};
}

/** One step of a flat program: operands come from a small value stack, in the order the tree
    walk would visit them. */
struct EquationOp
{
    enum class Code : std::uint8_t
    {
        Constant, X, A, B, C, D, Parameter, Add, Subtract, Multiply, DivideCheck, Divide, Modulo, Power,
        Negate, Not, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Call1, Call2, Clamp,
        // The same with a constant operand carried in `value`: "K" after the name when the
        // constant is the right operand, before it when it is the left one.
        AddK, SubtractK, MultiplyK, DivideK, PowerK, KAdd, KSubtract, KMultiply,
        // Branches: `skip` ops on, `unvisited` the visits of the part jumped over. JumpUnless pops
        // a condition; ListJump pops an index and is followed by one Jump per item (`value` items).
        JumpUnless, Jump, ListJump,
        // A user function inlined: EnterCall pops `value` arguments into a parameter frame that
        // the body's Parameter ops read; LeaveCall returns to the caller's parameters.
        EnterCall, LeaveCall,
        // The commonest built-ins with an op of their own, sparing the call's second dispatch.
        Sin, Cos, Abs, Floor, Frac,
        // x or a parameter times a constant ("2 pi x", "3k"), one step instead of two.
        XMultiplyK, ParameterMultiplyK,
        // Modulo and the orderings with a constant right operand.
        ModuloK, LessK, LessEqualK, GreaterK, GreaterEqualK,
        // Closes every program: its value is on top.
        End
    };

    Code code = Code::Constant;
    std::uint8_t functionId = 0;
    /** DivideCheck: ops to jump over when the divisor is 0; Parameter: the input's index. */
    std::int32_t skip = 0;
    /** Visits the tree walk would not make: the dividend's nodes when a DivideCheck jumps, or the
        nodes a folded constant's own zero divisors spared. */
    std::int32_t unvisited = 0;
    double value = 0.0;
};

/** A stretch of `code` evaluating one plain subtree, with what that subtree costs the tree walk. */
struct EquationProgram
{
    std::int32_t root = -1, start = 0, length = 0;
    /** Nodes in the subtree (the visits when no divisor is 0) and its height in evaluation frames. */
    std::int32_t nodeCount = 0, height = 0;
    /** The longest chain of variable and list references inside: the walk's reference depth limit
        can only be met when the program starts this close to it. */
    std::int32_t referenceDepth = 0;
};

/** The most values a flat program keeps on its stack at once. */
constexpr int maxEquationProgramStack = 32;
/** The most user-function calls a flat program holds inside one another. */
constexpr int maxEquationProgramCalls = 4;

struct VariableDef
{
    std::string name, text;
    std::int32_t root = -1;
};

struct FunctionDef
{
    std::string name;
    std::vector<std::string> parameters;
    std::string body;
    std::int32_t root = -1;
};

struct ListDef
{
    std::string name;
    std::vector<std::string> items;
    std::vector<std::int32_t> roots;
};

/** An equation text compiled into a pool of nodes, with the parser's scratch state. Built by
    equationCompile, read by the evaluator; only the visit counter changes after compiling. */
struct CompiledEquation
{
    std::vector<EquationNode> nodes;
    std::vector<std::int32_t> callArguments;
    std::vector<EquationOp> code;
    std::vector<EquationProgram> programs;
    std::int32_t visits = 0;
    std::vector<VariableDef> variables;
    std::vector<FunctionDef> functions;
    std::vector<ListDef> lists;
    const std::vector<std::string>* currentParameters = nullptr;
    std::string source;
    std::string error;
    /** Where the first error was found: a byte offset into `errorSource`, the text then being
        parsed (one definition, list item, the condition or the y expression); -1 for errors of the
        statements themselves. The dialog uses it to point at the fault. */
    std::int64_t errorOffset = -1;
    std::string errorSource;
    std::string contextLabel;
    std::uint64_t position = 0;
    std::int32_t yRoot = -1;
    std::int32_t conditionRoot = -1;
    std::int32_t depth = 0;
    bool usesA = false, usesB = false, usesC = false, usesD = false;

    /** Parses one expression text and returns its root node, or -1 with the error recorded. */
    std::int32_t parseText (const std::string& text);

    /** Records a message (behind the context label) unless an earlier one is recorded. */
    void setError (const std::string& message);

    bool ok() const noexcept { return error.empty(); }

    int parameterIndex (const std::string& name) const;
    int variableIndex (const std::string& name) const;
    int functionIndex (const std::string& name) const;
    int listIndex (const std::string& name) const;
    static bool isBuiltinName (const std::string& name);

    /** How many recursive parser steps may be open at once. Every production that calls back into
        the grammar (unary chains, powers, blocks, indices and arguments included) counts, so a long
        text of "-", "{" or "sin " cannot overflow the stack; a bracket level takes about three. */
    static constexpr int maxParserFrames = 1000;
    /** The nesting of whole expressions a text may reach. */
    static constexpr int maxNesting = 200;

    /** Scratch count of open recursive parser steps. */
    std::int32_t parserFrames = 0;
};

/** The compile error as the user reads it: the message, and where in the text being parsed it
    was found ("expected ')' (at the end of \"(x\")", "unexpected '#' (at character 3: \"#+1\")").
    Statement errors, which have no place in a text, stay as they are; no error gives "". */
std::string equationErrorWithPosition (const CompiledEquation& eq);
} // namespace glimmerkey::engines
