// The plot of the selected record: painted with QPainter on the screen,
// into a PNG image or into an SVG document by the same routine.
#pragma once

#include "lumbra/app/plot_data.hpp"

#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace lumbra::app {

// The size of a saved picture, in pixels.
inline constexpr QSize kPictureSize(800, 560);

// Paints `plot` into the rectangle (0, 0, size): a white sheet, the frame
// of the axes with the ticks and their labels, the axis titles and the
// curve, or the note in the middle when there is no curve.
void paintPlot(QPainter& painter, const QSize& size, const PlotData& plot);

// Writes the picture of `plot` to `path`: SVG for a name ending in ".svg",
// else PNG. The file is replaced only once the whole picture is ready
// (pelkaro::replaceFileSafely). Returns an empty text on success, else a
// message that names the file.
QString savePlotPicture(const PlotData& plot, const QString& path, QSize size = kPictureSize);

class PlotView : public QWidget {
  Q_OBJECT
 public:
  explicit PlotView(QWidget* parent = nullptr);
  void setPlot(PlotData plot);
  const PlotData& plot() const { return plot_; }
  QSize sizeHint() const override { return {520, 380}; }
  QSize minimumSizeHint() const override { return {320, 240}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotData plot_;
};

}  // namespace lumbra::app
