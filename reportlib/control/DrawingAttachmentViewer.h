#pragma once

#include "platform/com/ComObject.h"

#include <QString>

#include <memory>

class QWidget;

namespace zarp::control {

/// The drawing viewer's document, view and markup controls while a drawing
/// attachment is previewed in place of the form view ("SpicerDoc1",
/// "SpicerView1", "SpicerMarkup1"). The controls are made by ProgID and
/// called by member name only, so the report library needs no link to the
/// viewer library, which is installed on its own.
class DrawingAttachmentViewer {
public:
    /// The kinds shown through the viewer (the last four characters of the
    /// name, any case): DXF and IGES drawings and stamped drawings.
    static bool showsKind(const QString& path);

    /// Makes the three controls, opens `path` in the document and binds the
    /// view (inverted when asked). A failure releases whatever was made and
    /// raises the viewer's error.
    void open(const QString& path, bool inverted);
    /// Closes the document and releases the controls (never fails).
    void close();
    bool isOpen() const { return m_view != nullptr; }
    const QString& file() const { return m_file; }

    com::ComObject* document() const { return m_doc.get(); }
    com::ComObject* view() const { return m_view.get(); }
    com::ComObject* markup() const { return m_markup.get(); }
    /// The view control's widget for a host window (null while closed).
    QWidget* viewWidget(QWidget* parent) const;

    /// The print dialog of the shown view; failures count as not printed.
    bool printShown() const;
    /// Prints a file through a document and a view made for this print
    /// alone (the view never shown); every failure is ignored and both
    /// controls are released again.
    static bool printFile(const QString& path);

    /// Highlights balloon object `id` on the marking layer (and returns the
    /// balloon highlighted before, `previous` when 0 or more and another,
    /// to its plain colours), then zooms the view to the drawing point
    /// (x, y), given in the drawing's own coordinates. Raises on any failure.
    void highlightAndZoom(double x, double y, int32_t id, int32_t previous);

private:
    std::shared_ptr<com::ComObject> m_doc;
    std::shared_ptr<com::ComObject> m_view;
    std::shared_ptr<com::ComObject> m_markup;
    QString m_file;
};

}  // namespace zarp::control
