/*
 * Shows rich text in a label and emits clicked() on a left press while enabled, before QLabel
 * handles that same press.
 */
#include "shell/ui/formula_picture.h"

#include <QMouseEvent>

namespace veltrane::ui {

FormulaPicture::FormulaPicture(const QString& objectName, const QString& richText, QWidget* parent) : QLabel(parent) {
  setObjectName(objectName);
  setTextFormat(Qt::RichText);
  setText(richText);
}

void FormulaPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) emit clicked();
  QLabel::mousePressEvent(event);
}

}  // namespace veltrane::ui
