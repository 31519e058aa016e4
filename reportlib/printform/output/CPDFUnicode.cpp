// Unicode text on the 8-bit PDF writer: code pages, font aliases, runs.
#include "reportlib/printform/output/CPDFUnicode.h"

#include "platform/pdf/CodePages.h"
#include "platform/pdf/PdfDocument.h"
#include "common/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zarp::printform {

namespace {

struct FontRow {
    const char* alias;
    const char* windowsFile;   // the face's file on a Windows system
    const char* bundledFile;   // its metric-compatible bundled face
    const char* coreName;
};

// Flat index: family + 3 * bold + 6 * italic.
constexpr FontRow kFontTable[12] = {
    {"SysArial", "ARIAL.TTF", "LiberationSans-Regular.ttf", "Helvetica"},
    {"SysCourier", "COUR.TTF", "LiberationMono-Regular.ttf", "Courier"},
    {"SysTimes", "TIMES.TTF", "LiberationSerif-Regular.ttf", "Times"},
    {"SysArial_B", "ARIALBD.TTF", "LiberationSans-Bold.ttf", "Helvetica-Bold"},
    {"SysCourier_B", "COURBD.TTF", "LiberationMono-Bold.ttf", "Courier-Bold"},
    {"SysTimes_B", "TIMESBD.TTF", "LiberationSerif-Bold.ttf", "Times-Bold"},
    {"SysArial_I", "ARIALI.TTF", "LiberationSans-Italic.ttf", "Helvetica-Oblique"},
    {"SysCourier_I", "COURI.TTF", "LiberationMono-Italic.ttf", "Courier-Oblique"},
    {"SysTimes_I", "TIMESI.TTF", "LiberationSerif-Italic.ttf", "Times-Italic"},
    {"SysArial_BI", "ARIALBI.TTF", "LiberationSans-BoldItalic.ttf", "Helvetica-BoldOblique"},
    {"SysCourier_BI", "COURBI.TTF", "LiberationMono-BoldItalic.ttf", "Courier-BoldOblique"},
    {"SysTimes_BI", "TIMESBI.TTF", "LiberationSerif-BoldItalic.ttf", "Times-BoldItalic"},
};

// Registration order of the outlines.
constexpr int kOutlineOrder[12] = {1, 4, 7, 10, 0, 3, 6, 9, 2, 5, 8, 11};

/// Folders where the bundled faces are installed.
const char* const kBundledFontDirs[] = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"};

/// "unicode0" to "unicode26".
const QString& encodingName(int n)
{
    static const std::array<QString, 27> names = [] {
        std::array<QString, 27> a;
        for (int i = 0; i < 27; ++i)
            a[size_t(i)] = QStringLiteral("unicode%1").arg(i);
        return a;
    }();
    return names.at(size_t(n));
}

/// Every character below 255: code page 1 holds each as its own byte.
bool inFirstCodePage(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 255; });
}

/// Chinese, Japanese and Korean characters: the ideographs, kana, hangul
/// and bopomofo with the CJK punctuation and full-width forms.
bool isCjk(char32_t c)
{
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
        return true;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

/// Splits a Unicode run into pieces that are all CJK or all not, keeping
/// surrogate pairs whole.
template <typename Fn>
void forEachScriptPiece(const QString& run, Fn&& fn)
{
    qsizetype start = 0;
    bool pieceCjk = false;
    for (qsizetype i = 0; i < run.size();) {
        char32_t c = run[i].unicode();
        qsizetype len = 1;
        if (run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(run[i], run[i + 1]);
            len = 2;
        }
        const bool cjk = isCjk(c);
        if (i > start && cjk != pieceCjk) {
            fn(run.mid(start, i - start), pieceCjk);
            start = i;
        }
        pieceCjk = cjk;
        i += len;
    }
    if (start < run.size())
        fn(run.mid(start), pieceCjk);
}

int familyOf(const QString& windowsFontName)
{
    const QString n = windowsFontName.toLower();
    if (n.contains(QStringLiteral("courier")))
        return 1;
    if (n.contains(QStringLiteral("roman")) || n.contains(QStringLiteral("times")))
        return 2;
    return 0;
}

}  // namespace

CPDFUnicode::CPDFUnicode() = default;
CPDFUnicode::~CPDFUnicode() = default;

void CPDFUnicode::repeatTextState(const TextState& before, const TextState& after)
{
    if (after.sets[kFace] != before.sets[kFace])
        setFace(after.face);
    if (after.sets[kSize] != before.sets[kSize])
        setSize(after.size);
    if (after.sets[kHandle] != before.sets[kHandle])
        setHandle(after.handle);
}

void CPDFUnicode::ReadPaths()
{
    using common::Registry::Root;
    m_sSuitePath = suitePathOverride ? *suitePathOverride : common::Registry::suiteInstallFolder();
    m_sFontDir = fontDirOverride ? *fontDirOverride
                                 : common::Registry::RegLesen(Root::LocalMachine, QStringLiteral("Software\\Tarvenwerk\\Quellwerk"),
                                                                  QStringLiteral("SystemFontDir"))
                                       .toString();
    // The suite's "PDF" folder when it holds the code pages, else the ones
    // made with the program: without them no text could be shown.
    m_sCodePageDir.clear();
    if (!m_sSuitePath.isEmpty()) {
        const QString folder = QDir(QDir::fromNativeSeparators(m_sSuitePath)).filePath(QStringLiteral("PDF"));
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Default.cpg"))))
            m_sCodePageDir = folder;
    }
    if (m_sCodePageDir.isEmpty())
        m_sCodePageDir = pdf::bundledCodePageFolder();
}

QString CPDFUnicode::CodePageFilePath(const QString& file) const { return QDir(m_sCodePageDir).filePath(file); }

void CPDFUnicode::InitFontTable()
{
    for (size_t i = 0; i < 12; ++i) {
        const FontRow& row = kFontTable[i];
        const bool windows = !m_sFontDir.isEmpty() && QFileInfo::exists(QDir(m_sFontDir).filePath(QString::fromLatin1(row.windowsFile)));
        bool bundled = false;
        for (const char* dir : kBundledFontDirs)
            bundled = bundled || QFileInfo::exists(QDir(QString::fromLatin1(dir)).filePath(QString::fromLatin1(row.bundledFile)));
        m_sPDFFonts[i] = QString::fromLatin1(windows || bundled ? row.alias : row.coreName);
    }
}

bool CPDFUnicode::Init(pdf::PdfDocument* pdfDoc)
{
    m_oPDF = pdfDoc;
    // Handles name the fonts of one document, and a template's drawing
    // was drawn in one.
    m_lastSetFont = SetFontResult{};
    m_templateDrawings.clear();
    if (!m_oPDF)
        return false;
    ReadPaths();
    InitFontTable();
    int registered = 0;
    for (size_t i = 1; i <= 26; ++i) {
        m_sCpgFiles[i] = CodePageFilePath(QString::fromLatin1(pdf::kCodePageFiles[i - 1].file));
        m_oEncodings[i].reset();
        try {
            m_oPDF->set_parameter(QStringLiteral("Encoding"), QStringLiteral("unicode%1==%2").arg(i).arg(m_sCpgFiles[i]));
            ++registered;
        } catch (const pdf::PdfError&) {
            // An unreadable code page holds no character: never chosen.
        }
    }
    m_oPDF->set_parameter(QStringLiteral("fontwarning"), QStringLiteral("false"));
    m_oPDF->set_parameter(QStringLiteral("nativeunicode"), QStringLiteral("false"));
    for (const int i : kOutlineOrder) {
        const FontRow& row = kFontTable[size_t(i)];
        QString file;
        if (!m_sFontDir.isEmpty() && QFileInfo::exists(QDir(m_sFontDir).filePath(QString::fromLatin1(row.windowsFile))))
            file = QDir(m_sFontDir).filePath(QString::fromLatin1(row.windowsFile));
        for (const char* dir : kBundledFontDirs) {
            const QString candidate = QDir(QString::fromLatin1(dir)).filePath(QString::fromLatin1(row.bundledFile));
            if (file.isEmpty() && QFileInfo::exists(candidate))
                file = candidate;
        }
        if (file.isEmpty())
            continue;
        try {
            m_oPDF->set_parameter(QStringLiteral("FontOutline"), QString::fromLatin1(row.alias) + QStringLiteral("==") + file);
        } catch (const pdf::PdfError&) {
            m_sPDFFonts[size_t(i)] = QString::fromLatin1(row.coreName);
        }
    }
    return registered > 0;
}

int32_t CPDFUnicode::GetFontHandle(const QString& pdfFontName, const QString& encoding, int16_t embed)
{
    // Texts switch between a few fonts and code pages all the time (a cell
    // selects its font, then shows its runs in a code page): the handles
    // found recently are looked up without building a key, the one found
    // last first, and nothing is copied. The names asked for are mostly the
    // kept texts themselves, told apart without comparing characters.
    const auto same = [](const QString& kept, const QString& asked) { return kept.isSharedWith(asked) || kept == asked; };
    const auto matches = [&](const RecentFont& f) { return f.embed == embed && same(f.name, pdfFontName) && same(f.encoding, encoding); };
    if (m_lastRecent < m_recentFonts.size() && matches(m_recentFonts[m_lastRecent]))
        return m_recentFonts[m_lastRecent].handle;
    for (size_t i = 0; i < m_recentFonts.size(); ++i) {
        if (matches(m_recentFonts[i])) {
            m_lastRecent = i;
            return m_recentFonts[i].handle;
        }
    }
    const QString key = pdfFontName + u'|' + encoding + u'|' + QString::number(embed);
    if (const auto it = m_colFontHandles.constFind(key); it != m_colFontHandles.cend()) {
        if (m_recentFonts.size() < kRecentFonts) {
            m_recentFonts.push_back({pdfFontName, encoding, embed, it.value()});
            m_lastRecent = m_recentFonts.size() - 1;
        }
        return it.value();
    }
    int32_t handle = -1;
    try {
        if (m_oPDF)
            handle = m_oPDF->findfont(pdfFontName, encoding, embed);
    } catch (const std::exception&) {
        handle = -1;
    }
    if (handle != -1)
        m_colFontHandles.insert(key, handle);
    return handle;
}

const QString& CPDFUnicode::PDFFontNameOf(const QString& windowsFontName, bool bold, bool italic) const
{
    // Every text names its font again: the family of the last name is kept.
    if (!m_familyKnown || windowsFontName != m_familyName) {
        m_familyName = windowsFontName;
        m_family = familyOf(windowsFontName);
        m_familyKnown = true;
    }
    return m_sPDFFonts[size_t(m_family + 3 * int(bold) + 6 * int(italic))];
}

void CPDFUnicode::SetFont(const QString& windowsFontName, double size, std::optional<bool> bold, std::optional<bool> italic)
{
    // Every cell sets its font again: a name already held is not copied.
    if (!windowsFontName.isEmpty() && !m_sFontName.isSharedWith(windowsFontName))
        m_sFontName = windowsFontName;
    if (size > 0)
        setSize(size);
    if (bold)
        m_bBold = *bold;
    if (italic)
        m_bItalic = *italic;
    // Cells set the same font one after the other: its face and handle are
    // found again only when the family or the style changes.
    SetFontResult& last = m_lastSetFont;
    if (!last.valid || !last.family.isSharedWith(m_sFontName) || last.bold != m_bBold || last.italic != m_bItalic) {
        const QString& name = PDFFontNameOf(m_sFontName, m_bBold, m_bItalic);
        last = SetFontResult{true, m_sFontName, m_bBold, m_bItalic, name, GetFontHandle(name, QStringLiteral("winansi"), 0)};
    }
    setFace(last.face);
    if (last.handle != -1 && m_oPDF && m_dblFontSize > 0)
        m_oPDF->setfont(last.handle, m_dblFontSize);
}

const pdf::CEncoding& CPDFUnicode::encoding(int n)
{
    auto& slot = m_oEncodings[size_t(n)];
    if (!slot) {
        slot = std::make_unique<pdf::CEncoding>();
        slot->Init(m_sCpgFiles[size_t(n)]);
    }
    return *slot;
}

std::pair<int, uint8_t> CPDFUnicode::CodePageOfChar(int p, char16_t c)
{
    if (p == 1 && c < 255)
        return {1, uint8_t(c)};
    if ((p >= 2 && p <= 26) || (p == 1 && c == 255)) {
        if (const int16_t b = encoding(p).CodeChar(c))
            return {p, uint8_t(b)};
    }
    if (c < 255)
        return {1, uint8_t(c)};
    for (int n = 1; n <= 26; ++n)
        if (const int16_t b = encoding(n).CodeChar(c))
            return {n, uint8_t(b)};
    return {0, 0};
}

QString CPDFUnicode::CjkFontNameOf(const QString& pdfFontName)
{
    // Simplified Chinese is the one CJK language of the tables: its face
    // gives the ideographs their mainland forms, which a generic fallback
    // (often the Japanese face) does not.
    return pdfFontName.contains(QLatin1String("times"), Qt::CaseInsensitive) ? QStringLiteral("Noto Serif CJK SC")
                                                                              : QStringLiteral("Noto Sans CJK SC");
}

void CPDFUnicode::ShowRun(QString& run, const QString& pdfFontName, int n, float size)
{
    if (run.isEmpty())
        return;
    if (n == 0)
        forEachScriptPiece(run, [&](const QString& piece, bool cjk) { ShowText(piece, cjk ? CjkFontNameOf(pdfFontName) : pdfFontName, 0, size); });
    else
        ShowText(run, pdfFontName, n, size);
    run.clear();
}

void CPDFUnicode::ShowText(const QString& text, const QString& pdfFontName, int n, float size)
{
    // Characters of no code page go as Unicode ("unicode0"): the writer
    // draws them with a face that has them.
    const int32_t handle = GetFontHandle(pdfFontName, encodingName(n), 0);
    if (handle == -1)
        return;
    m_oPDF->setfont(handle, size);
    setHandle(handle);
    m_oPDF->show(text);
}

void CPDFUnicode::DrawText(const QString& text, const QString& pdfFontName, float size)
{
    if (text.isEmpty())
        return;
    if (!pdfFontName.isEmpty())
        setFace(pdfFontName);
    if (size > 0)
        setSize(size);
    if (!m_oPDF)
        return;
    try {
        // Most texts lie wholly in code page 1, where every character is its
        // own byte code: one run, the text as it is.
        if (inFirstCodePage(text)) {
            ShowText(text, m_sCurrPDFFontName, 1, float(m_dblFontSize));
            return;
        }
        // "nativeunicode" is off from Init on: every character is a byte code.
        int p = 0;
        QString run;
        for (const QChar ch : text) {
            const auto [cp, b] = CodePageOfChar(p, ch.unicode());
            if (cp != p) {
                ShowRun(run, m_sCurrPDFFontName, p, float(m_dblFontSize));
                p = cp;
            }
            if (cp == 0)
                run += ch;
            else
                run += QChar(char16_t(b));
        }
        ShowRun(run, m_sCurrPDFFontName, p, float(m_dblFontSize));
    } catch (const std::exception&) {
        // Runs shown so far stay on the page.
    }
}

void CPDFUnicode::ShowXY(const QString& text, float x, float y)
{
    if (!m_oPDF)
        throw pdf::PdfError("no PDF writer");
    m_oPDF->set_text_pos(x, y);
    DrawText(text, QString(), 0);
}

float CPDFUnicode::StringWidth2(const QString& text, float size)
{
    if (m_lngFontHandle == -1 || !m_oPDF)
        return 0;
    return float(m_oPDF->stringwidth(text, m_lngFontHandle, size == 0 ? m_dblFontSize : size));
}

float CPDFUnicode::runsWidth(const QString& text, const QString& pdfFontName, float size)
{
    float width = 0;
    int p = 0;
    QString run;
    if (inFirstCodePage(text)) {
        run = text;
        p = 1;
    }
    auto flush = [&] {
        if (run.isEmpty())
            return;
        auto measure = [&](const QString& piece, const QString& font) {
            const int32_t h = GetFontHandle(font, encodingName(p), 0);
            if (h != -1)
                width += float(m_oPDF->stringwidth(piece, h, size));
        };
        if (p == 0)
            forEachScriptPiece(run, [&](const QString& piece, bool cjk) { measure(piece, cjk ? CjkFontNameOf(pdfFontName) : pdfFontName); });
        else
            measure(run, pdfFontName);
        run.clear();
    };
    if (p == 0) {
        for (const QChar ch : text) {
            const auto [cp, b] = CodePageOfChar(p, ch.unicode());
            if (cp != p) {
                flush();
                p = cp;
            }
            run += cp == 0 ? ch : QChar(char16_t(b));
        }
    }
    flush();
    return width;
}

int32_t CPDFUnicode::SelectTextFont(const QString& windowsFontName, bool bold, bool italic, float size, float charSpacing)
{
    if (!m_oPDF)
        return -1;
    setFace(PDFFontNameOf(windowsFontName, bold, italic));
    const int32_t handle = GetFontHandle(m_sCurrPDFFontName, encodingName(1), 0);
    if (handle == -1)
        return -1;
    m_oPDF->set_value(QStringLiteral("charspacing"), charSpacing);
    m_oPDF->setfont(handle, size);
    setHandle(handle);
    return handle;
}

float CPDFUnicode::StringWidth(const QString& text, const QString& windowsFontName, bool bold, bool italic, float size, float charSpacing,
                               bool saveRestore)
{
    if (!m_oPDF)
        return 0;
    if (!saveRestore) {
        const int32_t handle = SelectTextFont(windowsFontName, bold, italic, size, charSpacing);
        if (handle == -1)
            return 0;
        // Measured as it is drawn: run by run in the code pages its
        // characters need (in code page 1 alone, letters of other scripts
        // had no width).
        const float width = runsWidth(text, m_sCurrPDFFontName, size);
        m_oPDF->setfont(handle, size);
        return width;
    }
    setFace(PDFFontNameOf(windowsFontName, bold, italic));
    const int32_t handle = GetFontHandle(m_sCurrPDFFontName, encodingName(1), 0);
    if (handle == -1)
        return 0;
    m_oPDF->save();
    m_oPDF->set_value(QStringLiteral("charspacing"), charSpacing);
    m_oPDF->setfont(handle, size);
    const float width = runsWidth(text, m_sCurrPDFFontName, size);
    m_oPDF->setfont(handle, size);
    m_oPDF->restore();
    return width;
}

void CPDFUnicode::PrintPDFSymbol(int16_t code, double size, float& x, float& y)
{
    if (!m_oPDF)
        throw pdf::PdfError("no PDF writer");
    const int handle = m_oPDF->findfont(QStringLiteral("symbol"), QStringLiteral("builtin"), 0);
    m_oPDF->setfont(handle, size);
    const QString glyph{QChar(char16_t(uint8_t(code)))};
    m_oPDF->show_xy(glyph, x, y);
    // The pen moves on by the glyph as drawn: the face that stands in for
    // the Symbol font has wider signs than a fixed step allows for, and a
    // fixed step ran them into the text that follows.
    x += float(m_oPDF->stringwidth(glyph, handle, size));
    SetFont(QString(), size);
}

}  // namespace zarp::printform
