// Graph pictures written to files: the SVG document of a whole VizIdevo
// graph (well-formed, of the canvas' size, its texts as <text> elements and
// its lines as lines, and the same picture as the image when drawn), the
// format chosen by the file name, and the errors of names and writes.
#include "frontend/render/canvas_image.hpp"

#include "frontend/core/graphs/graphs_common.hpp"
#include "frontend/core/vizidevo/vizidevo_viewer.hpp"
#include "tests/support/result_fixtures.hpp"
#include "tests/support/picture_files.hpp"
#include "tests/support/temp_files.hpp"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pelkaro::render {
namespace {

namespace fs = std::filesystem;
using testsupport::PictureFormat;
using testsupport::ReadSvg;
using testsupport::TempDir;

// The partial pressures of the Cu-O-Cl transport as VizIdevo draws them.
Canvas CuOClPressures(const TempDir& dir) {
  const fs::path path = dir / "cu-o-cl.tra";
  testsupport::WriteAll(path, test::kCuOClTransport);
  viz::VizIdevoModel model([](const std::string& m) { ADD_FAILURE() << m; });
  model.Load(path.string());
  EXPECT_TRUE(model.set.loaded());
  return model.picture;
}

// The points of a line in the SVG: those of a line of odd width half a
// pixel right and down, so that it covers whole pixels when drawn.
QString Points(const DrawOp& op) {
  const double shift = op.width % 2 == 1 ? 0.5 : 0;
  const auto n = [&](int v) { return QString::number(v + shift); };
  return n(op.x1) + ',' + n(op.y1) + ' ' + n(op.x2) + ',' + n(op.y2);
}

TEST(SavedPictures, SvgOfAVizIdevoGraphKeepsTextsLinesAndSize) {
  const TempDir dir;
  const Canvas canvas = CuOClPressures(dir);
  const fs::path path = dir / "pressures.svg";
  ASSERT_EQ(saveGraph(canvas, path.string()), "");
  const auto svg = ReadSvg(path);
  ASSERT_EQ(svg.error, "") << svg.error.toStdString();
  EXPECT_EQ(svg.width, "528");
  EXPECT_EQ(svg.height, "564");
  EXPECT_EQ(svg.viewBox, "0 0 528 564");
  EXPECT_EQ(svg.title, "Pelkaro graph");

  // Every text of the canvas, in order, as a <text> starting at its x.
  std::vector<const DrawOp*> texts, lines;
  for (const DrawOp& op : canvas.ops()) {
    if (op.kind == DrawOp::Kind::Text) texts.push_back(&op);
    const bool inside = std::min({op.x1, op.x2, op.y1, op.y2}) >= 0 && std::max(op.x1, op.x2) <= canvas.width() &&
                        std::max(op.y1, op.y2) <= canvas.height();
    if (op.kind == DrawOp::Kind::Line && inside) lines.push_back(&op);
  }
  ASSERT_EQ(svg.texts.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(svg.texts[i].text.toStdString(), texts[i]->text) << i;
    EXPECT_EQ(svg.texts[i].x, texts[i]->x1) << texts[i]->text;
    EXPECT_GT(svg.texts[i].y, texts[i]->y1) << texts[i]->text;  // the baseline lies below the top
  }
  // The axis captions, the ">" of the arrow escaped and read back.
  const auto all = testsupport::SvgTexts(svg);
  EXPECT_NE(std::find(all.begin(), all.end(), "T / K ------>"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "lg[p(i)/atm]"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "Cu3Cl3"), all.end());

  // The lines inside the picture as polylines, in order, at least one of
  // each width.
  ASSERT_FALSE(lines.empty());
  std::size_t next = 0;
  for (const QString& points : svg.polylines)
    if (next < lines.size() && points == Points(*lines[next])) ++next;
  EXPECT_EQ(next, lines.size()) << "missing from the SVG: "
                                << Points(*lines[std::min(next, lines.size() - 1)]).toStdString();
}

TEST(SavedPictures, SvgDrawsAsTheImage) {
  const TempDir dir;
  const Canvas canvas = CuOClPressures(dir);
  const fs::path path = dir / "pressures.svg";
  ASSERT_EQ(saveGraph(canvas, path.string()), "");
  QSvgRenderer renderer(QString::fromStdString(path.string()));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), QSize(528, 564));
  QImage drawn(528, 564, QImage::Format_RGB32);
  drawn.fill(Qt::red);  // the SVG's own white sheet must cover it
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  const QImage image = renderCanvas(canvas);
  // Where the image has the legend lines, the frame and the middle of a
  // curve of width 2 (blue Cu3Cl3 at y = 80 ... 83), and white space.
  for (const QPoint p : {QPoint(460, 78), QPoint(460, 96), QPoint(450, 300), QPoint(300, 510), QPoint(1, 300),
                         QPoint(250, 120), QPoint(5, 5), QPoint(460, 87)})
    EXPECT_EQ(drawn.pixelColor(p).name().toStdString(), image.pixelColor(p).name().toStdString())
        << p.x() << "," << p.y();
}

struct NamedFile {
  const char* name;
  const char* format;  // by the bytes written
};

TEST(SavedPictures, FormatFollowsTheExtension) {
  const TempDir dir;
  Canvas c(40, 30);
  c.fillRect(0, 0, 40, 30, kWhite);
  c.setPen(0xFF0000, 3);
  c.line(0, 15, 40, 15);
  c.textOut(2, 2, "T/K");
  const NamedFile cases[] = {{"graph.png", "PNG"},  {"graph.PNG", "PNG"},   {"graph.svg", "SVG"}, {"graph.SVG", "SVG"},
                             {"graph.jpg", "JPEG"}, {"graph.Jpeg", "JPEG"}, {"graph.bmp", "BMP"}, {"a.b.svg", "SVG"}};
  for (const NamedFile& f : cases) {
    const fs::path path = dir / f.name;
    ASSERT_EQ(saveGraph(c, path.string()), "") << f.name;
    EXPECT_EQ(PictureFormat(path), f.format) << f.name;
    if (std::string(f.format) == "SVG") {
      const auto svg = ReadSvg(path);
      EXPECT_EQ(svg.error, "") << f.name;
      EXPECT_EQ(svg.width, "40") << f.name;
      EXPECT_EQ(svg.height, "30") << f.name;
      EXPECT_EQ(testsupport::SvgTexts(svg), std::vector<std::string>{"T/K"}) << f.name;
    } else {
      const QImage back(QString::fromStdString(path.string()));
      EXPECT_EQ(back.size(), QSize(40, 30)) << f.name;
    }
  }
  // PNG and BMP are lossless: the file holds the image exactly.
  for (const char* name : {"graph.png", "graph.bmp"})
    EXPECT_EQ(QImage(QString::fromStdString((dir / name).string())).convertToFormat(QImage::Format_RGB32),
              renderCanvas(c))
        << name;
}

TEST(SavedPictures, UnknownNamesAndFailedWritesAreReported) {
  const TempDir dir;
  Canvas c(20, 20);
  c.textOut(1, 1, "x");
  struct Case {
    std::string path;
    std::string message;
  } const cases[] = {
      {(dir / "graph.gif").string(), "Cannot write the picture " + (dir / "graph.gif").string() +
                                         ": the name must end in .png, .svg, .jpg, .jpeg or .bmp"},
      {(dir / "graph").string(), "Cannot write the picture " + (dir / "graph").string() +
                                     ": the name must end in .png, .svg, .jpg, .jpeg or .bmp"},
      {(dir / "svg").string(),
       "Cannot write the picture " + (dir / "svg").string() + ": the name must end in .png, .svg, .jpg, .jpeg or .bmp"},
      {"/nonexistent/dir/graph.svg", "Cannot write the picture /nonexistent/dir/graph.svg as SVG"},
      {"/nonexistent/dir/graph.png", "Cannot write the picture /nonexistent/dir/graph.png as PNG"},
      {(dir / "taken.svg").string(), "Cannot write the picture " + (dir / "taken.svg").string() + " as SVG"},
  };
  fs::create_directory(dir / "taken.svg");  // a directory of that name
  for (const Case& k : cases) {
    EXPECT_EQ(saveGraph(c, k.path), k.message);
    EXPECT_FALSE(fs::is_regular_file(k.path)) << k.path;
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken.svg"));
  // A full disk: every byte is refused, no format may report the picture
  // written (Qt's PNG writer alone does not notice).
  if (fs::exists("/dev/full")) {
    for (const auto& [format, name] : {std::pair{ImageFormat::Svg, "SVG"}, std::pair{ImageFormat::Png, "PNG"},
                                       std::pair{ImageFormat::Jpeg, "JPEG"}, std::pair{ImageFormat::Bmp, "BMP"}})
      EXPECT_EQ(saveCanvas(c, "/dev/full", format), std::string("Cannot write the picture /dev/full as ") + name);
  }
}

}  // namespace
}  // namespace pelkaro::render
