#include "formula/formula_program.h"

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
// and the value stack below it, in order.
class Compiler final : public SyntaxSink {
 public:
  Compiler(const std::vector<std::string>& variables, Program& program)
      : variables_(variables), program_(program) {}

  bool Number(std::string_view text) override {
    if (const auto value = TryParseFloat(text)) {
      operands_.push_back({Operand::kConstant, 0, *value});
    } else {
      program_.badLiterals.emplace_back(text);
      Emit(OpCode::kBadLiteral, static_cast<int>(program_.badLiterals.size()) - 1);
      Pushed();
      operands_.push_back({Operand::kComputed, 0, 0});
    }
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
    if (op == kPower) {
      Load(left);
      EmitPower(right);
    } else if (right.kind == Operand::kComputed) {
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
      } else {
        Emit(Pick(op, OpCode::kAddConstant, OpCode::kSubtractConstant, OpCode::kMultiplyConstant,
                  OpCode::kDivideConstant),
             0, right.value);
      }
    }
    left.kind = Operand::kComputed;
    return true;
  }

  bool Negate() override {
    Load(operands_.back());
    Emit(OpCode::kNegate);
    return true;
  }

  bool Function(TokenKind code, std::string_view) override {
    Load(operands_.back());
    Emit(static_cast<OpCode>(code));
    return true;
  }

  // After a successful parse: the result in the accumulator.
  bool Finish() {
    Load(operands_.back());
    program_.stackSize = maxDepth_;
    return maxDepth_ <= kLargeStack;
  }

 private:
  struct Operand {
    enum Kind { kComputed, kVariable, kConstant } kind;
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

  // Brings a waiting leaf into the accumulator.
  void Load(Operand& operand) {
    if (operand.kind == Operand::kComputed) return;
    if (operand.kind == Operand::kVariable) {
      Emit(OpCode::kLoadVariable, operand.slot);
    } else {
      Emit(OpCode::kLoadConstant, 0, operand.value);
    }
    Pushed();
    operand.kind = Operand::kComputed;
  }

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
  int depth_ = 0;
  int maxDepth_ = 0;
};

template <class Check>
long double Execute(const Program& program, const long double* values, long double* stack) {
  long double acc = 0;
  long double* top = stack;
  for (const Instruction& in : program.code) {
    switch (in.op) {
      case OpCode::kLoadVariable: *top++ = acc, acc = values[in.operand]; break;
      case OpCode::kLoadConstant: *top++ = acc, acc = in.constant; break;
      case OpCode::kBadLiteral: throw EConvertError(NotAFloatMessage(program.badLiterals[in.operand]));
      case OpCode::kAdd: --top, acc = Check::Op(*top + acc); break;
      case OpCode::kSubtract: --top, acc = Check::Op(*top - acc); break;
      case OpCode::kMultiply: --top, acc = Check::Op(*top * acc); break;
      case OpCode::kDivide: --top, acc = Check::Op(*top / acc); break;
      case OpCode::kAddVariable: acc = Check::Op(acc + values[in.operand]); break;
      case OpCode::kSubtractVariable: acc = Check::Op(acc - values[in.operand]); break;
      case OpCode::kMultiplyVariable: acc = Check::Op(acc * values[in.operand]); break;
      case OpCode::kDivideVariable: acc = Check::Op(acc / values[in.operand]); break;
      case OpCode::kAddConstant: acc = Check::Op(acc + in.constant); break;
      case OpCode::kSubtractConstant: acc = Check::Op(acc - in.constant); break;
      case OpCode::kMultiplyConstant: acc = Check::Op(acc * in.constant); break;
      case OpCode::kDivideConstant: acc = Check::Op(acc / in.constant); break;
      case OpCode::kVariableMinus: acc = Check::Op(values[in.operand] - acc); break;
      case OpCode::kVariableOver: acc = Check::Op(values[in.operand] / acc); break;
      case OpCode::kConstantMinus: acc = Check::Op(in.constant - acc); break;
      case OpCode::kConstantOver: acc = Check::Op(in.constant / acc); break;
      case OpCode::kNegate: acc = -acc; break;
      case OpCode::kPowerZero: acc = 1; break;
      case OpCode::kSquare: acc = Check::Op(acc * acc); break;
      case OpCode::kIntegerPower:
        acc = acc == 0 ? 0 : IntegerPower<Check>(acc, static_cast<std::uint32_t>(in.operand));
        break;
      case OpCode::kReciprocalPower:
        acc = Check::Op(1 / IntegerPower<Check>(acc, static_cast<std::uint32_t>(in.operand)));
        break;
      case OpCode::kPowerConstant: acc = Power<Check>(acc, in.constant); break;
      case OpCode::kPowerVariable: acc = Power<Check>(acc, values[in.operand]); break;
      case OpCode::kPowerStack: --top, acc = Power<Check>(*top, acc); break;
      default: acc = ApplyFunction<Check>(static_cast<TokenKind>(in.op), acc); break;
    }
  }
  return acc;
}

template <class Check>
long double ExecuteOnStack(const Program& program, const long double* values) {
  if (program.stackSize <= kSmallStack) {
    long double stack[kSmallStack];
    return Execute<Check>(program, values, stack);
  }
  long double stack[kLargeStack];
  return Execute<Check>(program, values, stack);
}

}  // namespace

bool CompileFormula(std::string_view text, const std::vector<std::string>& variables, Program& program) {
  program = Program{};
  Compiler compiler(variables, program);
  SyntaxRules rules;
  if (ParseFormula(text, rules, compiler) && compiler.Finish()) return true;
  program = Program{};
  return false;
}

long double RunProgram(const Program& program, const long double* values) {
  // Step 1: straight through, reading the flags once at the end.
  int faults = 0;
  if (program.badLiterals.empty()) {
    BeginFaultWatch();
    long double value = ExecuteOnStack<Unchecked>(program, values);
    Materialize(value);
    faults = WatchedFaults();
    if (faults == 0) return value;
  }
  // Step 2: something failed; again with a check after every operation, to
  // raise the first fault (or the failing literal) in evaluation order.
  ClearFpFaults();
  long double value = ExecuteOnStack<Checked>(program, values);
  Materialize(value);
  CheckFpFaults();
  // Step 1 saw a fault that step 2 did not meet: still a fault.
  if (faults != 0) ThrowFpFault(faults);
  return value;
}

}  // namespace veltrane::formula
