#include "reportlib/model/ReportFileWriter.h"

#include "common/CommonState.h"
#include "reportlib/model/ReportFileContext.h"

#include "platform/registry/Installation.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "platform/text/AsciiRun.h"
#include "platform/text/TextFile.h"
#include "platform/text/ResourceModule.h"
#include "common/modTextFile.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QHash>

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {

constexpr int kTextSaving = 1326;       // "Save..."
constexpr int kTextCannotWrite = 2478;   // "Cannot write the file %s"
constexpr int kTextCharactersLost = 2812;  // "%1 was not written: ... %2"
constexpr int kTextCopyAttachments = 2286;     // "Also copy attached Doc Links?"
constexpr qsizetype kPiece = 4096;        // longest cover line towards the host
constexpr int16_t kFileNumber = 1;        // ErzeugeStr's number of the file being written

// Characters of a file name built from a type key or an identifier; the
// rest becomes "_" so the name stays inside its folder.
QString fileNamePart(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_' || c == u'-' || c == u'.';
        if (!ok)
            c = u'_';
    }
    return out;
}

bool isAscii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// "MERK=" and an ASCII line, its "art" field replaced, masked and ended
// as the file holds it. A line without line breaks (nearly every one) is
// copied in one piece into room made once.
void appendAsciiLine(QByteArray& out, QLatin1StringView line, const ReportFileFormat::ArtFeld& field)
{
    const qsizetype cut = field.neu ? field.start : line.size();
    const qsizetype rest = field.neu ? line.size() - field.ende : 0;
    const qsizetype art = field.neu ? field.neu->size() : 0;
    if (std::memchr(line.data(), '\r', size_t(line.size())) || std::memchr(line.data(), '\n', size_t(line.size()))) {
        out.append("MERK=", 5);
        ReportFileFormat::AppendMasked(out, line.left(cut));
        for (qsizetype i = 0; i < art; ++i)
            out.append(char(field.neu->at(i).unicode()));
        if (field.neu)
            ReportFileFormat::AppendMasked(out, line.mid(field.ende));
        out.append("\r\n", 2);
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + 5 + cut + art + rest + 2);
    char* d = out.data() + at;
    std::memcpy(d, "MERK=", 5);
    d += 5;
    std::memcpy(d, line.data(), size_t(cut));
    d += cut;
    for (qsizetype i = 0; i < art; ++i)
        *d++ = char(field.neu->at(i).unicode());
    if (rest)
        std::memcpy(d, line.data() + field.ende, size_t(rest));
    d += rest;
    std::memcpy(d, "\r\n", 2);
}

// Host position of each column of a part report (-1: not in the host list).
struct HostOrder {
    int count = 0;
    std::vector<int> target;

    HostOrder(const QString& sSymbols)
    {
        const auto& host = foundation::lib<foundation::FieldRights>().MerkSym;
        count = host.Count();
        if (count <= 0)
            return;
        QHash<QString, int> pos;
        const QStringList& items = host.items();
        for (int i = count - 1; i >= 0; --i)
            pos.insert(items.at(i), i);  // the first equal symbol wins
        const QStringList syms = sSymbols.split(u'^');
        target.reserve(size_t(syms.size()));
        for (const QString& s : syms)
            target.push_back(s.isEmpty() ? -1 : pos.value(s, -1));
    }
    bool active() const { return count > 0; }

    QString reorder(const QString& sValues) const
    {
        if (!active())
            return sValues;
        std::vector<QStringView> columns(static_cast<size_t>(count));
        qsizetype start = 0;
        for (size_t i = 0; i < target.size(); ++i) {
            const qsizetype end = sValues.indexOf(u'^', start);
            const qsizetype stop = end < 0 ? sValues.size() : end;
            if (target[i] >= 0)
                columns[size_t(target[i])] = QStringView(sValues).mid(start, stop - start);
            if (end < 0)
                break;
            start = end + 1;
        }
        QString out;
        out.reserve(sValues.size() + count);
        for (const QStringView& v : columns) {
            out += v;
            out += u'^';
        }
        return out;
    }

    /// "MERK=" and an ASCII line without line breaks in the host's column
    /// order, its "art" field replaced, ended as the file holds it: the
    /// columns are measured first and copied into room made once (a host
    /// list has well over a hundred columns, and every line is written so).
    void appendAscii(QByteArray& out, QLatin1StringView line, const ReportFileFormat::ArtFeld& field, int art) const
    {
        m_slices.assign(size_t(count), Slice{});
        const char* p = line.data();
        const qsizetype n = line.size();
        qsizetype start = 0;
        for (size_t i = 0; i < target.size(); ++i) {
            const void* hit = start < n ? std::memchr(p + start, '^', size_t(n - start)) : nullptr;
            const qsizetype stop = hit ? static_cast<const char*>(hit) - p : n;
            if (target[i] >= 0)
                m_slices[size_t(target[i])] = {p + start, stop - start, field.neu && int(i) == art ? field.neu : nullptr};
            if (!hit)
                break;
            start = stop + 1;
        }
        qsizetype size = 5 + count + 2;
        for (const Slice& c : m_slices)
            size += c.text ? c.text->size() : c.size;
        const qsizetype at = out.size();
        out.resize(at + size);
        char* d = out.data() + at;
        std::memcpy(d, "MERK=", 5);
        d += 5;
        for (const Slice& c : m_slices) {
            if (c.text) {
                for (const QChar ch : *c.text)
                    *d++ = char(ch.unicode());
            } else if (c.size > 0) {
                // An empty field may come without bytes at all.
                std::memcpy(d, c.bytes, size_t(c.size));
                d += c.size;
            }
            *d++ = '^';
        }
        std::memcpy(d, "\r\n", 2);
    }

private:
    struct Slice {
        const char* bytes = nullptr;
        qsizetype size = 0;
        const QString* text = nullptr;  // the art column's code in place of the bytes
    };
    mutable std::vector<Slice> m_slices;  // reused from line to line
};

}  // namespace

struct ReportFileWriter::FileSink {
    common::TextStream* datei = nullptr;  // null: the host, or only looking
    bool probe = false;     // only looking: the lines go nowhere
    bool marker = false;    // characters with a marker become it
    bool checkAnsi = false; // the file is ANSI: note what it cannot hold
    QString lost;           // characters it could not hold, each once

    // The stream encodes what it is given and hands it to the file in
    // pieces, so that the report never stands as a whole text or as its
    // whole encoded bytes beside itself. Lines of ASCII characters in an
    // ANSI file are kept as their bytes, which are the file's bytes: they
    // need no encoding, and no character of theirs can be lost or has a
    // marker. At most one of the two holds lines at a time, so that the
    // lines reach the file in order.
    QString& text()
    {
        if (!m_bytes.isEmpty())
            flushBytes();
        return m_text;
    }
    /// Only for ASCII lines of an ANSI file (bytesKept()).
    QByteArray& bytes()
    {
        if (!m_text.isEmpty())
            flushText();
        return m_bytes;
    }
    bool bytesKept() const { return checkAnsi; }

    void maybeFlush()
    {
        if (m_text.size() >= kPieceChars || m_bytes.size() >= kPieceChars)
            flush();
    }
    void flush()
    {
        flushText();
        flushBytes();
    }
    void addLost(const QString& found)
    {
        for (qsizetype i = 0; i < found.size(); ++i) {
            const qsizetype n = found[i].isHighSurrogate() && i + 1 < found.size() ? 2 : 1;
            const QStringView c = QStringView(found).mid(i, n);
            if (!lost.contains(c))
                lost += c;
            i += n - 1;
        }
    }
    static constexpr qsizetype kPieceChars = 32 * 1024;

private:
    void flushText()
    {
        if (m_text.isEmpty())
            return;
        if (marker)
            m_text = foundation::MessModule::ZeichenAlsMarker(m_text);
        if (checkAnsi)
            addLost(platform::TextFile::notInAnsi(m_text));
        if (datei)
            datei->Write(m_text);
        m_text.truncate(0);
    }
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        if (datei)
            datei->WriteBytes(m_bytes);
        m_bytes.truncate(0);
    }

    QString m_text;     // lines not yet handed to the stream
    QByteArray m_bytes;
};

namespace {
struct CharactersLost {};
}  // namespace

bool ReportFileWriter::writesDirectly() const { return !m_xmlSink && m_sink && (m_sink->datei || m_sink->probe); }

QString ReportFileWriter::MapSymOrder(const QString& sValues, const QString& sSymbols)
{
    const auto& host = foundation::lib<foundation::FieldRights>().MerkSym;
    if (host.Count() <= 0)
        return sValues;
    // The host list's own trailing empty name counts as a column: the empty
    // symbol after a line's last "^" lands there, so the result reaches one
    // past the host list, as the line parser expects of an import.
    QHash<QString, int> first;
    const QStringList& items = host.items();
    for (int i = int(items.size()) - 1; i >= 0; --i)
        first.insert(items.at(i), i);
    const QStringList values = sValues.split(u'^');
    const QStringList symbols = sSymbols.split(u'^');
    QStringList out{QString()};
    bool any = false;
    for (qsizetype a = 0; a < values.size(); ++a) {
        const int b = first.value(symbols.value(a), -1);
        if (b < 0)
            continue;
        // Columns after the highest one set are left out, one empty item
        // closes the line.
        while (out.size() < b + 2)
            out << QString();
        out[b] = values.at(a);
        any = true;
    }
    return any ? out.join(u'^') : QString();
}

void ReportFileWriter::SetMerkSym(const QString& sSym)
{
    foundation::callLog().LongArg(QStringLiteral(".SetMerkSym ="), sSym, false);
    foundation::lib<foundation::FieldRights>().MerkSym.setQuellstring(sSym);
}

int16_t ReportFileWriter::MerkSymPosi(const QString& sSym)
{
    const auto& host = foundation::lib<foundation::FieldRights>().MerkSym;
    for (int16_t i = 0; i < host.Count(); ++i)
        if (host.varis(i) == sSym)
            return i;
    return -1;
}

QString ReportFileWriter::BackupPfad() const
{
    QString folder = foundation::lib<foundation::LibraryPaths>().LogPfad;
    if (folder.isEmpty())
        folder = platform::Installation::userDir() + u'/';
    const QString id = m_ctx.typ.bericht() ? m_ctx.typ.bericht()->Id() : QString();
    QString name = fileNamePart(m_ctx.typ.berichtstyp()) + u'_' + fileNamePart(id) + QStringLiteral("_backup");
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return common::modTextFile::nativePath(folder) + name;
}

int16_t ReportFileWriter::ErzeugeStr(int16_t nFile, const QString& sStr)
{
    foundation::callLog().Func(u"ErzeugeStr", {nFile, sStr}, foundation::ClsLogging::Paren::Spaced);
    return emitLine(nFile, sStr);
}

int16_t ReportFileWriter::emitLine(int16_t nFile, QStringView sKey, QStringView sValue)
{
    if (nFile != kFileNumber || !writesDirectly())
        return emitLine(nFile, sKey.toString().append(sValue));
    // The common case of a file: straight into the buffer, no line copies.
    QString& pending = m_sink->text();
    pending.append(sKey);
    ReportFileFormat::AppendMasked(pending, sValue);
    pending.append(QStringLiteral("\r\n"));
    m_sink->maybeFlush();
    return 0;
}

int16_t ReportFileWriter::emitLine(int16_t nFile, const QString& sStr)
{
    try {
        const QString line = ReportFileFormat::MaskLineBreaks(sStr);
        if (nFile == -1) {
            m_ctx.host.SendData(line);
            return 0;
        }
        if (nFile != kFileNumber || !m_sink)
            return -1;
        if (m_xmlSink) {
            m_xmlSink(sStr);
            return 0;
        }
        QString& pending = m_sink->text();
        pending += line;
        pending += QStringLiteral("\r\n");
        m_sink->maybeFlush();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

QString ReportFileWriter::VerloreneZeichen(FremdeZeichen zeichen)
{
    const Bericht* b = m_ctx.typ.bericht();
    if (!b || b->UnicodeDatei() || common::commonState().UnicodeDateien)
        return {};
    QString lost;
    write(QStringLiteral("?"), {true, zeichen == FremdeZeichen::AlsMarker, false}, &lost);
    return lost;
}

bool ReportFileWriter::SendMessWerte(const QString& sFile, FremdeZeichen zeichen) { return sendMessWerte(sFile, zeichen, false); }

bool ReportFileWriter::SendMessWerteQuietly(const QString& sFile, FremdeZeichen zeichen) { return sendMessWerte(sFile, zeichen, true); }

bool ReportFileWriter::sendMessWerte(const QString& sFile, FremdeZeichen zeichen, bool quiet)
{
    foundation::callLog().Sub(u"SendMessWerte", {sFile});
    if (sFile == u"tmp")
        zeichen = FremdeZeichen::Unicode;
    Durchgang d;
    d.quiet = quiet;
    d.marker = zeichen == FremdeZeichen::AlsMarker;
    const Bericht* b = m_ctx.typ.bericht();
    d.unicode = b && b->UnicodeDatei();
    if (!d.unicode && zeichen == FremdeZeichen::Unicode && !sFile.isEmpty() && sFile != u"33" && !m_xmlSink)
        d.unicode = !VerloreneZeichen().isEmpty();
    return write(sFile, d, nullptr);
}

bool ReportFileWriter::write(const QString& sFile, const Durchgang& d, QString* lost)
{
    const bool copyMode = sFile == u"33";
    const bool toHost = sFile.isEmpty() || copyMode;
    const QString target = toHost ? QString() : (sFile == u"tmp" ? BackupPfad() : sFile);
    const QString title = common::commonState().AppTitle;
    // The bar and the action text go on every way out, and before a message
    // about the failure: a bar left standing would say the save still runs.
    struct ProgressShown {
        ReportFileWriter& w;
        bool on;
        void end()
        {
            w.m_sink = nullptr;
            if (!on)
                return;
            on = false;
            w.m_ctx.host.showProgress(false);
            w.m_ctx.host.setAction(QString());
        }
        ~ProgressShown() { end(); }
    };
    int progress = 1;
    if (!d.probe) {
        m_ctx.host.setProgress(0, 1000, progress);
        m_ctx.host.showProgress(true);
        m_ctx.host.setAction(ResText(kTextSaving));
    }
    ProgressShown shown{*this, !d.probe};
    auto reportFailure = [&] {
        shown.end();
        if (!d.probe && !d.quiet)
            m_ctx.prompter.message(ResText(kTextCannotWrite).replace(QStringLiteral("%s"), target), title);
    };
    auto cleanUp = [&] { shown.end(); };
    auto step = [&] {
        if (d.probe)
            return;
        if (progress == 999)
            progress = 1;
        ++progress;
        m_ctx.host.setProgress(0, 1000, progress);
    };

    FileSink sink;
    bool failed = false;
    // Towards the host a failing step is skipped; for a file every failure
    // ends the writing, and the file is only replaced once complete.
    auto attempt = [&](auto&& fn) {
        if (toHost) {
            try {
                fn();
            } catch (const std::exception&) {
                failed = true;
            }
        } else {
            fn();
        }
    };
    try {
        // Left by an exception, the stream drops its temporary file: the old file stays.
        std::unique_ptr<common::TextStream> stream;
        if (!toHost) {
            // The XML export writes its own file: no report file is made
            // over it, not even for a moment.
            if (!m_xmlSink && !d.probe) {
                stream = common::modTextFile::CreateTextFile(target, platform::FileAccess::Data, d.unicode);
                sink.datei = stream.get();
            }
            sink.probe = d.probe;
            sink.marker = d.marker;
            sink.checkAnsi = d.probe || (stream && stream->encoding() == platform::TextEncoding::Ansi);
            m_sink = &sink;
        }
        const int16_t fileNumber = toHost ? int16_t(-1) : kFileNumber;
        auto put = [&](const QString& s) {
            if (emitLine(fileNumber, s) != 0)
                failed = true;
        };
        auto emitInPieces = [&](const QString& key, const QString& value, bool inPieces) {
            if (!toHost || !inPieces) {
                put(key + value);
                return;
            }
            qsizetype start = 0;
            while (value.size() - start > kPiece) {
                put(key + value.mid(start, kPiece));
                start += kPiece;
            }
            put(key + value.mid(start));
        };

        Bericht* b = m_ctx.typ.bericht();
        if (!b)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        const auto zarp = b->zrpZarp();
        attempt([&] {
            put(QStringLiteral("TYP=") + b->BerTyp());
        });
        attempt([&] {
            QString id = b->Id();
            if (!toHost)
                id.remove(QStringLiteral("_import"));
            put(QStringLiteral("ID=") + id);
        });
        attempt([&] { put(QStringLiteral("VERSION=2.2")); });
        attempt([&] { put(QStringLiteral("SEP=") + foundation::lib<foundation::ValueFormat>().WertTrenner[0]); });
        attempt([&] { put(QStringLiteral("ANL=") + QString::number(b->Anlagen())); });
        attempt([&] { put(QStringLiteral("PROPS=") + b->Props()); });
        attempt([&] { put(QStringLiteral("SPERRE=") + b->Sperre()); });
        step();
        attempt([&] { emitInPieces(QStringLiteral("KOPFSYM="), zarp->SymString(), m_ctx.settings.coverSymbolsInPieces); });
        attempt([&] { emitInPieces(QStringLiteral("KOPFDATA="), zarp->DataString(), m_ctx.settings.coverDataInPieces); });
        for (int16_t t = 1; t <= zarp->m_nAnzTeilberichte; ++t) {
            step();
            TeilBericht* tb = nullptr;
            attempt([&] { tb = zarp->teilBericht(t); });
            if (!tb) {
                // A numbered part report the type never filled cannot be written.
                attempt([&] { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); });
                continue;
            }
            attempt([&] { put(QStringLiteral("BERICHT=") + tb->Name()); });
            const QString syms = tb->Symbols();
            attempt([&] { put(QStringLiteral("TBSYM=") + syms); });
            const int16_t art = tb->SymPosi(QStringLiteral("art"));
            const HostOrder order(syms);
            // Every line is decoded into this one buffer in turn.
            QString scratch;
            for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
                step();
                attempt([&] {
                    const ZarpPosi* p = tb->Posi(j);
                    const QLatin1StringView l = p ? p->DatenLatin1() : QLatin1StringView();
                    if (!l.isNull() && writesDirectly() && sink.bytesKept() && platform::isAsciiBytes(l.data(), l.size())) {
                        // Nearly every line: ASCII in an ANSI file. None of
                        // its characters can be lost, in whatever column
                        // order (an "art" code is ASCII too), and its bytes
                        // are the file's.
                        if (sink.probe)
                            return;
                        const auto field = art >= 0 ? ReportFileFormat::SucheArtFeld(l, art, false) : ReportFileFormat::ArtFeld{};
                        if (!field.neu || isAscii(*field.neu)) {
                            if (!order.active()) {
                                appendAsciiLine(sink.bytes(), l, field);
                                sink.maybeFlush();
                                return;
                            }
                            if (!std::memchr(l.data(), '\r', size_t(l.size())) && !std::memchr(l.data(), '\n', size_t(l.size()))) {
                                order.appendAscii(sink.bytes(), l, field, art);
                                sink.maybeFlush();
                                return;
                            }
                        }
                    }
                    if (!l.isNull() && !order.active() && writesDirectly()) {
                        // A file and a line held in Latin-1: its bytes are
                        // widened straight into the buffer, not decoded
                        // into a line first.
                        const auto field = art >= 0 ? ReportFileFormat::SucheArtFeld(l, art, false) : ReportFileFormat::ArtFeld{};
                        QString& pending = sink.text();
                        pending.append(u"MERK=");
                        if (field.neu) {
                            ReportFileFormat::AppendMasked(pending, l.left(field.start));
                            pending.append(*field.neu);
                            ReportFileFormat::AppendMasked(pending, l.mid(field.ende));
                        } else {
                            ReportFileFormat::AppendMasked(pending, l);
                        }
                        pending.append(QStringLiteral("\r\n"));
                        sink.maybeFlush();
                        return;
                    }
                    const QStringView v = p ? p->DatenView(scratch) : QStringView();
                    const auto field = art >= 0 ? ReportFileFormat::SucheArtFeld(v, art, false) : ReportFileFormat::ArtFeld{};
                    if (field.neu && !order.active() && writesDirectly()) {
                        // The common case of a file, without a copy of the line.
                        QString& pending = sink.text();
                        pending.append(u"MERK=");
                        ReportFileFormat::AppendMasked(pending, v.left(field.start));
                        pending.append(*field.neu);
                        ReportFileFormat::AppendMasked(pending, v.mid(field.ende));
                        pending.append(QStringLiteral("\r\n"));
                        sink.maybeFlush();
                        return;
                    }
                    QString d = v.toString();
                    if (field.neu)
                        d = ReportFileFormat::ArtFeldErsetzt(d, art, false);
                    if (order.active())
                        d = order.reorder(d);
                    if (emitLine(fileNumber, u"MERK=", d) != 0)
                        failed = true;
                });
            }
        }
        for (int i = 1; i <= b->hist().Count(); ++i) {
            step();
            attempt([&] { put(QStringLiteral("HIST=") + b->hist().HistItem(i)); });
        }
        bool withAttachments = true;
        if (copyMode && b->ole().Count() > 0) {
            const auto answer = m_ctx.prompter.message(ResText(kTextCopyAttachments), title, Prompter::Buttons::YesNo,
                                                       Prompter::Icon::Question);
            if (answer == Prompter::No) {
                withAttachments = false;
                m_ctx.host.clearAttachmentMenu();
                b->ole().Clear();
                m_ctx.host.setAttachmentLabel(QString());
            }
        }
        if (withAttachments)
            for (int i = 1; i <= b->ole().Count(); ++i)
                attempt([&] { put(QStringLiteral("OLE=") + b->ole().OLEItem(i)); });
        attempt([&] { put(QStringLiteral("END")); });
        if (!toHost) {
            // A file that lost a line is not put in place: the old one stays.
            if (failed)
                throw vb::VbError(57, QStringLiteral("Device I/O error"));
            sink.flush();
            if (lost)
                *lost = sink.lost;
            // Never "?" in place of what the user wrote: the stream is left
            // by an exception, so the old file stays.
            if (!sink.lost.isEmpty() && !d.probe)
                throw CharactersLost{};
            if (stream)
                stream->Close();
        }
    } catch (const CharactersLost&) {
        cleanUp();
        m_ctx.prompter.message(ResText(kTextCharactersLost).replace(QStringLiteral("%1"), target).replace(QStringLiteral("%2"), sink.lost),
                               title, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        return false;
    } catch (const std::exception&) {
        // Nothing reached the target file: the stream puts it in place only on Close.
        reportFailure();
        cleanUp();
        return false;
    }
    if (failed)
        reportFailure();
    cleanUp();
    return !failed;
}

}  // namespace zarp::model
