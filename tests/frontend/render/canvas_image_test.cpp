// Rendering a graph canvas to an image with Qt, without a display: pixels of
// simple operations, clipping of far-away points, the three file formats,
// and a whole VizIdevo graph whose legend, frame and curve pixels sit where
// the geometry puts them.
#include "frontend/render/canvas_image.hpp"

#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/vizidevo/vizidevo_viewer.hpp"
#include "tests/support/result_fixtures.hpp"
#include "tests/support/temp_files.hpp"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pelkaro::render {
namespace {

QRgb rgb(Rgb c) {
  return qRgb(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

bool isWhite(const QImage& im, int x, int y) { return im.pixel(x, y) == qRgb(255, 255, 255); }

TEST(CanvasImage, LinesRectanglesAndTextLandOnTheirPixels) {
  Canvas c(100, 60);
  c.fillRect(0, 0, 100, 60, kWhite);
  c.fillRect(60, 40, 70, 50, 0x00FF00);
  c.setPen(0xFF0000, 1);
  c.line(5, 10, 40, 10);
  c.setPen(0x0000FF, 3);
  c.line(5, 30, 40, 30);
  c.setPen(kBlack, 1);
  c.textOut(50, 5, "Cu");
  const QImage im = renderCanvas(c);
  ASSERT_EQ(im.width(), 100);
  ASSERT_EQ(im.height(), 60);
  EXPECT_EQ(im.pixel(20, 10), rgb(0xFF0000));
  EXPECT_TRUE(isWhite(im, 20, 11));
  EXPECT_TRUE(isWhite(im, 20, 9));
  for (int y = 29; y <= 31; ++y) EXPECT_EQ(im.pixel(20, y), rgb(0x0000FF)) << y;
  EXPECT_TRUE(isWhite(im, 20, 33));
  EXPECT_EQ(im.pixel(60, 40), rgb(0x00FF00));
  EXPECT_EQ(im.pixel(69, 49), rgb(0x00FF00));
  EXPECT_TRUE(isWhite(im, 70, 50));  // the far corner is exclusive
  // The text's top left corner is (50, 5): ink below and right of it only.
  int ink = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 45; x < 80; ++x)
      if (!isWhite(im, x, y)) {
        ++ink;
        EXPECT_GE(x, 50);
        EXPECT_GE(y, 5);
      }
  EXPECT_GT(ink, 10);
}

TEST(CanvasImage, PointsFarOutsideThePictureAreClipped) {
  Canvas c(50, 50);
  c.fillRect(0, 0, 50, 50, kWhite);
  c.setPen(kBlack, 2);
  c.line(10, 10, 10, 1000000000);
  c.line(-1000000000, 40, 1000000000, 40);
  const QImage im = renderCanvas(c);
  EXPECT_FALSE(isWhite(im, 10, 30));
  EXPECT_FALSE(isWhite(im, 30, 40));
  EXPECT_TRUE(isWhite(im, 30, 20));
}

TEST(CanvasImage, SavesPngJpegAndBmp) {
  Canvas c(40, 30);
  c.fillRect(0, 0, 40, 30, kWhite);
  c.setPen(0xFF0000, 3);
  c.line(0, 15, 40, 15);
  const testsupport::TempDir dir;
  for (const char* name : {"graph.png", "graph.JPG", "graph.bmp"}) {
    const std::string path = (dir / name).string();
    const auto format = formatForFile(path);
    ASSERT_TRUE(format.has_value()) << name;
    EXPECT_EQ(saveCanvas(c, path, *format), "") << name;
    QImage back(QString::fromStdString(path));
    ASSERT_FALSE(back.isNull()) << name;
    EXPECT_EQ(back.size(), QSize(40, 30));
    // JPEG is lossy: the red line is only close to red.
    const QColor mid = back.pixelColor(20, 15);
    EXPECT_GT(mid.red(), 200) << name;
    EXPECT_LT(mid.green(), 60) << name;
  }
  QImage png(QString::fromStdString((dir / "graph.png").string()));
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), renderCanvas(c));
  const std::string message = saveCanvas(c, "/nonexistent/dir/graph.png", ImageFormat::Png);
  EXPECT_EQ(message, "Cannot write the picture /nonexistent/dir/graph.png as PNG");
  EXPECT_FALSE(formatForFile("graph.gif").has_value());
  EXPECT_FALSE(formatForFile("graph").has_value());
  EXPECT_EQ(formatForFile("a/b.Jpeg"), ImageFormat::Jpeg);
}

TEST(CanvasImage, VizIdevoGraphPixelsFollowTheGeometry) {
  const testsupport::TempDir dir;
  const auto path = dir / "render.tra";
  { std::ofstream(path, std::ios::binary) << test::kCuOClTransport; }
  viz::VizIdevoModel model([](const std::string& m) { ADD_FAILURE() << m; });
  model.Load(path.string());
  ASSERT_TRUE(model.set.loaded());
  const QImage im = renderCanvas(model.picture);
  EXPECT_EQ(im.size(), QSize(528, 564));
  // Legend lines of width 3 at y = 78 (black, CuCl) and y = 96 (blue, Cu3Cl3).
  EXPECT_EQ(im.pixel(460, 78), rgb(graphs::curveColour(0)));
  EXPECT_EQ(im.pixel(460, 96), rgb(graphs::curveColour(1)));
  EXPECT_TRUE(isWhite(im, 460, 87));
  // Plot box and border.
  EXPECT_EQ(im.pixel(50, 300), rgb(kBlack));
  EXPECT_EQ(im.pixel(450, 300), rgb(kBlack));
  EXPECT_EQ(im.pixel(300, 510), rgb(kBlack));
  EXPECT_EQ(im.pixel(1, 300), rgb(kBlack));
  EXPECT_EQ(im.pixel(130, 514), rgb(kBlack));  // x tick
  EXPECT_EQ(im.pixel(46, 142), rgb(kBlack));   // y tick
  // Cu3Cl3 (blue) at lg p = -2 (source) and -2.2 (last sink):
  // y = 50 + 460 * 2 / 30 = 80 at x = 50 ... and 83 at x = 450.
  EXPECT_EQ(im.pixel(52, 80), rgb(graphs::curveColour(1)));
  EXPECT_EQ(im.pixel(448, 83), rgb(graphs::curveColour(1)));
  EXPECT_TRUE(isWhite(im, 250, 120));
}

}  // namespace
}  // namespace pelkaro::render

int main(int argc, char** argv) {
  // Fonts need a QGuiApplication; the offscreen platform needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
