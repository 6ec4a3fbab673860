// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/formula_program.h"

#include <algorithm>

#include "formula/formula_math.h"
#include "formula/formula_syntax.h"
#include "shell/core/errors.h"
#include "shell/core/numtext.h"

namespace veltrane::formula {
namespace {

// Value stacks live on the C++ stack, so evaluation allocates nothing; the
// nesting bound keeps the need of any formula below kLargeStack (each open
// level holds at most a pending sum and a pending product).
constexpr int kSmallStack = 32;
constexpr int kLargeStack = 2 * kMaxNesting + 16;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Builds the program from the parser's postfix stream. Leaves wait on a
// compile-time stack until their operator arrives, so that it can take them
// as operands; everything computed lives in the accumulator (the newest)
// and the value stack below it, in order. A variable squared waits as well,
// for x1^2+x2^2 is one load and one fused add; since squaring can overflow,
// a waiting square is computed before any later code is emitted, which
// keeps the evaluation order.
class Compiler final : public SyntaxSink {
 public:
  Compiler(const std::vector<std::string>& variables, Program& program) : variables_(variables), program_(program) {}

  bool Number(std::string_view text) override {
    if (const auto value = TryParseFloat(text)) {
      operands_.push_back({Operand::kConstant, 0, *value});
      return true;
    }
    // Fails when evaluated, in its place in the evaluation order.
    FlushSquares(0);
    program_.badLiterals.emplace_back(text);
    Emit(OpCode::kBadLiteral, static_cast<int>(program_.badLiterals.size()) - 1);
    Pushed();
    operands_.push_back({Operand::kComputed, 0, 0});
    Emitted();
    return true;
  }

  bool Variable(std::string_view name) override {
    for (std::size_t slot = 0; slot < variables_.size(); ++slot) {
      if (!SameNameIgnoringCase(variables_[slot], name)) continue;
      const int index = static_cast<int>(slot);
      if (index > program_.highestSlot) {
        program_.highestSlot = index;
        program_.highestSlotName = std::string(name);
      }
      operands_.push_back({Operand::kVariable, index, 0});
      return true;
    }
    return false;
  }

  bool Binary(TokenKind op) override {
    const Operand right = operands_.back();
    operands_.pop_back();
    Operand& left = operands_.back();
    if (op == kPower && left.kind == Operand::kVariable && right.kind == Operand::kConstant && right.value == 2) {
      left.kind = Operand::kSquaredVariable;
      return true;
    }
    FlushSquares(1);
    if (op == kPower) {
      Load(left);
      EmitPower(right);
    } else if (FuseLeaves(op, left, right)) {
      // Two leaves in one instruction.
    } else if (right.kind == Operand::kComputed) {
      // A waiting square cannot be here: the right operand's code flushed it.
      if (left.kind == Operand::kComputed) {
        Emit(Pick(op, OpCode::kAdd, OpCode::kSubtract, OpCode::kMultiply, OpCode::kDivide));
        --depth_;
      } else if (left.kind == Operand::kVariable) {
        Emit(Pick(op, OpCode::kAddVariable, OpCode::kVariableMinus, OpCode::kMultiplyVariable, OpCode::kVariableOver),
             left.slot);
      } else {
        Emit(Pick(op, OpCode::kAddConstant, OpCode::kConstantMinus, OpCode::kMultiplyConstant, OpCode::kConstantOver),
             0, left.value);
      }
    } else {
      Load(left);
      if (right.kind == Operand::kVariable) {
        Emit(Pick(op, OpCode::kAddVariable, OpCode::kSubtractVariable, OpCode::kMultiplyVariable,
                  OpCode::kDivideVariable),
             right.slot);
      } else if (right.kind == Operand::kSquaredVariable) {
        Emit(Pick(op, OpCode::kAddSquaredVariable, OpCode::kSubtractSquaredVariable, OpCode::kMultiplySquaredVariable,
                  OpCode::kDivideSquaredVariable),
             right.slot);
      } else {
        Emit(Pick(op, OpCode::kAddConstant, OpCode::kSubtractConstant, OpCode::kMultiplyConstant,
                  OpCode::kDivideConstant),
             0, right.value);
      }
    }
    left.kind = Operand::kComputed;
    Emitted();
    return true;
  }

  bool Negate() override {
    Unary(OpCode::kNegate);
    return true;
  }

  bool Function(TokenKind code, std::string_view) override {
    Unary(FunctionOpCode(code));
    return true;
  }

  // After a successful parse: the result in the accumulator.
  bool Finish() {
    Load(operands_.back());
    Emit(OpCode::kReturn);
    program_.stackSize = maxDepth_;
    return maxDepth_ <= kLargeStack;
  }

 private:
  struct Operand {
    enum Kind { kComputed, kVariable, kConstant, kSquaredVariable } kind;
    int slot;
    long double value;
  };

  static OpCode Pick(TokenKind op, OpCode plus, OpCode minus, OpCode times, OpCode over) {
    return op == kPlus ? plus : op == kMinus ? minus : op == kTimes ? times : over;
  }

  void Emit(OpCode op, int operand = 0, long double constant = 0) {
    Instruction instruction;
    instruction.op = op;
    instruction.operand = operand;
    instruction.constant = constant;
    program_.code.push_back(instruction);
  }

  void Pushed() {
    if (++depth_ > maxDepth_) maxDepth_ = depth_;
  }

  void Unary(OpCode op) {
    FlushSquares(1);
    Load(operands_.back());
    Emit(op);
    Emitted();
  }

  // A value into the accumulator: the set form as the program's first
  // instruction, where there is nothing to push, else the load form.
  void EmitLoad(OpCode set, OpCode load, int operand = 0, long double constant = 0) {
    const bool first = program_.code.empty();
    Emit(first ? set : load, operand, constant);
    if (!first) Pushed();
  }

  // Brings a waiting operand into the accumulator.
  void Load(Operand& operand) {
    switch (operand.kind) {
      case Operand::kComputed:
        return;
      case Operand::kVariable:
        EmitLoad(OpCode::kSetVariable, OpCode::kLoadVariable, operand.slot);
        break;
      case Operand::kSquaredVariable:
        EmitLoad(OpCode::kSetSquaredVariable, OpCode::kLoadSquaredVariable, operand.slot);
        break;
      case Operand::kConstant:
        EmitLoad(OpCode::kSetConstant, OpCode::kLoadConstant, 0, operand.value);
        break;
    }
    operand.kind = Operand::kComputed;
  }

  // left op right as one instruction when both are leaves of a fused shape
  // (two slots below 2^15 share the operand, 16 bits each); false, with nothing
  // emitted, otherwise. The operations are those of the load and the
  // operation written out, in the same order.
  bool FuseLeaves(TokenKind op, const Operand& left, const Operand& right) {
    using K = Operand::Kind;
    if (op == kMinus && left.kind == K::kVariable && right.kind == K::kVariable && left.slot < 0x8000 &&
        right.slot < 0x8000) {
      EmitLoad(OpCode::kSetDifference, OpCode::kLoadDifference, left.slot | right.slot << 16);
    } else if (op == kMinus && left.kind == K::kVariable && right.kind == K::kConstant) {
      EmitLoad(OpCode::kSetVariableMinusConstant, OpCode::kLoadVariableMinusConstant, left.slot, right.value);
    } else if (op == kPlus && left.kind == K::kSquaredVariable && right.kind == K::kConstant) {
      EmitLoad(OpCode::kSetSquarePlusConstant, OpCode::kLoadSquarePlusConstant, left.slot, right.value);
    } else if (op == kPlus && left.kind == K::kConstant && right.kind == K::kSquaredVariable) {
      EmitLoad(OpCode::kSetConstantPlusSquare, OpCode::kLoadConstantPlusSquare, right.slot, left.value);
    } else {
      return false;
    }
    return true;
  }

  // Computes the squares waiting below the top `keep` operands, oldest
  // first; only operands newer than the last emitted code can be squares.
  void FlushSquares(std::size_t keep) {
    const std::size_t end = operands_.size() - keep;
    for (std::size_t i = std::min(squaresFrom_, end); i < end; ++i) {
      if (operands_[i].kind == Operand::kSquaredVariable) Load(operands_[i]);
    }
  }
  void Emitted() { squaresFrom_ = operands_.size(); }

  // The exponent is a leaf (or a literal that fails); the power rules that
  // depend only on a constant exponent are settled here.
  void EmitPower(const Operand& exponent) {
    if (exponent.kind == Operand::kVariable) return Emit(OpCode::kPowerVariable, exponent.slot);
    if (exponent.kind == Operand::kComputed) {
      Emit(OpCode::kPowerStack);
      --depth_;
      return;
    }
    const long double p = exponent.value;
    if (p == 0) return Emit(OpCode::kPowerZero);
    const std::uint32_t n = SmallIntegerMagnitude(p);
    if (n == 0) return Emit(OpCode::kPowerConstant, 0, p);
    if (p < 0) return Emit(OpCode::kReciprocalPower, static_cast<int>(n));
    Emit(n == 2 ? OpCode::kSquare : OpCode::kIntegerPower, static_cast<int>(n));
  }

  const std::vector<std::string>& variables_;
  Program& program_;
  std::vector<Operand> operands_;
  std::size_t squaresFrom_ = 0;
  int depth_ = 0;
  int maxDepth_ = 0;
};

template <class Check>
long double Squared(Check& check, long double v) {
  return check.Op(v * v);
}

// Runs the program under the checking policy Check, which lives here so
// that its state can stay in a register; `allFinite` receives the watch's
// verdict, result included. (A switch: computed-goto dispatch makes GCC
// keep the x87 accumulator in memory.)
template <class Check>
[[gnu::always_inline]] inline long double Execute(const Program& program, const long double* values, long double* stack,
                                                  bool& allFinite) {
  Check check;
  long double acc = 0;
  long double* top = stack;
  for (const Instruction* ip = program.code.data();; ++ip) {
    const Instruction& in = *ip;
    switch (in.op) {
      case OpCode::kReturn:
        check.Operand(acc);
        allFinite = check.AllFinite();
        return acc;
      case OpCode::kSetVariable:
        acc = values[in.operand];
        break;
      case OpCode::kSetConstant:
        acc = in.constant;
        break;
      case OpCode::kSetSquaredVariable:
        acc = Squared(check, values[in.operand]);
        break;
      case OpCode::kLoadVariable:
        *top++ = acc, acc = values[in.operand];
        break;
      case OpCode::kLoadConstant:
        *top++ = acc, acc = in.constant;
        break;
      case OpCode::kLoadSquaredVariable:
        *top++ = acc, acc = Squared(check, values[in.operand]);
        break;
      // The fused loads: push, then the value as the set form.
      case OpCode::kLoadDifference:
        *top++ = acc;
        [[fallthrough]];
      case OpCode::kSetDifference:
        acc = check.Op(values[in.operand & 0xFFFF] - values[in.operand >> 16]);
        break;
      case OpCode::kLoadVariableMinusConstant:
        *top++ = acc;
        [[fallthrough]];
      case OpCode::kSetVariableMinusConstant:
        acc = check.Op(values[in.operand] - in.constant);
        break;
      case OpCode::kLoadSquarePlusConstant:
        *top++ = acc;
        [[fallthrough]];
      case OpCode::kSetSquarePlusConstant:
        acc = check.Op(Squared(check, values[in.operand]) + in.constant);
        break;
      case OpCode::kLoadConstantPlusSquare:
        *top++ = acc;
        [[fallthrough]];
      case OpCode::kSetConstantPlusSquare:
        acc = check.Op(in.constant + Squared(check, values[in.operand]));
        break;
      case OpCode::kBadLiteral:
        throw EConvertError(NotAFloatMessage(program.badLiterals[in.operand]));
      case OpCode::kAdd:
        --top, acc = check.Op(*top + acc);
        break;
      case OpCode::kSubtract:
        --top, acc = check.Op(*top - acc);
        break;
      case OpCode::kMultiply:
        --top, acc = check.Op(*top * acc);
        break;
      case OpCode::kDivide:
        check.Operand(acc), --top, acc = check.Op(*top / acc);
        break;
      case OpCode::kAddVariable:
        acc = check.Op(acc + values[in.operand]);
        break;
      case OpCode::kSubtractVariable:
        acc = check.Op(acc - values[in.operand]);
        break;
      case OpCode::kMultiplyVariable:
        acc = check.Op(acc * values[in.operand]);
        break;
      case OpCode::kDivideVariable:
        acc = check.Op(acc / values[in.operand]);
        break;
      case OpCode::kAddSquaredVariable:
        acc = check.Op(acc + Squared(check, values[in.operand]));
        break;
      case OpCode::kSubtractSquaredVariable:
        acc = check.Op(acc - Squared(check, values[in.operand]));
        break;
      case OpCode::kMultiplySquaredVariable:
        acc = check.Op(acc * Squared(check, values[in.operand]));
        break;
      case OpCode::kDivideSquaredVariable: {
        const long double divisor = Squared(check, values[in.operand]);
        check.Operand(divisor);
        acc = check.Op(acc / divisor);
        break;
      }
      case OpCode::kAddConstant:
        acc = check.Op(acc + in.constant);
        break;
      case OpCode::kSubtractConstant:
        acc = check.Op(acc - in.constant);
        break;
      case OpCode::kMultiplyConstant:
        acc = check.Op(acc * in.constant);
        break;
      case OpCode::kDivideConstant:
        acc = check.Op(acc / in.constant);
        break;
      case OpCode::kVariableMinus:
        acc = check.Op(values[in.operand] - acc);
        break;
      case OpCode::kVariableOver:
        check.Operand(acc), acc = check.Op(values[in.operand] / acc);
        break;
      case OpCode::kConstantMinus:
        acc = check.Op(in.constant - acc);
        break;
      case OpCode::kConstantOver:
        check.Operand(acc), acc = check.Op(in.constant / acc);
        break;
      case OpCode::kNegate:
        acc = -acc;
        break;
      case OpCode::kPowerZero:
        check.Operand(acc), acc = 1;
        break;
      case OpCode::kSquare:
        acc = check.Op(acc * acc);
        break;
      case OpCode::kIntegerPower:
        acc = acc == 0 ? 0 : IntegerPower(check, acc, static_cast<std::uint32_t>(in.operand));
        break;
      case OpCode::kReciprocalPower:
        acc = IntegerPower(check, acc, static_cast<std::uint32_t>(in.operand));
        check.Operand(acc);
        acc = check.Op(1 / acc);
        break;
      case OpCode::kPowerConstant:
        acc = Power(check, acc, in.constant);
        break;
      case OpCode::kPowerVariable:
        acc = Power(check, acc, values[in.operand]);
        break;
      case OpCode::kPowerStack:
        --top, acc = Power(check, *top, acc);
        break;
#define VELTRANE_FUNCTION_CASE(code)                  \
  case OpCode::code:                                  \
    acc = ApplyFunction(check, TokenKind::code, acc); \
    break;
        VELTRANE_FUNCTION_CASE(kCos)
        VELTRANE_FUNCTION_CASE(kSin)
        VELTRANE_FUNCTION_CASE(kTg)
        VELTRANE_FUNCTION_CASE(kCtg)
        VELTRANE_FUNCTION_CASE(kAbs)
        VELTRANE_FUNCTION_CASE(kSgn)
        VELTRANE_FUNCTION_CASE(kSqrt)
        VELTRANE_FUNCTION_CASE(kLn)
        VELTRANE_FUNCTION_CASE(kExp)
        VELTRANE_FUNCTION_CASE(kArcsin)
        VELTRANE_FUNCTION_CASE(kArccos)
        VELTRANE_FUNCTION_CASE(kArctg)
        VELTRANE_FUNCTION_CASE(kArcctg)
        VELTRANE_FUNCTION_CASE(kSh)
        VELTRANE_FUNCTION_CASE(kCh)
        VELTRANE_FUNCTION_CASE(kTh)
        VELTRANE_FUNCTION_CASE(kCth)
        VELTRANE_FUNCTION_CASE(kHeaviside)
#undef VELTRANE_FUNCTION_CASE
    }
  }
}

// Deep programs get their large stack in a frame of their own, so that the
// common case keeps a small frame.
template <class Check>
[[gnu::noinline]] long double ExecuteOnLargeStack(const Program& program, const long double* values, bool& allFinite) {
  long double stack[kLargeStack];
  return Execute<Check>(program, values, stack, allFinite);
}

template <class Check>
[[gnu::always_inline]] inline long double ExecuteOnStack(const Program& program, const long double* values,
                                                         bool& allFinite) {
  if (program.stackSize > kSmallStack) return ExecuteOnLargeStack<Check>(program, values, allFinite);
  long double stack[kSmallStack];
  return Execute<Check>(program, values, stack, allFinite);
}

}  // namespace

namespace {

// An empty program that keeps its storage: a formula set at every
// iteration compiles without growing its code anew.
void Clear(Program& program) {
  std::vector<Instruction> code = std::move(program.code);
  code.clear();
  program = Program{};
  program.code = std::move(code);
}

}  // namespace

bool CompileFormula(std::string_view text, const std::vector<std::string>& variables, Program& program) {
  Clear(program);
  Compiler compiler(variables, program);
  SyntaxRules rules;
  if (ParseFormula(text, rules, compiler) && compiler.Finish()) return true;
  Clear(program);
  return false;
}

namespace {

// Step 2 of RunProgram, out of line: it runs only after a non-finite value.
[[gnu::noinline]] long double RunCarefully(const Program& program, const long double* values) {
  ClearFpFaults();
  bool allFinite;
  long double value = ExecuteOnStack<FaultCheck>(program, values, allFinite);
  Materialize(value);
  CheckFpFaults();
  return value;
}

}  // namespace

long double RunProgram(const Program& program, const long double* values) {
  // Step 1: straight through, watching the values that could hide a fault.
  if (program.badLiterals.empty()) {
    bool allFinite;
    const long double value = ExecuteOnStack<FiniteWatch>(program, values, allFinite);
    if (allFinite) return value;
  }
  // Step 2: again with the fault flags read after every operation, to raise
  // the first fault (or the failing literal) in evaluation order. Without
  // one the non-finite values came from the inputs, and the value stands.
  return RunCarefully(program, values);
}

namespace detail {
namespace {

class PlainEvaluation final : public SyntaxSink {
 public:
  PlainEvaluation(const std::vector<std::string>& variables, const long double* values)
      : variables_(variables), values_(values) {}

  bool Number(std::string_view text) override {
    const auto value = TryParseFloat(text);
    if (!value) {
      ClearFpFaults();  // the conversion's overflow is not the fault raised
      throw EConvertError(NotAFloatMessage(text));
    }
    stack_.push_back(*value);
    return true;
  }

  bool Variable(std::string_view name) override {
    for (std::size_t slot = 0; slot < variables_.size(); ++slot) {
      if (SameNameIgnoringCase(variables_[slot], name)) {
        stack_.push_back(values_[slot]);
        return true;
      }
    }
    return false;
  }

  bool Binary(TokenKind op) override {
    const long double right = stack_.back();
    stack_.pop_back();
    const long double left = stack_.back();
    switch (op) {
      case kPlus:
        stack_.back() = check_.Op(left + right);
        break;
      case kMinus:
        stack_.back() = check_.Op(left - right);
        break;
      case kTimes:
        stack_.back() = check_.Op(left * right);
        break;
      case kDivide:
        stack_.back() = check_.Op(left / right);
        break;
      default:
        stack_.back() = Power(check_, left, right);
        break;
    }
    return true;
  }

  bool Negate() override {
    stack_.back() = -stack_.back();
    return true;
  }

  bool Function(TokenKind code, std::string_view) override {
    stack_.back() = ApplyFunction(check_, code, stack_.back());
    return true;
  }

  long double Result() const { return stack_.back(); }

 private:
  const std::vector<std::string>& variables_;
  const long double* values_;
  FaultCheck check_;
  std::vector<long double> stack_;
};

}  // namespace

long double EvaluatePlainly(std::string_view text, const std::vector<std::string>& variables,
                            const long double* values) {
  PlainEvaluation evaluation(variables, values);
  ClearFpFaults();
  if (!ParseFormula(text, SyntaxRules{}, evaluation)) throw EAppError("Error in formula.");
  long double value = evaluation.Result();
  Materialize(value);
  CheckFpFaults();
  return value;
}

}  // namespace detail
}  // namespace veltrane::formula
