// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/about_window.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/window_placement.h"

namespace veltrane::frame {
namespace {

// Builds the About dialog in code and runs it modally: ShowAbout creates the window, records it in
// this guarded pointer and blocks in exec() until the button or a key ends it. The pointer turns
// null by itself when the window is destroyed, so Current() needs no clearing step. The emblem is
// painted during construction and from then on is an ordinary pixmap label.
QPointer<TfrmAbout> current;

// A small emblem: level lines of a bowl and a search path down to its
// bottom, painted once into an image.
class Emblem : public QLabel {
 public:
  explicit Emblem(QWidget* parent) : QLabel(parent) {
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(52, 52);
    // The half-axes grow by 10 and 6 a ring, so the fourth is 40 by 24 and spans x 12..92, y
    // 28..76, inside the 96-pixel image.
    for (int ring = 1; ring <= 4; ++ring) {
      painter.setPen(QPen(QColor(0, 128, 128), 1));
      painter.drawEllipse(centre, 10.0 * ring, 6.0 * ring);
    }
    // The last point is the centre of the rings; the count given to drawPolyline has to match this
    // array.
    const QPointF path[] = {{10, 14}, {30, 30}, {38, 44}, {47, 49}, {52, 52}};
    painter.setPen(QPen(Qt::red, 1.5));
    painter.drawPolyline(path, 5);
    painter.setPen(Qt::blue);
    painter.setBrush(Qt::white);
    for (const QPointF& p : path) painter.drawRect(QRectF(p.x() - 1.5, p.y() - 1.5, 3, 3));
    // Painting ends here because the image is read next, while the painter would otherwise stay
    // active on it until the constructor returns.
    painter.end();
    setPixmap(QPixmap::fromImage(image));
    setFixedSize(image.size());
  }
};

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner, const AboutTexts& texts) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("О программе..."));
  setFixedSize(330, 248);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnlAbout"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(8, 8, 314, 193);

  auto* emblem = new Emblem(panel);
  emblem->move(12, 12);

  auto* program = new QLabel(texts.program, panel);
  program->setObjectName(QStringLiteral("lblProgram"));
  QFont big = program->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  program->setFont(big);
  program->setGeometry(120, 24, 184, 40);

  auto* description = new QLabel(texts.description, panel);
  description->setObjectName(QStringLiteral("lblDescription"));
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description->setGeometry(120, 70, 184, 110);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setGeometry(125, 213, 80, 25);
  // Default: Enter presses it; Escape rejects the dialog, which closes it
  // the same way, so the button is the cancel button too.
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(ok, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);

  ui::CentreOnScreen(*this);
}

TfrmAbout* TfrmAbout::Current() { return current.data(); }

void TfrmAbout::btnOKClick() { accept(); }

void ShowAbout(QWidget* owner, const AboutTexts& texts) {
  auto* window = new TfrmAbout(owner, texts);
  // With this attribute exec() deletes the dialog before it returns, so the pointer must not be
  // used afterwards.
  window->setAttribute(Qt::WA_DeleteOnClose);
  // Recorded before exec(), which blocks for as long as the window is shown.
  current = window;
  window->exec();
}

}  // namespace veltrane::frame
