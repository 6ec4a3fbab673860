// SPDX-License-Identifier: GPL-3.0-or-later
// Controls carry their names from the window's description as object
// names: tests find them by those names, and so can anyone reading the
// widget tree.
#pragma once

#include <QLabel>
#include <QString>

namespace veltrane::ui {

// `object` named `name`, for use where it is made: Named(new QComboBox(page), "cbStep").
template <typename Object>
Object* Named(Object* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

// A label named `name` with `text`.
inline QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  return Named(new QLabel(text, parent), name);
}

}  // namespace veltrane::ui
