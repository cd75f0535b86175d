#include "frontend/tools/picture_view.hpp"

#include <QPainter>

namespace pelkaro::gui {

PictureView::PictureView(QSize pictureSize, QWidget* parent) : QWidget(parent), pictureSize_(pictureSize) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  image_ = QImage(pictureSize_, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

void PictureView::setImage(const QImage& image) {
  image_ = image;
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - scaled.width()) / 2, 0), scaled);
  // At its own size the picture is copied pixel for pixel; scaled, it is
  // smoothed so that thin lines do not vanish.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled != image_.size());
  painter.drawImage(target, image_);
}

}  // namespace pelkaro::gui
