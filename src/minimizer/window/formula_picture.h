// A formula shown as rich text that acts as the label of a control: a
// click on it runs `clicked` (imgDeltaClick, imgEpsilonClick).
#pragma once

#include <QLabel>

namespace veltrane::minimizer {

class FormulaPicture : public QLabel {
  Q_OBJECT
 public:
  FormulaPicture(const QString& objectName, const QString& richText, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace veltrane::minimizer
