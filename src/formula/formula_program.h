// SPDX-License-Identifier: GPL-3.0-or-later
// A formula compiled for evaluation: a flat postfix program over an
// accumulator and a value stack. Numbers are converted and variables
// resolved to slots once, when compiling; a leaf operand is folded into the
// operation that uses it, and the commonest operations of two leaves (x1-x2,
// x1-1, x1^2+1) are one instruction, so x1-1 is one instruction and a
// return.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_evaluator.h"

namespace veltrane::formula {

// The operations, in the order of their codes. The functions come first,
// in the order of their token codes (kCos..kHeaviside).
// clang-format off
#define VELTRANE_FORMULA_OPCODES(X)                                                                     \
  X(kCos) X(kSin) X(kTg) X(kCtg) X(kAbs) X(kSgn) X(kSqrt) X(kLn) X(kExp) X(kArcsin) X(kArccos) X(kArctg) \
  X(kArcctg) X(kSh) X(kCh) X(kTh) X(kCth) X(kHeaviside)                                               \
  X(kSetVariable)             /* acc = values[operand]: the first load, nothing to push */            \
  X(kSetConstant)             /* acc = constant */                                                    \
  X(kSetSquaredVariable)      /* acc = values[operand]^2 */                                           \
  X(kLoadVariable)            /* push acc; acc = values[operand] */                                   \
  X(kLoadConstant)            /* push acc; acc = constant */                                          \
  X(kLoadSquaredVariable)     /* push acc; acc = values[operand]^2 */                                 \
  X(kSetDifference)           /* acc = values[low 16 bits] - values[high 16 bits] of operand */       \
  X(kSetVariableMinusConstant) /* acc = values[operand] - constant */                                 \
  X(kSetSquarePlusConstant)   /* acc = values[operand]^2 + constant */                                \
  X(kSetConstantPlusSquare)   /* acc = constant + values[operand]^2 */                                \
  X(kLoadDifference)          /* push acc, then as the four above */                                  \
  X(kLoadVariableMinusConstant)                                                                       \
  X(kLoadSquarePlusConstant)                                                                          \
  X(kLoadConstantPlusSquare)                                                                          \
  X(kBadLiteral)              /* raises the conversion error of literal `operand` */                  \
  X(kAdd) X(kSubtract) X(kMultiply) X(kDivide) /* acc = pop op acc */                                 \
  X(kAddVariable) X(kSubtractVariable) X(kMultiplyVariable) X(kDivideVariable) /* acc op values[] */   \
  X(kAddSquaredVariable) X(kSubtractSquaredVariable) X(kMultiplySquaredVariable)                      \
  X(kDivideSquaredVariable)   /* acc = acc op values[operand]^2 */                                    \
  X(kAddConstant) X(kSubtractConstant) X(kMultiplyConstant) X(kDivideConstant) /* acc op constant */  \
  X(kVariableMinus) X(kVariableOver) X(kConstantMinus) X(kConstantOver) /* leaf op acc */             \
  X(kNegate)                                                                                          \
  X(kPowerZero)               /* acc ^ 0 */                                                           \
  X(kSquare)                  /* acc ^ 2 */                                                           \
  X(kIntegerPower)            /* acc ^ operand */                                                     \
  X(kReciprocalPower)         /* acc ^ -operand */                                                    \
  X(kPowerConstant)           /* acc ^ constant, constant not a small integer */                      \
  X(kPowerVariable)           /* acc ^ values[operand] */                                             \
  X(kPowerStack)              /* acc = pop ^ acc */                                                   \
  X(kReturn)                  /* the value is acc */
// clang-format on

enum class OpCode : std::uint8_t {
#define VELTRANE_OPCODE_ENUM(name) name,
  VELTRANE_FORMULA_OPCODES(VELTRANE_OPCODE_ENUM)
#undef VELTRANE_OPCODE_ENUM
};

inline OpCode FunctionOpCode(TokenKind code) { return static_cast<OpCode>(code - kCos); }
static_assert(static_cast<int>(OpCode::kHeaviside) == kHeaviside - kCos);

struct Instruction {
  long double constant = 0;
  std::int32_t operand = 0;
  OpCode op = OpCode::kReturn;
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

namespace detail {
// The plain form of CompileFormula and RunProgram, without their fast paths,
// for the differential test: the formula is evaluated as it is parsed (the
// parser's postfix order is the evaluation order), every value goes through
// a stack, every power takes the general rule, and the fault flags are read
// after every operation. Same value bits and same faults as the program of a
// formula that compiles; raises EAppError "Error in formula." for one that
// does not parse.
long double EvaluatePlainly(std::string_view text, const std::vector<std::string>& variables,
                            const long double* values);
}  // namespace detail

}  // namespace veltrane::formula
