// A formula compiled for evaluation: a flat postfix program over an
// accumulator and a value stack. Numbers are converted and variables
// resolved to slots once, when compiling; a leaf operand is folded into the
// operation that uses it, so x1-1 is two instructions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::formula {

enum class OpCode : std::uint8_t {
  // Values 10..27 are the functions, numbered as their token codes.
  kLoadVariable = 30,  // push acc; acc = values[operand]
  kLoadConstant,       // push acc; acc = constant
  kBadLiteral,         // raises the conversion error of literal `operand`
  kAdd,                // acc = pop op acc
  kSubtract,
  kMultiply,
  kDivide,
  kAddVariable,  // acc = acc op values[operand]
  kSubtractVariable,
  kMultiplyVariable,
  kDivideVariable,
  kAddConstant,  // acc = acc op constant
  kSubtractConstant,
  kMultiplyConstant,
  kDivideConstant,
  kVariableMinus,  // acc = values[operand] - acc, and so on
  kVariableOver,
  kConstantMinus,
  kConstantOver,
  kNegate,
  kPowerZero,        // acc ^ 0
  kSquare,           // acc ^ 2
  kIntegerPower,     // acc ^ operand
  kReciprocalPower,  // acc ^ -operand
  kPowerConstant,    // acc ^ constant, constant not a small integer
  kPowerVariable,    // acc ^ values[operand]
  kPowerStack,       // acc = pop ^ acc
};

struct Instruction {
  long double constant = 0;
  std::int32_t operand = 0;
  OpCode op = OpCode::kLoadConstant;
};

struct Program {
  std::vector<Instruction> code;
  int highestSlot = -1;         // the values 0..highestSlot are read
  std::string highestSlotName;  // the variable of that slot, as written
  int stackSize = 0;            // value stack entries the program needs
  // Literals beyond the extended range, which fail each time they are
  // evaluated; a program with one always runs the careful way.
  std::vector<std::string> badLiterals;
};

// Compiles `text` with the evaluator's rules; an identifier is looked up in
// `variables` without regard to case, first match winning. False for a
// formula that does not parse or names an unknown variable.
bool CompileFormula(std::string_view text, const std::vector<std::string>& variables, Program& program);

// The program's value for values[0..program.highestSlot], which the caller
// guarantees. Floating-point faults raise the first one in evaluation order.
long double RunProgram(const Program& program, const long double* values);

}  // namespace veltrane::formula
