#pragma once

#include "platform/pdf/CEncoding.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::pdf {
class PdfDocument;
}

namespace zarp::printform {

/// Unicode text on the PDF writer, which shows 8-bit codes only: 26 code
/// pages registered as encodings "unicode1" to "unicode26", a text cut into
/// runs that each fit one code page; the fonts of Arial, Courier New and
/// Times New Roman by alias (drawn with the bundled metric-compatible faces);
/// a font-handle cache; the Symbol font's single characters; text widths.
/// One instance per PDF file.
class CPDFUnicode {
public:
    CPDFUnicode();
    ~CPDFUnicode();

    /// Registers the code pages and fonts with the writer. Where the suite
    /// folder has no code-page files, the ones made with the program are
    /// used; false when no code page could be registered (no text would be
    /// drawn).
    bool Init(pdf::PdfDocument* pdf);
    pdf::PdfDocument* PDF() const { return m_oPDF; }

    int32_t GetFontHandle(const QString& pdfFontName, const QString& encoding, int16_t embed);
    void ShowXY(const QString& text, float x, float y);
    void DrawText(const QString& text, const QString& pdfFontName, float size);
    const QString& PDFFontNameOf(const QString& windowsFontName, bool bold, bool italic) const;
    const QString& CurrPDFFontName() const { return m_sCurrPDFFontName; }
    float StringWidth2(const QString& text, float size);
    float StringWidth(const QString& text, const QString& windowsFontName, bool bold, bool italic, float size, float charSpacing,
                      bool saveRestore);
    /// What StringWidth without save and restore leaves set (the font, its
    /// size and the character spacing) without measuring; the handle, or -1
    /// when the font cannot be found (nothing is set then).
    int32_t SelectTextFont(const QString& windowsFontName, bool bold, bool italic, float size, float charSpacing);
    void SetFont(const QString& windowsFontName, double size, std::optional<bool> bold = {}, std::optional<bool> italic = {});
    /// Shows one glyph of the Symbol font with its baseline starting at
    /// (x, y) and moves x on by the glyph's width at that size.
    void PrintPDFSymbol(int16_t code, double size, float& x, float& y);

    double FontSize() const { return m_dblFontSize; }
    const QString& FontName() const { return m_sFontName; }
    bool Bold() const { return m_bBold; }
    bool Italic() const { return m_bItalic; }

    /// Folders, for tests and for installations without registry values:
    /// set before Init to skip the registry.
    std::optional<QString> suitePathOverride;
    std::optional<QString> fontDirOverride;

    /// The code page (1 to 26, 0 = none) and byte of a character, continuing
    /// a run in code page p.
    std::pair<int, uint8_t> CodePageOfChar(int p, char16_t c);

    /// The face, size and font handle the next text starts from, and how
    /// often each was set: what a drawing leaves of them is what it set.
    struct TextState {
        QString face;
        double size = 0;
        int32_t handle = -1;
        std::array<uint32_t, 3> sets{};
    };
    TextState textState() const { return {m_sCurrPDFFontName, m_dblFontSize, m_lngFontHandle, m_textStateSets}; }
    /// Sets each part that was set between `before` and `after` to what
    /// `after` holds: the state a drawing left, taken over without drawing.
    void repeatTextState(const TextState& before, const TextState& after);

    /// The templates drawn in this file, kept by CForm2PDF to draw them
    /// again on later pages.
    struct TemplateDrawing;
    std::vector<std::shared_ptr<const TemplateDrawing>>& templateDrawings() { return m_templateDrawings; }
    /// The template file each form picture of this file's pages has, and
    /// whether it was there: looked for on the first page that needs it.
    struct TemplateFile {
        QString path;
        bool found = false;
    };
    QHash<QString, TemplateFile>& templateFiles() { return m_templateFiles; }

private:
    void ReadPaths();
    void InitFontTable();
    QString CodePageFilePath(const QString& file) const;
    void ShowRun(QString& run, const QString& pdfFontName, int n, float size);
    /// A text of code page n (0: Unicode) in the font; the text stays as it is.
    void ShowText(const QString& text, const QString& pdfFontName, int n, float size);
    /// The face for the CJK characters of a Unicode run in a text of
    /// pdfFontName (serif or sans like it).
    static QString CjkFontNameOf(const QString& pdfFontName);
    const pdf::CEncoding& encoding(int n);
    float runsWidth(const QString& text, const QString& pdfFontName, float size);

    pdf::PdfDocument* m_oPDF = nullptr;
    std::array<QString, 12> m_sPDFFonts;
    QString m_sCurrPDFFontName;
    QString m_sFontName;
    double m_dblFontSize = 0;
    int32_t m_lngFontHandle = -1;
    bool m_bBold = false;
    bool m_bItalic = false;
    std::array<QString, 27> m_sCpgFiles;
    std::array<std::unique_ptr<pdf::CEncoding>, 27> m_oEncodings;
    QString m_sFontDir;
    QString m_sCodePageDir;
    QHash<QString, int32_t> m_colFontHandles;
    struct RecentFont {
        QString name, encoding;
        int16_t embed;
        int32_t handle;
    };
    static constexpr size_t kRecentFonts = 16;
    std::vector<RecentFont> m_recentFonts;
    mutable QString m_familyName;  ///< the last Windows font name asked for, and its family
    mutable int m_family = 0;
    mutable bool m_familyKnown = false;
    size_t m_lastRecent = 0;  ///< the recent font found last
    QString m_sSuitePath;
    /// The font SetFont found last: the family and style asked for, the
    /// face and its handle.
    struct SetFontResult {
        bool valid = false;
        QString family;
        bool bold = false;
        bool italic = false;
        QString face;
        int32_t handle = -1;
    };
    SetFontResult m_lastSetFont;
    enum TextStatePart { kFace, kSize, kHandle };
    void setFace(const QString& face)
    {
        if (!m_sCurrPDFFontName.isSharedWith(face))
            m_sCurrPDFFontName = face;
        ++m_textStateSets[kFace];
    }
    void setSize(double size)
    {
        m_dblFontSize = size;
        ++m_textStateSets[kSize];
    }
    void setHandle(int32_t handle)
    {
        m_lngFontHandle = handle;
        ++m_textStateSets[kHandle];
    }
    std::array<uint32_t, 3> m_textStateSets{};
    std::vector<std::shared_ptr<const TemplateDrawing>> m_templateDrawings;
    QHash<QString, TemplateFile> m_templateFiles;
};

}  // namespace zarp::printform
