#pragma once
// The path of a test picture as DISPLAY_IMAGE carries it.
#include <QByteArray>
#include <QString>

#include <optional>

namespace DisplayImagePath {

// Longest path DISPLAY_IMAGE may carry, "images/" included.
constexpr int kMaxPathBytes = 484;

// "images/" + name, with every ".png-info" (any letter case) replaced by
// ".png", as Latin-1 bytes. Nothing when the name is not a single relative
// file name: empty, containing "/", "\", "..", a NUL or a character outside
// Latin-1, or making the path longer than kMaxPathBytes.
std::optional<QByteArray> forName(const QString& name);

}  // namespace DisplayImagePath
