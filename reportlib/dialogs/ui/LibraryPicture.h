#pragma once

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace zarp::dialogs {

/// The report library's picture, which its about box and the settings
/// control's update panel show: the program's window icon, or a neutral
/// document picture when the host set none.
inline QIcon libraryPicture(const QWidget& widget)
{
    return QApplication::windowIcon().isNull() ? widget.style()->standardIcon(QStyle::SP_FileDialogDetailedView) : QApplication::windowIcon();
}

}  // namespace zarp::dialogs
