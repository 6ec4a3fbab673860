// SPDX-License-Identifier: GPL-3.0-or-later
// The symbolic differentiator: the partial derivative of a formula with
// respect to one named variable, as simplified formula text.
#pragma once

#include <memory>
#include <string>

namespace veltrane::formula {

class TFormulaDifferentiator;

namespace detail {
// Differentiate without its fast path, for the differential test: the raw
// derivative is always written in full before it is parsed.
std::string DifferentiatePlainly(TFormulaDifferentiator& differentiator, const std::string& variable);
}  // namespace detail

class TFormulaDifferentiator {
 public:
  TFormulaDifferentiator();  // Formula "0"
  ~TFormulaDifferentiator();
  TFormulaDifferentiator(const TFormulaDifferentiator&) = delete;
  TFormulaDifferentiator& operator=(const TFormulaDifferentiator&) = delete;

  // Plain storage: assigning does not parse.
  void SetFormula(const std::string& text);
  const std::string& Formula() const;

  // The simplified derivative of Formula() by `variable` (compared exactly,
  // case included). Raises EAppError "Error in formula." for a formula it
  // does not accept or that overflows its 5 000-node table, "Dividion by
  // zero." from simplification, and the floating-point faults of folding.
  std::string Differentiate(const std::string& variable);

 private:
  friend std::string detail::DifferentiatePlainly(TFormulaDifferentiator&, const std::string&);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace veltrane::formula
