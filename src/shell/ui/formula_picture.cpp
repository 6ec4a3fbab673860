// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/formula_picture.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextOption>
#include <cmath>

namespace veltrane::ui {

FormulaPicture::FormulaPicture(const QString& objectName, const QString& richText, QWidget* parent)
    : QLabel(parent), formula_(richText) {
  setObjectName(objectName);
  setTextFormat(Qt::RichText);
  document_.setUndoRedoEnabled(false);
}

const QTextDocument& FormulaPicture::Document() const {
  if (laidOut_) return document_;
  // QLabel's own set-up of its document: the label's font, no margin, the
  // label's alignment, lines only where the text breaks them.
  document_.setDefaultFont(font());
  document_.setHtml(formula_);
  QTextOption option = document_.defaultTextOption();
  option.setAlignment(alignment());
  option.setWrapMode(QTextOption::ManualWrap);
  document_.setDefaultTextOption(option);
  QTextFrameFormat frame = document_.rootFrame()->frameFormat();
  frame.setMargin(0);
  document_.rootFrame()->setFrameFormat(frame);
  document_.setTextWidth(-1);
  laidOut_ = true;
  // What a screen reader reads of a rich-text label; measured before it
  // first shows, so named before anyone can ask.
  if (accessibleName().isEmpty()) const_cast<FormulaPicture*>(this)->setAccessibleName(document_.toPlainText());
  return document_;
}

QSize FormulaPicture::minimumSizeHint() const {
  ensurePolished();
  const QSizeF size = Document().size();
  const QMargins margins = contentsMargins();
  const int extra = 2 * margin();
  return QSize(static_cast<int>(std::ceil(size.width())) + extra + margins.left() + margins.right(),
               static_cast<int>(std::ceil(size.height())) + extra + margins.top() + margins.bottom())
      .expandedTo(minimumSize());
}

QSize FormulaPicture::sizeHint() const { return minimumSizeHint(); }

void FormulaPicture::paintEvent(QPaintEvent*) {
  // As QLabel paints rich text: the document at the left of the contents,
  // centred in their height as the alignment asks, in the label's text
  // colour.
  const QTextDocument& document = Document();
  QPainter painter(this);
  drawFrame(&painter);
  QRectF area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const qreal height = document.documentLayout()->documentSize().height();
  qreal top = 0;
  if (alignment() & Qt::AlignVCenter) {
    top = std::max((area.height() - height) / 2, qreal(0));
  } else if (alignment() & Qt::AlignBottom) {
    top = std::max(area.height() - height, qreal(0));
  }
  const QRect shown = QRectF(area.x(), top + area.y(), area.width(), area.height()).toAlignedRect();
  QStyleOption option;
  option.initFrom(this);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = option.palette;
  if (foregroundRole() != QPalette::Text && isEnabled())
    context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
  painter.translate(shown.topLeft());
  painter.setClipRect(shown.translated(-shown.x(), -shown.y()));
  document.documentLayout()->draw(&painter, context);
}

void FormulaPicture::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    laidOut_ = false;
    updateGeometry();
  }
  QLabel::changeEvent(event);
}

void FormulaPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) emit clicked();
  QLabel::mousePressEvent(event);
}

}  // namespace veltrane::ui
