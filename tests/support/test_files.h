// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back what the programs wrote.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace veltrane::testing {

// The whole file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace veltrane::testing
