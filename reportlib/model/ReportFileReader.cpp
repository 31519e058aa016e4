#include "reportlib/model/ReportFileReader.h"

#include "common/CommonState.h"
#include "reportlib/model/ReportFileContext.h"

#include "platform/text/TextFile.h"
#include "platform/text/VectorState.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/foundation/MD5.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "platform/text/ResourceModule.h"
#include "common/modTextFile.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ModelErrors.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/ReportSession.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <exception>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {

constexpr int kTextNotAReportFile = 2001;  // "File is not a correct ZARP data file"
constexpr int kTextCannotLoad = 2002;      // "Cannot load the file"
constexpr int kTextTypeMissing = 2323;        // "Report type not installed."
constexpr int kTextChecksum = 2457;      // "Checksums not identical. ..."
constexpr int kTextTypeQuestion = 2492;     // "Import form type'%s1' into form type '%s2' ?"

// Whether the line begins with the key, compared in place: every line of a
// file is tested for its key, and the general prefix test costs a call
// through the case-aware comparison each time.
bool beginsWith(QStringView line, QStringView key)
{
    return line.size() >= key.size() && std::memcmp(line.constData(), key.data(), size_t(key.size()) * sizeof(QChar)) == 0;
}

bool beginsWith(QLatin1StringView line, QLatin1StringView key)
{
    return line.size() >= key.size() && std::memcmp(line.data(), key.data(), size_t(key.size())) == 0;
}

bool isDepartment(const QString& sym) { return sym.contains(u"abteilung") || sym.contains(u"l_abt_name"); }

QString managementText(const QString& v)
{
    if (v == u"Abnehmer" || v == u"1208")
        return ResText(1208);
    if (v == u"Lieferant" || v == u"1209")
        return ResText(1209);
    return v;
}

QString errorText(const std::exception& e)
{
    if (const auto* vbe = dynamic_cast<const vb::VbError*>(&e))
        return vbe->description();
    return QString::fromLocal8Bit(e.what());
}


/// The first LF or character 11 at or after from, -1 when there is none:
/// the line ends and the break marks are found in one pass. For bytes the
/// same pass notes in lastHigh the last byte beyond ASCII it passes before
/// what it finds, so that a line needs no scan of its own to tell whether
/// it is ASCII.
template <typename Char>
qsizetype findEndOrMark(const Char* chars, qsizetype size, qsizetype from, qsizetype& lastHigh)
{
    qsizetype i = from;
#if defined(__SSE2__)
    if constexpr (sizeof(Char) == 2) {
        const __m128i lf = _mm_set1_epi16(short(u'\n'));
        const __m128i mark = _mm_set1_epi16(11);
        for (; i + 8 <= size; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
            const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, lf), _mm_cmpeq_epi16(block, mark)));
            if (hits != 0)
                return i + std::countr_zero(unsigned(hits)) / 2;
        }
    } else {
        // LF (10) and 11 are the two bytes that read 11 with bit 0 set: one
        // comparison finds both.
        const __m128i bit0 = _mm_set1_epi8(1);
        const __m128i lfOrMark = _mm_set1_epi8(11);
        const auto blockAt = [&](qsizetype at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at)); };
        const auto endsIn = [&](__m128i block) { return _mm_cmpeq_epi8(_mm_or_si128(block, bit0), lfOrMark); };
        const auto hitsIn = [&](__m128i block) { return uint32_t(_mm_movemask_epi8(endsIn(block))); };
        // The sign bits are the bytes beyond ASCII; only those before the
        // hit belong to the line it ends. Thirty-two bytes a step (a
        // characteristic line is a few hundred), the rest sixteen.
        const auto take = [&](uint32_t hits, uint32_t high, qsizetype at) {
            if (hits != 0)
                high &= (1u << std::countr_zero(hits)) - 1;
            if (high != 0)
                lastHigh = at + 31 - std::countl_zero(high);
            return hits != 0;
        };
        for (; i + 32 <= size; i += 32) {
            const __m128i low = blockAt(i), upper = blockAt(i + 16);
            // Most blocks hold neither a line end nor a byte beyond ASCII:
            // one test passes them.
            const __m128i any = _mm_or_si128(_mm_or_si128(endsIn(low), endsIn(upper)), _mm_or_si128(low, upper));
            if (_mm_movemask_epi8(any) == 0)
                continue;
            const uint32_t hits = hitsIn(low) | (hitsIn(upper) << 16);
            const uint32_t high = uint32_t(_mm_movemask_epi8(low)) | (uint32_t(_mm_movemask_epi8(upper)) << 16);
            if (take(hits, high, i))
                return i + std::countr_zero(hits);
        }
        for (; i + 16 <= size; i += 16) {
            const __m128i block = blockAt(i);
            const uint32_t hits = hitsIn(block);
            if (take(hits, uint32_t(_mm_movemask_epi8(block)), i))
                return i + std::countr_zero(hits);
        }
    }
#endif
    for (; i < size; ++i) {
        if (chars[i] == Char('\n') || chars[i] == Char(11))
            return i;
        if constexpr (sizeof(Char) == 1)
            if (uchar(chars[i]) >= 0x80)
                lastHigh = i;
    }
    return -1;
}

// The lines of a report file, read a chunk at a time so that a load never
// holds the whole file (bytes and text) beside the report it builds. A
// file that begins FF FE is UTF-16 LE, any other the ANSI code page. Our
// writer ends every line with CR LF and masks the line breaks of values;
// when the first line ends with CR LF, a lone LF is therefore part of a
// value (older files carry them unmasked) and not a line end, so no later
// value shifts. Files with bare LF line ends are read line by line at
// every LF.
//
// An ANSI file whose code page keeps ASCII byte for byte is split into
// lines as bytes: an ASCII line is handed on as its bytes (the most of a
// report, whose characteristic lines are then stored without ever being
// widened), any other is decoded alone, which for such a code page is the
// text the whole chunk would have given.
class LineSource {
public:
    explicit LineSource(const QString& path) : m_path(path) {}

    bool open()
    {
        if (!m_reader.open(m_path))
            return false;
        m_bytewise = m_reader.asciiBytewise();
        return true;
    }
    /// Why open failed, in the system's words.
    const QString& openError() const { return m_reader.errorString(); }

    /// The next line without its line end, valid until the next call;
    /// false at the end of the file. The line is either its ASCII bytes
    /// (ascii not null) or its text. marked tells whether it holds a masked
    /// line break (character 11). Throws on a read failure.
    bool next(QStringView& line, QLatin1StringView& ascii, bool& marked)
    {
        ascii = {};
        if (!m_bytewise)
            return nextIn(m_text, line, marked);
        QByteArrayView bytes;
        if (!nextIn(m_bytes, bytes, marked))
            return false;
        // The scan that found the line's end has passed all of it.
        if (m_lastHigh < bytes.data() - m_bytes.constData()) {
            ascii = QLatin1StringView(bytes.data(), bytes.size());
            line = {};
        } else {
            m_decoded = m_reader.decode(bytes);
            line = m_decoded;
        }
        return true;
    }

    bool utf16() const { return m_reader.encoding() == platform::TextEncoding::Utf16Le; }

private:
    template <typename Buffer, typename View>
    bool nextIn(Buffer& buffer, View& line, bool& marked)
    {
        for (;;) {
            const qsizetype end = findLineEnd(buffer);
            if (end >= 0) {
                qsizetype stop = end;
                if (stop > m_pos && isCr(buffer, stop - 1))
                    --stop;
                line = View(buffer).sliced(m_pos, stop - m_pos);
                marked = m_lastMark >= m_pos && m_lastMark < end;
                m_pos = end + 1;
                return true;
            }
            if (!fill(buffer)) {
                if (m_pos >= buffer.size())
                    return false;
                // The last line without a line end.
                line = View(buffer).sliced(m_pos);
                // The scan for a line end has passed all of it.
                marked = m_lastMark >= m_pos;
                m_pos = buffer.size();
                return true;
            }
        }
    }

    static bool isCr(const QString& text, qsizetype i) { return text.at(i) == u'\r'; }
    static bool isCr(const QByteArray& bytes, qsizetype i) { return bytes.at(i) == '\r'; }

    // Position of the LF that ends the line at m_pos, or -1 when what was
    // read so far holds none. The last character 11 passed is noted, and
    // for bytes the last byte beyond ASCII.
    template <typename Buffer>
    qsizetype findLineEnd(const Buffer& buffer)
    {
        using Char = std::conditional_t<std::is_same_v<Buffer, QString>, char16_t, char>;
        const auto* const chars = reinterpret_cast<const Char*>(buffer.constData());
        const qsizetype size = buffer.size();
        for (qsizetype i = std::max(m_scan, m_pos);; ++i) {
            i = findEndOrMark(chars, size, i, m_lastHigh);
            if (i < 0) {
                m_scan = size;
                return -1;
            }
            if (chars[i] != Char('\n')) {
                m_lastMark = i;
                continue;
            }
            if (m_crlf < 0)
                m_crlf = i > 0 && chars[i - 1] == Char('\r');
            if (!m_crlf || (i > m_pos && chars[i - 1] == Char('\r'))) {
                m_scan = i + 1;
                return i;
            }
        }
    }

    // Appends the next chunk of the file; false at its end.
    template <typename Buffer>
    bool fill(Buffer& buffer)
    {
        if (m_pos >= buffer.size()) {
            // All taken. Text: its room goes before the next chunk is
            // decoded. Bytes: the room goes back to the reader, which reads
            // into it again.
            if constexpr (std::is_same_v<Buffer, QString>)
                buffer = Buffer();
            else
                buffer.resize(0);
        } else
            buffer.remove(0, m_pos);
        m_scan -= m_pos;
        m_lastMark -= m_pos;
        m_lastHigh -= m_pos;
        m_pos = 0;
        if constexpr (std::is_same_v<Buffer, QString>)
            return m_reader.appendChunk(buffer);
        else
            return m_reader.appendBytes(buffer);
    }

    QString m_path;
    platform::TextFileReader m_reader;
    bool m_bytewise = false;
    int m_crlf = -1;  // -1 until the first line end is seen
    QString m_text;
    QByteArray m_bytes;
    QString m_decoded;  // the last line that was not ASCII
    qsizetype m_pos = 0;
    qsizetype m_scan = 0;
    qsizetype m_lastMark = -1;  // the last character 11 the scan passed, -1 none
    qsizetype m_lastHigh = -1;  // the last byte beyond ASCII the scan passed, -1 none
};

}  // namespace

int16_t ReportFileReader::LoadMessWerte(const QString& sFile)
{
    foundation::callLog().AddLog(QStringLiteral("x = .LoadMessWerte(\"") + sFile + QStringLiteral("\")"));
    m_nAktTeilbericht = 0;
    m_changed = false;
    m_endRead = false;
    m_closed = false;
    m_fileType.clear();
    m_markerNames.reset();
    auto& outcome = m_ctx.outcome;
    outcome = ReportFileOutcome{};
    int lineNumber = 0;
    // A failure after this load changed the open report closes it: a half
    // report must never be saved over the file it came from.
    // Lines are gathered for the grid only while this file is read.
    m_gatherRows = true;
    m_rows.clear();
    struct GatherEnd {
        ReportFileReader& reader;
        ~GatherEnd()
        {
            reader.m_gatherRows = false;
            reader.m_rows.clear();
        }
    } gatherEnd{*this};
    // The head is filled at the type, at the cover data and at the end:
    // drawn at the cover data (so that a long load shows whose report it
    // is) and once more at the end when that changed it, whatever the
    // outcome.
    struct HeadHeld {
        std::shared_ptr<foundation::IDisplayText>& held;
        std::shared_ptr<foundation::IDisplayText> outer;  // a load this one runs inside of
        HeadHeld(std::shared_ptr<foundation::IDisplayText>& slot, std::shared_ptr<foundation::IDisplayText> head)
            : held(slot), outer(std::exchange(slot, std::move(head)))
        {
            if (held)
                held->holdDrawing();
        }
        ~HeadHeld()
        {
            const auto head = std::exchange(held, std::move(outer));
            if (!head)
                return;
            try {
                head->releaseDrawing();
            } catch (const std::exception&) {
            }
        }
    } headHeld{m_heldHead, m_ctx.typ.m_disKopf};
    auto fail = [&](int nText, const QString& sExtra, Prompter::Icon icon) -> int16_t {
        // The grid shows the lines read before the failure, as the report does.
        try {
            handOverRows();
        } catch (const std::exception&) {
        }
        outcome = {ReportFileOutcome::Status::Failed, nText, lineNumber};
        if (nText)
            m_ctx.showMessage(nText, sExtra, int(icon));
        if (m_changed)
            m_ctx.closeReport();
        return 0;
    };
    try {
        if (auto* m = m_ctx.mask())
            m->setToolmode(4);
        LineSource source(common::modTextFile::nativePath(sFile));
        // A folder, a pipe or an unreadable file says what it is.
        if (!source.open())
            throw vb::VbError(QFileInfo::exists(common::modTextFile::nativePath(sFile)) ? 75 : 53, source.openError());
        m_ctx.typeAccepted = m_ctx.opening.typePreAccepted;
        bool stoppedEarly = false;
        QStringView text;
        QLatin1StringView ascii;
        bool marked = false;
        // The room of a line copied for TransData, reused from line to line
        // when the line before did not stay in the report.
        QString line;
        while (source.next(text, ascii, marked)) {
            // Each line looks up its short names: the line's text work
            // runs clear of what that left.
            platform::clearUpperVectorHalves();
            ++lineNumber;
            const int16_t stop = ascii.isNull() ? takeLine(text, marked, line) : takeLine(ascii, marked, line);
            if (stop != 0) {
                stoppedEarly = true;
                break;
            }
            if (m_closed) {
                // A checksum mismatch closed the report after its message.
                outcome = {ReportFileOutcome::Status::Failed, kTextChecksum, lineNumber};
                return 0;
            }
            // The type's own message said why; no error to describe.
            if (m_ctx.typ.InitState() > 0)
                return fail(kTextCannotLoad, QStringLiteral(" = "), Prompter::Icon::Critical);
        }
        handOverRows();
        if (m_cancelled) {
            m_cancelled = false;
            outcome = {ReportFileOutcome::Status::Cancelled, 0, lineNumber};
            return 0;
        }
        // An over-long key is named by its beginning.
        const QString missingType = QStringLiteral(" '") + Bericht::TypSchluesselAnfang(m_fileType) + u'\'';
        if (stoppedEarly) {
            if (m_ctx.typeAccepted)
                return fail(kTextNotAReportFile, QString(), Prompter::Icon::Critical);
            return fail(kTextTypeMissing, missingType, Prompter::Icon::Critical);
        }
        if (!m_ctx.typeAccepted)
            return fail(kTextTypeMissing, missingType, Prompter::Icon::Critical);
        // Every report ends with END: without it the file was cut short.
        if (!m_endRead)
            return fail(kTextNotAReportFile, QString(), Prompter::Icon::Critical);
        outcome = {ReportFileOutcome::Status::Loaded, 0, lineNumber};
        // Saved as it came: a UTF-16 report stays one.
        report().setUnicodeDatei(source.utf16());
        return -1;
    } catch (const std::exception& e) {
        // A failure without a description names the file instead.
        const QString why = errorText(e);
        return fail(kTextCannotLoad, QStringLiteral(" = ") + (why.isEmpty() ? sFile : why), Prompter::Icon::Critical);
    }
}

Bericht& ReportFileReader::report() const
{
    Bericht* b = m_ctx.typ.bericht();
    if (!b)
        throw objectNotSet();
    return *b;
}

void ReportFileReader::beginLines()
{
    m_ctx.typeAccepted = m_ctx.opening.typePreAccepted;
    m_cancelled = false;
    m_markerNames.reset();
}

bool ReportFileReader::takeCancelled()
{
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    return cancelled;
}

void ReportFileReader::setPosition(int16_t nTeil, int16_t nZeile)
{
    m_nAktTeilbericht = nTeil;
    m_nAktZeile = nZeile;
}

bool ReportFileReader::characteristicsDirect() const
{
    // Asked for every line: the log is found once (it stays where it is).
    static const foundation::ClsLogging& log = foundation::callLog();
    return !m_ctx.settings.checkSums && !log.IsLogging();
}

int16_t ReportFileReader::takeLine(QStringView text, bool marked, QString& line)
{
    // A characteristic line that TransData would take as it stands goes on
    // from the file's text: most of a report, read without a copy.
    if (!marked && beginsWith(text, u"MERK=") && characteristicsDirect()) {
        applyCharacteristicLine(text);
        return 0;
    }
    line.resize(text.size());
    std::copy(text.begin(), text.end(), line.data());
    return TransData(line);
}

int16_t ReportFileReader::takeLine(QLatin1StringView ascii, bool marked, QString& line)
{
    // The characteristic line stored from its bytes as it stands; whatever
    // that cannot take exactly goes the text's way below.
    const bool characteristic = !marked && beginsWith(ascii, QLatin1StringView("MERK=")) && characteristicsDirect();
    if (characteristic && applyCharacteristicLatin1(ascii.sliced(5)))
        return 0;
    line.resize(ascii.size());
    std::copy(ascii.begin(), ascii.end(), line.data());
    if (characteristic) {
        applyCharacteristicLine(line);
        return 0;
    }
    return TransData(line);
}

int16_t ReportFileReader::TransData(QString& sStr)
{
    foundation::callLog().LongArg(QStringLiteral("x = .TransData"), sStr, true);
    // Cover chunks keep their masked breaks until they are joined: a break
    // may be split between two chunks.
    if (!m_rows.empty() && !beginsWith(sStr, u"MERK="))
        handOverRows();
    const bool piece = beginsWith(sStr, u"KOPFDATA_NEW=");
    if (m_ctx.settings.checkSums) {
        if (!piece && !sStr.startsWith(u"CHECK_SUMME=") && !sStr.startsWith(u"KOPFDATA=")) {
            ReportFileFormat::RestoreLineBreaks(sStr);
            m_checkedText += sStr;
            m_checkedText += QStringLiteral("\r\n");
        }
    } else if (!piece) {
        ReportFileFormat::RestoreLineBreaks(sStr);
    }
    auto valueFrom = [&](qsizetype n) { return sStr.mid(n); };
    auto& mm = foundation::lib<foundation::ValueFormat>();

    if (beginsWith(sStr, u"MERK=")) {
        applyCharacteristicLine(sStr);
    } else if (sStr.startsWith(u"KOPFSYM=")) {
        m_fileCoverSymbols = valueFrom(8);
    } else if (sStr.startsWith(u"KOPFDATA_NEW=")) {
        m_coverPieces += valueFrom(13);
    } else if (sStr.startsWith(u"KOPFDATA=")) {
        m_changed = true;
        applyCoverData(valueFrom(9));
    } else if (sStr.startsWith(u"SEP=")) {
        mm.WertTrenner[1] = valueFrom(4);
    } else if (sStr.startsWith(u"GRA=")) {
        m_ctx.display.graphicsPanel = vb::Val(valueFrom(4)) == 1;
        m_ctx.host.setGrafikPanel(m_ctx.display.graphicsPanel);
    } else if (sStr.startsWith(u"LOGIK=")) {
        const QString logik = valueFrom(6);
        if (logik == u"VDA23")
            m_ctx.typ.m_nLogik = 1;
        else if (logik == u"VDA22")
            m_ctx.typ.m_nLogik = 2;
    } else if (sStr.startsWith(u"ANL=")) {
        m_changed = true;
        const double pages = vb::Val(valueFrom(4));
        if (!(pages <= std::numeric_limits<int16_t>::max()))
            throw vb::VbError::overflow();
        report().setAnlagen(vb::CInt(pages));
        m_ctx.host.setAnlagenText(valueFrom(4));
    } else if (sStr.startsWith(u"TYP=")) {
        return applyType(valueFrom(4));
    } else if (sStr.startsWith(u"SPERRE=")) {
        m_changed = true;
        const QString v = valueFrom(7);
        Bericht& b = report();
        if (!v.isEmpty())
            b.setSperre(v);
        ApplySecurityMode(!v.isEmpty());
    } else if (sStr.startsWith(u"ID=")) {
        QString id = valueFrom(3);
        if (m_ctx.opening.m_bDateiImport && !m_ctx.settings.markImports)
            return 0;
        if (m_ctx.opening.m_bDateiImport)
            id += QStringLiteral("_import");
        m_changed = true;
        report().setId(id);
        if (auto* m = m_ctx.mask())
            m->SetID(id);
    } else if (sStr.startsWith(u"HIST=")) {
        m_changed = true;
        applyHistory(valueFrom(5));
    } else if (sStr.startsWith(u"OLE=")) {
        m_changed = true;
        applyAttachment(valueFrom(4));
    } else if (sStr.startsWith(u"PROPS=")) {
        m_changed = true;
        report().setProps(valueFrom(6));
    } else if (sStr.startsWith(u"BERICHT=")) {
        m_changed = true;
        applyPartReport(valueFrom(8));
    } else if (sStr.startsWith(u"END")) {
        applyEnd();
    } else if (m_ctx.settings.checkSums && sStr.startsWith(u"CHECK_SUMME")) {
        applyChecksum(valueFrom(12));
    }
    return 0;
}

void ReportFileReader::applyCharacteristicLine(QStringView sLine)
{
    m_changed = true;
    applyCharacteristic(sLine.sliced(5));
}

TeilBericht& ReportFileReader::characteristicPart()
{
    Bericht& b = report();
    if (m_nAktTeilbericht <= 0)
        throw vb::VbError::subscript();
    const int16_t parts = b.zrpZarp()->m_nAnzTeilberichte;
    TeilBericht* tb = m_nAktTeilbericht <= parts ? b.zrpZarp()->teilBericht(m_nAktTeilbericht) : nullptr;
    if (!tb)
        throw vb::VbError::subscript();
    // More lines than a part report holds: refused before the 16-bit line
    // number runs over, rather than dropped.
    if (m_nAktZeile > TeilBericht::kMaxLines)
        throw vb::VbError::overflow();
    return *tb;
}

void ReportFileReader::applyCharacteristic(QStringView sWert)
{
    TeilBericht& tb = characteristicPart();
    const int16_t art = columnsOf(tb).art;
    // The one copy of the line's text, in the room the lines before used:
    // the steps below hand it on shared where they change nothing. Under a
    // host list every line is in the host's column order, whoever wrote it,
    // and the copy is the reordered line; the list is checked first so that
    // the part report's symbol line is joined only when it is needed.
    QString& v = m_line;
    if (foundation::lib<foundation::FieldRights>().MerkSym.Count() > 0)
        foundation::MessModule::DatenUmsetzen(sWert, tb.Symbols(), v);
    else
        v = sWert.toString();
    // Turned in place: the line's room serves the next line as well.
    if (art >= 0)
        if (const ReportFileFormat::ArtFeld f = ReportFileFormat::SucheArtFeld(QStringView(v), art, true); f.neu)
            v.replace(f.start, f.ende - f.start, *f.neu);
    keepCharacteristic(tb, v);
}

template <typename Made>
void ReportFileReader::gatherRow(const TeilBericht& tb, Made&& made)
{
    const ZarpPosi* stored = tb.Posi(m_nAktZeile);
    gatherRow(stored ? stored->DatenText() : made());
}

void ReportFileReader::gatherRow(platform::CompactText row)
{
    if (m_rowsGrid != m_nAktTeilbericht || m_rows.size() >= kRowBatch)
        handOverRows();
    if (m_rows.empty())
        m_rows.reserve(kRowBatch);
    m_rowsGrid = m_nAktTeilbericht;
    m_rows.push_back(std::move(row));
}

void ReportFileReader::keepCharacteristic(TeilBericht& tb, QString& v)
{
    if (v.contains(u'~'))
        v = ReportFileFormat::MarkerIdForm(v, markerNames());
    // Gathered for the grid, the stored line reaches it as the report's
    // own buffer: no other compacting looks for it, and it is made as it
    // stands. A line handed over one by one is compacted again by the grid,
    // which finds and shares it as the thread's last text.
    if (m_gatherRows && m_ctx.mask())
        tb.AddMerkStr(m_nAktZeile, platform::CompactText::unshared(v));
    else
        tb.AddMerkStr(m_nAktZeile, v);
    if (m_ctx.settings.cadRecords && !m_ctx.opening.cadImport)
        noteDrawingRecord(tb);
    if (auto* m = m_ctx.mask()) {
        if (!m_gatherRows) {
            m->AddScroll(m_nAktTeilbericht, v);
        } else {
            // The lines as the report keeps them: the grid shares their
            // buffers. A bounded batch all the same, so that the mask shows
            // a long part report as it grows.
            gatherRow(tb, [&] { return platform::CompactText(v); });
        }
    }
    m_nAktZeile = vb::addInteger(m_nAktZeile, 1);
}

const ReportFileFormat::MarkerNames& ReportFileReader::markerNames()
{
    if (!m_markerNames || !m_markerNames->current())
        m_markerNames.emplace();
    return *m_markerNames;
}

bool ReportFileReader::applyCharacteristicLatin1(QLatin1StringView sWert)
{
    // Stored as the report's own buffer for the grid, as gathered lines are.
    if (!m_gatherRows || !m_ctx.mask())
        return false;
    m_changed = true;
    TeilBericht& tb = characteristicPart();
    QByteArray& v = m_lineBytes;
    if (!foundation::MessModule::DatenUmsetzen(sWert, tb.Symbols(), v))
        return false;
    const int16_t art = columnsOf(tb).art;
    if (art >= 0) {
        const QLatin1StringView stored(v.constData(), v.size());
        if (const ReportFileFormat::ArtFeld f = ReportFileFormat::SucheArtFeld(stored, art, true); f.neu) {
            if (*f.neu != m_artText || m_artText.isNull()) {
                m_artText = *f.neu;
                const bool latin1 = std::none_of(f.neu->begin(), f.neu->end(), [](QChar c) { return c.unicode() > 0xFF; });
                m_artBytes = latin1 ? f.neu->toLatin1() : QByteArray();
            }
            // An "art" text beyond Latin-1 needs the text's way.
            if (m_artBytes.isEmpty() && !f.neu->isEmpty())
                return false;
            v.replace(f.start, f.ende - f.start, m_artBytes);
        }
    }
    // Empty lines are rare, and so are markers with a name between their
    // tildes: those lines go on as text. A marker of a number (most of
    // them) leaves the line as it stands. Searched directly: the array's
    // own search is a call chain per line.
    const QLatin1StringView reordered(v.constData(), v.size());
    if (v.isEmpty() || (std::memchr(v.constData(), '~', size_t(v.size())) && markerNames().mayChange(reordered))) {
        m_line = reordered;
        keepCharacteristic(tb, m_line);
        return true;
    }
    // The line as the report stores it (a number within the part report's
    // lines, checked above) is the grid's row: handed on, not looked up.
    platform::CompactText stored = platform::CompactText::unshared(reordered);
    tb.AddMerkStr(m_nAktZeile, stored);
    if (m_ctx.settings.cadRecords && !m_ctx.opening.cadImport)
        noteDrawingRecord(tb);
    gatherRow(std::move(stored));
    m_nAktZeile = vb::addInteger(m_nAktZeile, 1);
    return true;
}

ReportFileReader::LineColumns& ReportFileReader::columnsOf(const TeilBericht& tb)
{
    // The part report keeps its symbol line as the text it was given: the
    // lines after the first find it shared with the one kept here, without
    // comparing its characters.
    const QString& symbols = tb.Symbols();
    if (!symbols.isSharedWith(m_columns.symbols) && symbols != m_columns.symbols)
        m_columns = {symbols, tb.SymPosi(QStringLiteral("art")), std::nullopt};
    return m_columns;
}

void ReportFileReader::handOverRows()
{
    if (m_rows.empty())
        return;
    // Taken first: a failing hand-over is not tried again with the same lines.
    std::vector<platform::CompactText> rows = std::exchange(m_rows, {});
    if (auto* m = m_ctx.mask())
        m->AddScrollRows(m_rowsGrid, std::move(rows));
}

void ReportFileReader::noteDrawingRecord(TeilBericht& tb)
{
    // Position n of the list stands for the n-th line read, and the list
    // ends with an empty entry: a line's entry goes before it. Most lines
    // carry no balloon: their entry stays empty rather than holding a
    // record of empty texts (most of an opened report's memory otherwise).
    std::shared_ptr<clsMerkmalData> record;
    static const QString kX = QStringLiteral("wert_1"), kY = QStringLiteral("wert_2"), kView = QStringLiteral("wert_3"),
                         kDrawing = QStringLiteral("wert_4");
    // Most part reports have no drawing columns at all: nothing to read.
    LineColumns& columns = columnsOf(tb);
    if (!columns.drawingColumns)
        columns.drawingColumns = tb.SymPosi(kX) >= 0 || tb.SymPosi(kY) >= 0 || tb.SymPosi(kView) >= 0 || tb.SymPosi(kDrawing) >= 0;
    if (*columns.drawingColumns) {
        const QString x = tb.GetSymValue(m_nAktZeile, kX, QString());
        const QString y = tb.GetSymValue(m_nAktZeile, kY, QString());
        const QString view = tb.GetSymValue(m_nAktZeile, kView, QString());
        const QString drawing = tb.GetSymValue(m_nAktZeile, kDrawing, QString());
        if (!x.isEmpty() || !y.isEmpty() || !view.isEmpty() || !drawing.isEmpty()) {
            record = std::make_shared<clsMerkmalData>();
            record->XCadKoordinate = x;
            record->YCadKoordinate = y;
            if (vb::IsNumeric(view, QLocale::c()))
                record->ViewObjectID = vb::CLng(vb::Val(view));
            record->m_strZeichnung = drawing;
            record->TeilberichtNr = m_nAktTeilbericht;
        }
    }
    // Found once: every line read adds its entry.
    static ReportModelState& state = modelState();
    state.addStempel(std::move(record));
}

void ReportFileReader::applyCoverData(const QString& sWert)
{
    if (m_ctx.settings.checkSums)
        m_checkedText += QStringLiteral("KOPFDATA=") + m_coverPieces + QStringLiteral("\r\n");
    QString data = m_coverPieces.isEmpty() ? sWert : m_coverPieces;
    ReportFileFormat::RestoreLineBreaks(data);
    m_coverPieces.clear();
    const QString values = MapKopfData(data);
    report().zrpZarp()->setDataString(values);
    if (m_heldHead) {
        // The cover's values are shown before the lines are read.
        m_heldHead->releaseDrawing();
        m_heldHead->holdDrawing();
    }
    m_nAktTeilbericht = 0;
    foundation::lib<foundation::FormSheetState>().g_nAktTeilNr = 0;
    if (auto* m = m_ctx.mask()) {
        m->AddData(values);
        m_ctx.host.DoEvents();
        if (auto* m2 = m_ctx.mask())
            m2->set_m_bBerichtOpen(true);
    }
    // The host may have cleared the report while messages ran.
    const auto& zarp = m_ctx.report().zrpZarp();
    m_ctx.display.m_sBerichtNr = zarp->VariSym(QStringLiteral("l_b_nr"));
    m_ctx.host.setCoverPrintFlags(zarp->VariSym(QStringLiteral("ungueltig")) == u"ja", zarp->VariSym(QStringLiteral("gr_zizi")) == u"ja");
    const QString mode = zarp->VariSym(QStringLiteral("arbeitsweise"));
    auto& mm = foundation::lib<foundation::HostModes>();
    if (mode == u"lieferant")
        mm.ArbeitsModus = 0;
    else if (mode == u"abnehmer")
        mm.ArbeitsModus = 1;
    else if (mode == u"intern")
        mm.ArbeitsModus = 2;
    const QString language = zarp->VariSym(QStringLiteral("viewlanguage"));
    if (!language.isEmpty() && !session().StandAlone && !m_ctx.opening.catalogFills)
        m_ctx.host.selectPrintLanguage(foundation::MessModule::SpracheName(language));
}

QString ReportFileReader::MapKopfData(const QString& sDaten) const
{
    common::csvSep typSym;
    typSym.setQuellstring(report().zrpZarp()->SymString());
    const QStringList& syms = typSym.items();
    const int count = typSym.Count();
    QString out;
    out.reserve(sDaten.size() + count);
    if (!m_fileCoverSymbols.isEmpty()) {
        // Viewed in place: the values are only copied into the result.
        const QList<QStringView> values = QStringView(sDaten).split(u'^');
        const QList<QStringView> fileSymbols = QStringView(m_fileCoverSymbols).split(u'^');
        for (int i = 0; i < count; ++i) {
            const QString& sym = syms.at(i);
            QStringView v;
            for (qsizetype j = 0; j + 1 < fileSymbols.size(); ++j) {
                if (fileSymbols.at(j) == sym && j < values.size()) {
                    v = values.at(j);
                    break;
                }
            }
            if (isDepartment(sym) && v.startsWith(u"##"))
                v = v.sliced(2);
            if (sym == u"zrp_verw")
                out += managementText(v.toString());
            else
                out += v;
            out += u'^';
        }
        return out;
    }
    QStringList parts = sDaten.split(u'^');
    for (int i = 0; i < count; ++i) {
        const QString& sym = syms.at(i);
        if (isDepartment(sym)) {
            if (i + 1 >= parts.size())
                break;  // the first department without a value ends the mapping
            if (parts.at(i).startsWith(u"##"))
                parts[i] = parts.at(i).mid(2);
        }
        if (sym == u"zrp_verw" && i + 1 < parts.size())
            parts[i] = managementText(parts.at(i));
    }
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        out += parts.at(i);
        out += u'^';
    }
    return out;
}

int16_t ReportFileReader::applyType(const QString& sWert)
{
    m_fileType = ReportFileFormat::NormalisiereTyp(sWert);
    // A key megabytes long would make a message as long: messages show its
    // beginning.
    const QString shownType = Bericht::TypSchluesselAnfang(m_fileType);
    const QString current = m_ctx.typ.berichtstyp();
    const QString previous = m_ctx.opening.m_sVorigerTyp.isEmpty() ? current : m_ctx.opening.m_sVorigerTyp;
    auto setType = [this](const QString& typ) {
        m_changed = true;
        m_ctx.typ.setBerichtstyp(typ);
    };
    auto takeFileType = [&] { setType(m_fileType); };
    if (!session().StandAlone && m_fileType.compare(current, Qt::CaseInsensitive) != 0) {
        const QString question = ResText(kTextTypeQuestion).replace(QStringLiteral("%s1"), shownType).replace(QStringLiteral("%s2"), current);
        const auto answer = m_ctx.prompter.message(question, common::commonState().AppTitle,
                                                   Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
        if (answer == Prompter::No) {
            if (m_ctx.opening.m_bImportModus) {
                m_ctx.raiseAndWait(713, m_fileType);
                if (!m_ctx.typeAccepted)
                    return -1;
                takeFileType();
                m_ctx.host.VarCommand(714, QString());
            } else {
                takeFileType();
            }
        } else if (answer == Prompter::Yes) {
            setType(previous);
            m_ctx.typeAccepted = true;
        } else {
            setType(previous);
            m_ctx.typeAccepted = true;
            m_cancelled = true;
            return -1;
        }
    } else {
        takeFileType();
        m_ctx.typeAccepted = true;
    }
    if (m_ctx.typ.InitState() > 0)
        m_ctx.prompter.message(u'\'' + shownType + QStringLiteral("' ") + ResText(kTextTypeMissing),
                               common::commonState().AppTitle, Prompter::Buttons::OkOnly,
                               Prompter::Icon::Information);
    return 0;
}

void ReportFileReader::applyHistory(const QString& sWert)
{
    Bericht& b = report();
    IMaskControl* m = m_ctx.mask();
    if (m && m->m_bRightsFlag()) {
        const QStringList parts = sWert.split(u'^');
        if (parts.size() > 5) {
            const int art = int(vb::Val(parts.at(0)));
            const QString& remark = parts.at(4);
            const qsizetype u = remark.indexOf(u'_');
            if ((art == 5 || art == 7) && u >= 0) {
                const double n = vb::Val(remark.left(u));
                const int16_t count = b.GetBereichsArrayUbound();
                if (n >= 1 && n <= count) {
                    const auto k = int16_t(n);
                    if (auto area = b.GetBereichsArray(int16_t(k - 1)))
                        area->m_bGesperrt = art == 5;
                    if (k == count)
                        m_ctx.host.setDokumentMenusEnabled(art != 5);
                }
            }
        }
    }
    b.hist().AddHist(sWert);
}

void ReportFileReader::applyAttachment(const QString& sWert)
{
    Bericht& b = report();
    // Numbered after the entries of the host's menu, which the control
    // empties with the report.
    const int shownBefore = m_ctx.host.attachmentMenuCount();
    if (shownBefore >= OLEClass::kMaxItems)
        throw vb::VbError::overflow();
    const QStringList fields = sWert.split(u';');
    QString shown = sWert;
    if (fields.size() >= 5) {
        const QString& name = fields.at(2);
        shown = QStringLiteral("(HTTP) ") + name;
        int sameName = 0;
        for (int k = 1; k <= shownBefore; ++k) {
            const QStringList keyFields = m_ctx.host.attachmentMenuKey(k).split(u';');
            if (m_ctx.host.attachmentMenuText(k).contains(u") ") && keyFields.size() >= 3 && keyFields.at(2) == name)
                ++sameName;
        }
        if (sameName > 0)
            shown += QStringLiteral(" (") + QString::number(sameName + 1) + u')';
    }
    b.ole().AddOLE(sWert, shown);
    const auto n = int16_t(shownBefore + 1);
    m_ctx.host.addAttachmentMenu(n, QStringLiteral("OLELINK_") + QString::number(n) + u'_' + sWert,
                             QString::number(n) + QStringLiteral(") ") + shown);
    m_ctx.host.setAttachmentLabel(ResText(2168) + QStringLiteral(": ") + QString::number(n) + QStringLiteral("  ") +
                              ResText(n == 1 ? 2190 : 2188));
}

void ReportFileReader::applyPartReport(const QString& sWert)
{
    Bericht& b = report();
    auto& counter = foundation::lib<foundation::FormSheetState>().g_nAktTeilNr;
    int16_t found = 0;
    if (foundation::lib<foundation::HostModes>().BizLayerModus) {
        const auto& zarp = b.zrpZarp();
        const bool numeric = vb::IsNumeric(sWert, QLocale::c());
        for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte && !found; ++k) {
            const TeilBericht* tb = zarp->teilBericht(k);
            if (!tb)
                continue;
            if (numeric) {
                if (vb::Fix(vb::Val(sWert)) == k)
                    found = k;
            } else if (tb->Name() == sWert || (sWert == u"Maßprüfung" && tb->Name() == u"Messblatt") ||
                       (sWert == u"Messblatt" && tb->Name() == u"Maßprüfung")) {
                found = k;
            }
        }
    }
    if (found) {
        m_nAktTeilbericht = found;
    } else {
        if (counter >= std::numeric_limits<int16_t>::max())
            throw vb::VbError::overflow();
        counter = int16_t(counter + 1);
        m_nAktTeilbericht = counter;
    }
    m_nAktZeile = 1;
    if (auto* m = m_ctx.mask())
        m->GridEnable(m_nAktTeilbericht, false);
}

void ReportFileReader::applyEnd()
{
    m_endRead = true;
    foundation::lib<foundation::FormSheetState>().g_nAktTeilNr = 0;
    Bericht& b = report();
    const auto& zarp = b.zrpZarp();
    IMaskControl* m = m_ctx.mask();
    if (m)
        for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte; ++k)
            m->GridEnable(k, true);
    m_ctx.host.DisplayForm();
    zarp->DisKopf();
    m_fileCoverSymbols.clear();
    if (m && m->m_bRightsFlag()) {
        const int16_t count = b.GetBereichsArrayUbound();
        for (int16_t k = 1; k <= count; ++k) {
            const auto area = b.GetBereichsArray(int16_t(k - 1));
            if (!area || !area->m_bGesperrt)
                continue;
            m->TeilSperrung(k);
            m_ctx.display.lockedArea = k;
            if (k == count) {
                m_ctx.display.lastAreaLocked = true;
                m->setToolbarSperr(true);
            }
        }
        m_ctx.host.CheckFeld(QString(), QString(), 0);
    }
    if (m_ctx.typ.m_bSeitenAnzahl)
        b.numberPagesOverReport();
    if (m && b.BerTyp().toLower() == u"dvi_new") {
        for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte; ++k) {
            TeilBericht* tb = zarp->teilBericht(k);
            if (!tb || tb->Name().toLower() != u"volet1")
                continue;
            for (int16_t j = 1; j <= tb->anzmerk(); ++j)
                m->CheckOtherGridAutoValue(tb->GetSymValue(j, QStringLiteral("v22b"), QString()), QStringLiteral("v22b_cpy"), j, j);
            break;
        }
    }
}

void ReportFileReader::applyChecksum(const QString& sWert)
{
    // The digest of the text as the ANSI file "MD5_TMP" would hold it (with
    // one more CR LF), computed in memory: no fixed file name to collide on.
    foundation::MD5 md5;
    const QString digest = md5.DigestStrToHexStr(m_checkedText + QStringLiteral("\r\n"));
    m_checkedText.clear();
    if (sWert != digest) {
        m_ctx.showMessage(kTextChecksum, QString(), int(Prompter::Icon::Critical));
        m_closed = true;
        m_ctx.closeReport();
        return;
    }
    m_ctx.host.ende();
}

void ReportFileReader::ApplySecurityMode(bool bGesperrt)
{
    try {
        IMaskControl* m = m_ctx.mask();
        if (m)
            m->ToolEnable(QStringLiteral("SECURITY"), false);
        m_ctx.display.m_bBerichtGesperrt = bGesperrt;
        if (m)
            m->setGesperrt(bGesperrt);
        m_ctx.host.setAnlagenEnabled(!bGesperrt);
        m_ctx.host.setDokumentMenusEnabled(!bGesperrt);
        if (m && (bGesperrt ? m_ctx.settings.mayUnlock : m_ctx.settings.mayLock))
            m->ToolEnable(QStringLiteral("SECURITY"), true);
        if (m)
            m->ArrangeFields();
    } catch (const std::exception& e) {
        m_ctx.prompter.message(errorText(e), common::commonState().AppTitle);
    }
}

}  // namespace zarp::model
