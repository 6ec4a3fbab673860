// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the result log in one growing block of memory.
//
// Appending copies the bytes and nothing else. The block grows with realloc,
// which moves a large block by remapping its pages instead of copying and
// touching them again: a first fill of 250 000 lines costs less than half of
// what std::string's copy-on-growth costs. Lines follow each other with a
// "\n" after each, so any run of consecutive lines is one contiguous span.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::ui {

class LineStore {
 public:
  LineStore();
  ~LineStore();
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  // Appends `line` as one line; it must not contain "\n".
  void Append(std::string_view line);
  // Forgets every line but keeps the memory for the next fill.
  void Clear();

  std::size_t Count() const { return starts_.size - 1; }
  // Line `index` without its line break.
  std::string_view Line(std::size_t index) const {
    return {text_.data + starts_.data[index], starts_.data[index + 1] - starts_.data[index] - 1};
  }
  // Offset of line `index` in Bytes(); Start(Count()) is the size of Bytes().
  std::size_t Start(std::size_t index) const { return starts_.data[index]; }
  // Every line followed by "\n".
  std::string_view Bytes() const { return {text_.data, text_.size}; }

 private:
  // A growable array of trivially copyable elements on malloc/realloc.
  template <class T>
  struct Block {
    T* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    void Reserve(std::size_t count);
    void Release();
  };

  Block<char> text_;
  Block<std::size_t> starts_;
};

namespace detail {
// LineStore's plain form, for the differential test: the same bytes in a
// std::string, which copies them on every growth.
class PlainLineStore {
 public:
  void Append(std::string_view line) {
    bytes_.append(line);
    bytes_ += '\n';
    starts_.push_back(bytes_.size());
  }
  void Clear() {
    bytes_.clear();
    starts_.assign(1, 0);
  }
  std::size_t Count() const { return starts_.size() - 1; }
  std::string_view Line(std::size_t index) const {
    return std::string_view(bytes_).substr(starts_[index], starts_[index + 1] - starts_[index] - 1);
  }
  std::size_t Start(std::size_t index) const { return starts_[index]; }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::vector<std::size_t> starts_{0};
};
}  // namespace detail

}  // namespace veltrane::ui
