// A formula drawn as rich text (Qt's subset of HTML: sub- and superscripts,
// Greek letters, fractions set as "a / b") in place of a picture. It may act
// as the label of a control: a left click on it, while it is enabled, emits
// `clicked` (a criterion's picture checks its radio button so).
#pragma once

#include <QLabel>

namespace veltrane::ui {

class FormulaPicture : public QLabel {
  Q_OBJECT
 public:
  FormulaPicture(const QString& objectName, const QString& richText, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace veltrane::ui
