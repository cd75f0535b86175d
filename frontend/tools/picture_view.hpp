// Shows a graph picture. The picture keeps its pixel geometry; the widget
// scales it to the space it has (keeping the aspect ratio), centred
// horizontally at the top.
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
