// Small helpers of the main window's view and layout.
#pragma once

#include <QString>
#include <QWidget>

namespace pelkaro::gui {

// `text` with the mnemonic mark before the first `letter` in it.
inline QString withMnemonic(const QString& text, QChar letter) {
  QString marked = text;
  const qsizetype at = marked.indexOf(letter);
  if (at >= 0) marked.insert(at, QLatin1Char('&'));
  return marked;
}

// Whether `w` is `container` or lies inside it.
inline bool inside(const QWidget* container, const QWidget* w) {
  return w && (w == container || container->isAncestorOf(w));
}

}  // namespace pelkaro::gui
