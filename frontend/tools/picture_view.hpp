// Shows a graph picture. The picture keeps its pixel geometry; when the
// widget is smaller, it is scaled down to fit (keeping the aspect ratio).
// The picture is centred horizontally at the top of the widget.
#pragma once

#include <QImage>
#include <QWidget>

namespace pelkaro::gui {

class PictureView : public QWidget {
 public:
  explicit PictureView(QSize pictureSize, QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }

  QSize sizeHint() const override { return pictureSize_; }
  QSize minimumSizeHint() const override { return pictureSize_ * 0.6; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize pictureSize_;
  QImage image_;
};

}  // namespace pelkaro::gui
