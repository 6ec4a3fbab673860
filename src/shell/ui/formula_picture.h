// SPDX-License-Identifier: GPL-3.0-or-later
// A formula drawn as rich text (Qt's subset of HTML: sub- and superscripts,
// Greek letters, fractions set as "a / b") in place of a picture. It may act
// as the label of a control: a left click on it, while it is enabled, emits
// `clicked` (a criterion's picture checks its radio button so).
//
// It draws what a rich-text QLabel of the same text, font and size draws,
// pixel for pixel, from one text document of its own laid out once per
// font: QLabel lays its document out anew for every size question and
// paint, most of a window's start where it shows a dozen formulas. Its
// formula is fixed when it is made (QLabel::text() stays empty; the formula
// as plain text becomes its accessible name), its alignment when it is
// first measured.
#pragma once

#include <QLabel>
#include <QTextDocument>

namespace veltrane::ui {

class FormulaPicture : public QLabel {
  Q_OBJECT
 public:
  FormulaPicture(const QString& objectName, const QString& richText, QWidget* parent);

  const QString& Formula() const { return formula_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The document in the label's font, laid out as QLabel lays out its own.
  const QTextDocument& Document() const;

  QString formula_;
  mutable QTextDocument document_;
  mutable bool laidOut_ = false;
};

}  // namespace veltrane::ui
