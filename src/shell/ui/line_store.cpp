// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/line_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace veltrane::ui {

// Keeps text and line offsets in two arrays grown by realloc. starts_ holds one entry more than
// there are lines: after "ab" and "c" the text is "ab\nc\n" and starts_ is 0, 3, 5.
template <class T>
void LineStore::Block<T>::Reserve(std::size_t count) {
  if (count <= capacity) return;
  const std::size_t grown = std::max({count, capacity * 2, std::size_t{4096} / sizeof(T)});
  void* moved = std::realloc(data, grown * sizeof(T));
  // A failed realloc leaves the old block allocated, so data and capacity stay valid.
  if (moved == nullptr) throw std::bad_alloc();
  data = static_cast<T*>(moved);
  capacity = grown;
}

template <class T>
void LineStore::Block<T>::Release() {
  std::free(data);
  data = nullptr;
  size = capacity = 0;
}

LineStore::LineStore() {
  starts_.Reserve(1);
  starts_.data[0] = 0;
  starts_.size = 1;
}

LineStore::~LineStore() {
  text_.Release();
  starts_.Release();
}

void LineStore::Append(std::string_view line) {
  // A line taken from this store must survive the block moving.
  const bool own = text_.data != nullptr && line.data() >= text_.data && line.data() < text_.data + text_.size;
  const std::size_t ownOffset = own ? static_cast<std::size_t>(line.data() - text_.data) : 0;
  text_.Reserve(text_.size + line.size() + 1);
  // Both blocks grow before anything is written: a throw here leaves text and offsets as they
  // were.
  starts_.Reserve(starts_.size + 1);
  if (own) line = std::string_view(text_.data + ownOffset, line.size());
  if (!line.empty()) std::memcpy(text_.data + text_.size, line.data(), line.size());
  text_.size += line.size();
  text_.data[text_.size++] = '\n';
  starts_.data[starts_.size++] = text_.size;
}

void LineStore::Clear() {
  text_.size = 0;
  starts_.size = 1;
}

}  // namespace veltrane::ui
