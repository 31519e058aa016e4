#pragma once

#include "reportlib/control/ControlRoles.h"

#include <QImage>
#include <QString>

#include <functional>

namespace zarp::control {

/// The sketch of the open report, a part of the report control: the file
/// its "skizze" field names, the picture loaded from it and what the sketch
/// box shows, and the catalog request that inserts a new one.
class Sketch {
public:
    Sketch(MaskRole& maskRole, FormViewRole& view, platform::Prompter& prompter)
        : m_maskRole(maskRole), m_view(view), m_prompter(prompter)
    {
    }

    /// Dialogs the sketch request opens. A missing one is the library's own.
    struct Dialogs {
        /// Sketch file to insert from the preset name: the file name, empty
        /// when cancelled (the file-open dialog when not set).
        std::function<QString(const QString& preset)> skizze;
    };
    Dialogs dialogs;

    /// The sketch picture of the third graph tab (null: none).
    const QImage& skizze() const { return m_picSkizze; }
    /// The sketch file of the open report and the picture the sketch box
    /// shows (null: an empty box); sketchChanged tells the box to repaint.
    const QString& skizzePfad() const { return m_sSkizzePfad; }
    const QImage& skizzeBild() const { return m_skizzeBild; }

    /// Shows the sketch of file sPfad (none: an empty box); a file that
    /// cannot be read leaves the box as it was.
    void SkizzeAnzeigen(const QString& sPfad);
    /// The sketch catalog request of field sSym: the user picks a file
    /// (preset sStr), which the field then names.
    void SkizzeEinfuegen(const QString& sSym, const QString& sStr);

private:
    MaskRole& m_maskRole;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    QString m_sSkizzePfad;
    QImage m_picSkizze;   // the sketch loaded last
    QImage m_skizzeBild;  // what the sketch box shows
};

}  // namespace zarp::control
