// SPDX-License-Identifier: GPL-3.0-or-later
// The window's picture commands as a user meets them: "miSaveGraph" in the
// File menu (its state as the menu opens) and Ctrl+C, for the plot of the
// page shown.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QSvgRenderer>
#include <QTest>

#include "shell/plot/plot_picture.h"
#include "support/scripted_dialogs.h"

namespace veltrane::testing {

// miSaveGraph as the File menu shows it now.
inline QAction* SaveGraphItem(QMainWindow& window) {
  auto* file = window.findChild<QMenu*>(QStringLiteral("miFile"));
  EXPECT_NE(file, nullptr);
  emit file->aboutToShow();
  auto* item = window.findChild<QAction*>(QStringLiteral("miSaveGraph"));
  EXPECT_NE(item, nullptr);
  return item;
}

// miSaveGraph, captioned `caption`, right after the result's export item.
inline void ExpectSaveItemAfterExport(QMainWindow& window, const QString& caption) {
  const QList<QAction*> file = window.findChild<QMenu*>(QStringLiteral("miFile"))->actions();
  const qsizetype exportAt = file.indexOf(window.findChild<QAction*>(QStringLiteral("miExport")));
  ASSERT_GE(exportAt, 0);
  ASSERT_LT(exportAt + 1, file.size());
  EXPECT_EQ(file[exportAt + 1]->objectName(), QStringLiteral("miSaveGraph"));
  EXPECT_EQ(file[exportAt + 1]->text(), caption);
}

inline void PressCtrlC(QMainWindow& window) {
  QWidget* focused = QApplication::focusWidget();
  QTest::keyClick(focused != nullptr && focused->window() == &window ? focused : &window, Qt::Key_C,
                  Qt::ControlModifier);
}

// The page shown has `plot`'s picture: the item saves it as SVG and PNG
// (named `stem` in `folder`), Ctrl+C copies it.
inline void ExpectSavedAndCopied(QMainWindow& window, ScriptedDialogs& dialogs, const plot::PlotPicture& plot,
                                 const QDir& folder, const QString& stem) {
  QAction* item = SaveGraphItem(window);
  ASSERT_TRUE(item->isEnabled());
  const QString svg = folder.filePath(stem + ".svg"), png = folder.filePath(stem + ".png");
  dialogs.files = {svg, png};
  item->trigger();
  item->trigger();
  EXPECT_TRUE(QSvgRenderer(svg).isValid()) << svg.toStdString();
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), plot.Picture().convertToFormat(QImage::Format_RGB32));
  QApplication::clipboard()->clear();
  PressCtrlC(window);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            plot.Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();
}

// The page shown offers no picture: the item is off and Ctrl+C copies none.
inline void ExpectNothingToSave(QMainWindow& window) {
  EXPECT_FALSE(SaveGraphItem(window)->isEnabled());
  QApplication::clipboard()->clear();
  PressCtrlC(window);
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

}  // namespace veltrane::testing
