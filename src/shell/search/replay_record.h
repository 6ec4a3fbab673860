// SPDX-License-Identifier: GPL-3.0-or-later
// What a method of two variables did at each iteration, kept for a replay
// that steps through the run: the simplex it held, the trials of the blind
// search, the line of steepest descent, the step of the simplest gradient.
// Plain C++; the methods write it through SearchHost::Recorder, and write
// nothing when the host returns none or the run has n != 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace veltrane::search {

// A point of the drawing: the plot needs no more than double.
struct PlanePoint {
  double x = 0;
  double y = 0;
};

// A rejected trial of the blind search, in the precision the drawing needs.
struct PlaneProbe {
  float x = 0;
  float y = 0;
};

enum class IterationKind : std::uint8_t {
  kSimplex,       // simplex search: `simplex`
  kBlindTrials,   // blind search: `trials`
  kLineStep,      // steepest descent: `line`
  kGradientStep,  // simplest gradient: `gradient`
};

// The simplex after iteration k; at k = 0 the initial simplex. Vertex i is
// the method's vertex i.
struct SimplexShape {
  PlanePoint vertices[3];
};

// The trials made from path point k towards point k + 1. `next` is point
// k + 1: the accepted trial when `accepted`; else the step ran out and it
// is point k (or the last trial, when that was exactly as good). Of the
// `rejectedCount` rejected trials the last `rejectedKept` (at most 4) are
// in `rejected`, oldest first.
struct BlindTrials {
  static constexpr int kKeptRejected = 4;
  PlanePoint next;
  PlaneProbe rejected[kKeptRejected];
  std::uint32_t rejectedCount = 0;
  std::uint8_t rejectedKept = 0;
  bool accepted = false;
};

// Steepest descent from point k: the search direction -grad F(x_k), the
// step s the line search found, and the point x_k + s * direction it took
// (path point k + 1).
struct LineStep {
  PlanePoint direction;
  PlanePoint point;
  double step = 0;
};

// The simplest gradient's move from point k: h * grad F(x_k), subtracted to
// give point k + 1.
struct GradientStep {
  PlanePoint step;
};

// One iteration of the record, tagged by its kind.
struct IterationRecord {
  IterationKind kind = IterationKind::kSimplex;
  union {
    SimplexShape simplex;
    BlindTrials trials;
    LineStep line;
    GradientStep gradient;
  };
  IterationRecord() : simplex{} {}
};

// 64 bytes on x86-64: 16 MB for a run of 250 001 iterations.
inline constexpr std::size_t kMaxIterationRecordBytes = 100;
static_assert(sizeof(IterationRecord) <= kMaxIterationRecordBytes, "a run of 250 001 iterations must stay near 25 MB");

// The record of the last run: entries 0..Size()-1. Entry k belongs to log
// line k: for the simplex the simplex after iteration k (entry 0 the initial
// one); for the other methods the move from point k to point k + 1, up to
// the last move made (a final point that the method logs and then stops at
// has none). Its storage is kept from run to run and grows only when a
// run may need more entries than any before it.
class ReplayRecord {
 public:
  // A run of at most `entries` entries begins: the record is emptied and,
  // if needed, grown once, so that Put never allocates. Growing leaves the
  // new storage untouched: a run of 250 001 iterations would otherwise
  // fill 16 MB before its first iteration, most of it for entries a short
  // run never writes.
  void Begin(int entries) {
    if (entries > capacity_) {
      slots_ = std::make_unique_for_overwrite<Slot[]>(static_cast<std::size_t>(entries));
      capacity_ = entries;
      constructed_ = 0;
    }
    size_ = 0;
  }
  // Entry k, written by the method; null beyond the capacity Begin gave.
  // An entry is made the first time it is asked for and kept from run to
  // run, as the methods overwrite what they record.
  IterationRecord* Put(int k) {
    if (k < 0 || k >= capacity_) return nullptr;
    for (; constructed_ <= k; ++constructed_) new (&slots_[static_cast<std::size_t>(constructed_)]) IterationRecord();
    if (k >= size_) size_ = k + 1;
    return Entry(k);
  }

  int Size() const { return size_; }
  const IterationRecord& operator[](int k) const {
    return *std::launder(reinterpret_cast<const IterationRecord*>(&slots_[static_cast<std::size_t>(k)]));
  }

 private:
  static_assert(std::is_trivially_destructible_v<IterationRecord>, "entries are never destroyed one by one");
  struct Slot {
    alignas(IterationRecord) std::byte bytes[sizeof(IterationRecord)];
  };
  IterationRecord* Entry(int k) {
    return std::launder(reinterpret_cast<IterationRecord*>(&slots_[static_cast<std::size_t>(k)]));
  }

  std::unique_ptr<Slot[]> slots_;
  int capacity_ = 0;
  int constructed_ = 0;  // entries 0 .. constructed_ - 1 are made
  int size_ = 0;
};

}  // namespace veltrane::search
