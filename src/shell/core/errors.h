// SPDX-License-Identifier: GPL-3.0-or-later
// Error classes shared by every part of both programs.
//
// The search methods catch EAppError and log its message; anything more
// specific derives from it so that one catch serves them all.
#pragma once

#include <stdexcept>
#include <string>

namespace veltrane {

// The general error: every error the programs raise on purpose is one.
class EAppError : public std::runtime_error {
 public:
  explicit EAppError(const std::string& message) : std::runtime_error(message) {}
};

// Floating-point faults detected from the FPU status flags.
class EMathError : public EAppError {
 public:
  using EAppError::EAppError;
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// Text that is not a number of the expected kind.
class EConvertError : public EAppError {
 public:
  using EAppError::EAppError;
};

}  // namespace veltrane
