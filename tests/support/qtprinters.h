// Readable gtest failure messages for Qt values.
#pragma once

#include <ostream>

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Found by argument-dependent lookup, so they sit in Qt's (global) namespace.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// The separator goes before each item except the first, so "a" and "b" print as {"a", "b"} and an
// empty list as {}.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    *out << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
  }
  *out << '}';
}

// The count comes first, so an empty array still prints "0 bytes: "; bytes 0x41 and 0x0A print as
// "2 bytes: 41 0a".
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << bytes.size() << " bytes: " << bytes.toHex(' ').toStdString();
}

inline void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
  *out << '(' << point.x() << ", " << point.y() << ')';
}

// Position, then size: QRect(1, 2, 3, 4) prints as (1, 2) 3 x 4.
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << '(' << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
