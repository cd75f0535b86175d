/*
 * Paints one picture, or a hint text when the picture is null. The setters store their value and
 * request a repaint; scaling and placing are worked out afresh in each paint event, so the stored
 * image keeps its full resolution.
 */
#include "frontend/tools/picture_view.hpp"

#include <QColor>
#include <QPainter>
#include <QPalette>

namespace pelkaro::gui {

PictureView::PictureView(QSize pictureSize, QWidget* parent) : QWidget(parent), pictureSize_(pictureSize) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Starts as a white sheet, not a null image, so the hint stays hidden until a null image is set.
  image_ = QImage(pictureSize_, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void PictureView::setImage(const QImage& image) {
  image_ = image;
  update();
}

void PictureView::setHint(const QString& hint) {
  hint_ = hint;
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (image_.isNull()) {
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, hint_);
    return;
  }
  // Never larger than the picture itself: scaled up, thin lines and small
  // texts only get blurred.
  QSize scaled = image_.size();
  // An 800 x 600 picture in a 400 x 400 widget becomes 400 x 300; in a 1000 x 700 widget it keeps
  // its size and starts at x = 100.
  if (scaled.width() > width() || scaled.height() > height())
    scaled = image_.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - scaled.width()) / 2, 0), scaled);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled != image_.size());
  painter.drawImage(target, image_);
  painter.setPen(QColor(0xb8, 0xbe, 0xc6));
  painter.drawRect(target.adjusted(-1, -1, 0, 0));
}

}  // namespace pelkaro::gui
