// SPDX-License-Identifier: GPL-3.0-or-later
// The differentiator against its plain form, which always writes the raw
// derivative in full before parsing it: the same text or the same error,
// also where the fast path stops writing early.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "formula/formula_differentiator.h"
#include "formula/formula_maker.h"
#include "shell/core/errors.h"

namespace veltrane::formula {
namespace {

// The derivative, or the class and message of the error.
template <class F>
std::string Outcome(F differentiate) {
  try {
    return differentiate();
  } catch (const EAppError& error) {
    return std::string(typeid(error).name()) + ": " + error.what();
  }
}

// Two instances for all cases, as the table is reused from call to call.
void ExpectSameOutcome(const std::string& formula, const std::string& variable) {
  static TFormulaDifferentiator fastForm, plainForm;
  fastForm.SetFormula(formula);
  plainForm.SetFormula(formula);
  const std::string fast = Outcome([&] { return fastForm.Differentiate(variable); });
  const std::string plain = Outcome([&] { return detail::DifferentiatePlainly(plainForm, variable); });
  ASSERT_EQ(fast, plain) << formula.substr(0, 200) << " by " << variable;
}

TEST(DifferentiatorFastPath, AgreesWithThePlainFormOnRandomFormulas) {
  FormulaMaker formulas(5, FormulaMaker::Language::kDifferentiator);
  for (int i = 0; i < 1500; ++i) {
    const std::string formula = formulas.Formula();
    for (const char* variable : {"x1", "X1", "y"}) ASSERT_NO_FATAL_FAILURE(ExpectSameOutcome(formula, variable));
  }
}

// Raw derivatives beyond the node table, below and beyond the length at
// which the fast path stops writing (about 330 factors), some with an
// exponent that fails as it is written, ahead of the table's overflow or
// behind it.
TEST(DifferentiatorFastPath, AgreesWithThePlainFormBeyondTheTable) {
  const auto product = [](int factors, const char* op) {
    std::string text = "x1";
    for (int i = 1; i < factors; ++i) text += std::string(op) + "x1";
    return text;
  };
  for (int factors : {40, 120, 330, 400}) {
    for (const char* op : {"*", "/"}) {
      const std::string chain = product(factors, op);
      for (const std::string& formula :
           {chain, chain + "+x1^1e5000", "x1^1e5000+" + chain, chain + "+sgn(x1^1e5000)"}) {
        ASSERT_NO_FATAL_FAILURE(ExpectSameOutcome(formula, "x1"));
      }
    }
  }
  // Sums stay within the table far longer: their raw text grows linearly.
  std::string sum = "x1";
  for (int i = 1; i < 1250; ++i) sum += "+x1";
  ASSERT_NO_FATAL_FAILURE(ExpectSameOutcome(sum, "x1"));
  ASSERT_NO_FATAL_FAILURE(ExpectSameOutcome(sum + "+x1", "x1"));
}

}  // namespace
}  // namespace veltrane::formula
