/*
 * Turns a PlotData into a picture. paintPlot measures the labels, lays out the frame, then draws
 * grid, titles and curve, so that later strokes lie over earlier ones. The widget's paintEvent and
 * savePlotPicture hand it a painter and a size, so the layout depends on these and the data alone.
 * setPlot stores the data and queues a repaint; saving takes its data as an argument and needs no
 * widget.
 */
#include "lumbra/app/plot_view.hpp"

#include "frontend/core/base/file_utils.hpp"
#include "lumbra/app/qt_text.hpp"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>

namespace lumbra::app {

namespace {

constexpr int kTickLength = 5;
const QColor kCurveColour(0x1f, 0x5f, 0xb4);
const QColor kGridColour(0xe4, 0xe7, 0xeb);

// Where the axes' frame lies: room on the left for the longest y label and
// the rotated y title, below for the x labels and the title, above for the
// plot's title.
QRect frameRect(const QSize& size, const QFontMetrics& fm, const PlotData& plot) {
  // Measured with the texts and the font that are drawn later, so the left margin grows with the
  // digits: labels 40 px wide and a font height of 14 give left = 40 + 5 + 14 + 14 = 73.
  int labelWidth = 0;
  for (double v : plot.y.ticks)
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(qt(tickLabel(v, plot.y.decimals))));
  const int left = labelWidth + kTickLength + fm.height() + 14;
  // A label at x.max is centred on the frame's right edge, so half of it sticks out: 50 px wide,
  // it needs max(16, 25 + 6) = 31.
  const int lastXLabel = fm.horizontalAdvance(qt(tickLabel(plot.x.max, plot.x.decimals)));
  const int right = std::max(16, lastXLabel / 2 + 6);
  const int top = fm.height() * 2;
  const int bottom = fm.height() * 2 + kTickLength + 12;
  // The floor of 10 keeps the width and height positive in a tiny widget, where the frame may then
  // reach beyond the sheet.
  return QRect(left, top, std::max(10, size.width() - left - right), std::max(10, size.height() - top - bottom));
}

// Maps [min, max] linearly onto [from, to]; min and max must differ. `from` may be the larger one:
// 2.5 of 0 to 10 onto 400 to 100 gives 400 + 0.25 * -300 = 325.
double scale(double v, double min, double max, double from, double to) {
  return from + (v - min) / (max - min) * (to - from);
}

}  // namespace

void paintPlot(QPainter& painter, const QSize& size, const PlotData& plot) {
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  QFont font = painter.font();
  // A 380 px high widget gets 380 / 34 = 11; the 560 px picture gets 16, cut to 15.
  font.setPixelSize(std::clamp(size.height() / 34, 11, 15));
  painter.setFont(font);
  const QFontMetrics fm(font);
  const QRect frame = frameRect(size, fm, plot);
  const auto px = [&](double x) { return scale(x, plot.x.min, plot.x.max, frame.left(), frame.right()); };
  // Painter y grows downward, so y.min belongs at the frame's bottom and y.max at its top.
  const auto py = [&](double y) { return scale(y, plot.y.min, plot.y.max, frame.bottom(), frame.top()); };

  // Grid and ticks with their labels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (double v : plot.x.ticks) {
    const int x = static_cast<int>(std::lround(px(v)));
    painter.setPen(kGridColour);
    painter.drawLine(x, frame.top(), x, frame.bottom());
    painter.setPen(Qt::black);
    painter.drawLine(x, frame.bottom(), x, frame.bottom() + kTickLength);
    const QString label = qt(tickLabel(v, plot.x.decimals));
    const int w = fm.horizontalAdvance(label);
    painter.drawText(QRect(x - w / 2 - 2, frame.bottom() + kTickLength + 2, w + 4, fm.height()), Qt::AlignCenter,
                     label);
  }
  for (double v : plot.y.ticks) {
    const int y = static_cast<int>(std::lround(py(v)));
    painter.setPen(kGridColour);
    painter.drawLine(frame.left(), y, frame.right(), y);
    painter.setPen(Qt::black);
    painter.drawLine(frame.left() - kTickLength, y, frame.left(), y);
    const QString label = qt(tickLabel(v, plot.y.decimals));
    const int w = fm.horizontalAdvance(label);
    painter.drawText(QRect(frame.left() - kTickLength - 4 - w, y - fm.height() / 2, w, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
  painter.setPen(Qt::black);
  painter.drawRect(frame);

  // Axis titles and the plot's title.
  painter.drawText(QRect(frame.left(), frame.bottom() + kTickLength + fm.height() + 6, frame.width(), fm.height()),
                   Qt::AlignCenter, qt(plot.xLabel));
  // After the turn the painter's x axis runs up the sheet, so the rectangle is as long as the
  // frame is high and starts at minus half of that to centre the title. The inner save and restore
  // confine the turn to this text.
  painter.save();
  painter.translate(4, frame.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-frame.height() / 2, 0, frame.height(), fm.height()), Qt::AlignCenter, qt(plot.yLabel));
  painter.restore();
  QFont bold = font;
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(QRect(frame.left(), 0, frame.width(), frame.top() - 4), Qt::AlignLeft | Qt::AlignVCenter,
                   qt(plot.title));
  painter.setFont(font);

  if (plot.points.empty()) {
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(frame.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, qt(plot.note));
  } else {
    QPainterPath curve;
    for (std::size_t i = 0; i < plot.points.size(); ++i) {
      const QPointF p(px(plot.points[i].first), py(plot.points[i].second));
      if (i == 0)
        curve.moveTo(p);
      else
        curve.lineTo(p);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Points beyond the axis limits map outside the frame; the clip stops the curve there. It
    // comes after the labels and titles because it would cut those too.
    painter.setClipRect(frame);
    painter.setPen(QPen(kCurveColour, 2));
    painter.drawPath(curve);
  }
  painter.restore();
}

QString savePlotPicture(const PlotData& plot, const QString& path, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(qt(plot.title));
    svg.setDescription(QStringLiteral("Drawn by lumbra"));
    // Declared after `svg`, so it is destroyed first and finishes the document while the generator
    // and the buffer still exist.
    QPainter painter(&svg);
    paintPlot(painter, size, plot);
  } else {
    QImage image(size, QImage::Format_RGB32);
    {
      // The block ends the painter before the image is encoded.
      QPainter painter(&image);
      paintPlot(painter, size, plot);
    }
    if (!image.save(&buffer, "PNG")) return QStringLiteral("Cannot make the PNG picture for ") + path;
  }
  buffer.close();
  try {
    pelkaro::replaceFileSafely(toPath(path),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const pelkaro::FileError& e) {
    return qt(e.what());
  }
  return {};
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); }

void PlotView::setPlot(PlotData plot) {
  // update() only queues the repaint, so several calls in a row can end in one painting.
  plot_ = std::move(plot);
  update();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPlot(painter, size(), plot_);
}

}  // namespace lumbra::app
