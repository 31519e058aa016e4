#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace zarp::gdi {

/// The pictures read from files, decoded once for the whole process: the
/// program and every component library that shows a picture of the same
/// file share one decoded copy.
namespace SharedPictures {

/// The picture of the file at path (a native path that exists as written):
/// a drawing (SVG) rendered at its own size, kept with one byte a pixel when
/// it is black on white, any other picture as the image plugins read it.
/// A null image when the file does not load. A file written anew since it
/// was decoded is decoded again.
QImage picture(const QString& path);

/// Decodes the drawings (SVG pictures) in folder (a native path) ahead of
/// their first use, in the order of their names while timeLeft() says so,
/// and keeps them for the rest of the process within a budget of their
/// own: a sheet's drawn form, which takes most of a report's first view to
/// render, is then ready when first shown. picture() gives the same image
/// as without it. The number of drawings kept.
int prepare(const QString& folder, const std::function<bool()>& timeLeft);

}  // namespace SharedPictures

}  // namespace zarp::gdi
