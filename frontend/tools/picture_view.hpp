// Shows a graph picture. The picture keeps its pixel geometry; when the
// widget is smaller, it is scaled down to fit (keeping the aspect ratio).
// The picture is centred horizontally at the top of the widget. Without a
// picture (a null image) the widget shows its hint, if any, and no frame.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace pelkaro::gui {

class PictureView : public QWidget {
 public:
  explicit PictureView(QSize pictureSize, QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  void setHint(const QString& hint);
  const QString& hint() const { return hint_; }

  QSize sizeHint() const override { return pictureSize_; }
  QSize minimumSizeHint() const override { return pictureSize_ * 0.6; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize pictureSize_;
  QImage image_;
  QString hint_;
};

}  // namespace pelkaro::gui
