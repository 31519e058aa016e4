#pragma once

#include <QString>

#include <memory>

namespace zarp::pdf {
class PdfDocument;
}

namespace zarp::printform {

class CPDFUnicode;

/// The XML form template of a print form picture, drawn as the background
/// of a PDF page: lines (LINIE), rectangles (RECHTECK), texts (TEXT) and
/// pictures (BILD) in millimetres from the page's upper left corner, in the
/// order of their ZPOSITION, with the root's stretch and offset.
class CForm2PDF {
public:
    float PageHeight = 0;
    float PageWidth = 0;
    QString FileName;
    /// Folder of the template's pictures; a "/" is appended when missing.
    void setPath(const QString& path);
    const QString& Path() const { return m_path; }

    /// Draws the template on the current page; false, with nothing drawn,
    /// when there is no writer, no file name, or the file is no XML document
    /// with a root element. A failing step of an element is left out.
    bool GenerateForm(CPDFUnicode* unicode);
    /// The same from the template's bytes.
    bool GenerateFormFromBytes(CPDFUnicode* unicode, const QByteArray& xml);

    /// Helpers of the attribute values.
    static float ParseNumber(const QString& text);
    static void colourOf(const QString& text, double& red, double& green, double& blue);

    struct Document;

private:
    bool draw(CPDFUnicode* unicode, const Document& doc);
    /// Draws the template again from the painter's work kept in the file
    /// when it was drawn there before from the same state.
    bool replayKept(CPDFUnicode* unicode) const;
    /// Draws the template and keeps the painter's work in the file.
    bool drawAgain(CPDFUnicode* unicode, const std::shared_ptr<const Document>& doc);
    /// Whether the logo picture is drawn.
    static bool logoShown();
    QString m_path;
};

}  // namespace zarp::printform
