// The painter calls the program's PDF writer draws a page with, defined in
// this benchmark program under Qt's own names: the program's libraries
// reach them here first (the dynamic linker looks in the program before
// Qt's library), each is handed on to Qt's at once, and while a recording
// runs, a call on a painter drawing on a QPdfWriter is kept as well. This
// file must not see QPainter's declaration: it defines its members under
// their linker names.
#include "bench/PdfPainterRecording.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include <dlfcn.h>
#include <link.h>

namespace zarp::bench {

namespace {

// The hint is held as an int because QPainter's own enum cannot be named without its declaration;
// realSetRenderHint takes it back in the same form.
struct SetHint {
    int hint;
    bool on;
};
// The flag is kept beside the matrix because combine decides whether Qt multiplies the matrix with
// the current one or replaces it, so a replay without it could place everything after it wrongly.
struct SetTransform {
    QTransform matrix;
    bool combine;
};
// These carry no data: their position among the other calls is what matters, since a replay has to
// save and restore the painter's state at the same points.
struct Save {};
struct Restore {};
struct Scale {
    double sx, sy;
};
struct Translate {
    QPointF by;
};
struct SetPenStyle {
    Qt::PenStyle style;
};
// Pens, fonts, brushes, paths and images are Qt value types with implicitly shared data, so the
// copy costs little and stays as it was when the caller changes its own object afterwards.
struct SetPen {
    QPen pen;
};
struct SetPenColour {
    QColor colour;
};
struct SetFont {
    QFont font;
};
struct DrawPath {
    QPainterPath path;
};
struct DrawText {
    QPointF at;
    QString text;
};
struct SetBrushStyle {
    Qt::BrushStyle style;
};
struct SetBrush {
    QBrush brush;
};
struct DrawImage {
    QPointF at;
    QImage image;
};
// Holds a copy of the lines, since the painter call gets only a pointer and a count, and the
// caller's array need not outlive the call.
struct DrawLines {
    std::vector<QLineF> lines;
};
struct DrawRects {
    std::vector<QRectF> rects;
};

using Call = std::variant<SetHint, SetTransform, Save, Restore, Scale, Translate, SetPenStyle, SetPen, SetPenColour, SetFont, DrawPath,
                          DrawText, SetBrushStyle, SetBrush, DrawImage, DrawLines, DrawRects>;

/// Qt's own definition of a painter call, by its linker name.
template <typename F>
F qt(const char* name)
{
    // RTLD_NEXT starts the search behind this program. A plain lookup would find the definition
    // below under the same name, which would then call itself without end. The symbol version is
    // tried first, and the unversioned lookup serves a Qt library whose symbols carry no such
    // version.
    void* f = dlvsym(RTLD_NEXT, name, "Qt_6");
    if (!f)
        f = dlsym(RTLD_NEXT, name);
    // There is nothing to hand the call on to, and going on would mean calling a null pointer, so
    // the program ends with the missing name on stderr.
    if (!f) {
        std::fprintf(stderr, "Qt's painter call %s is not found\n", name);
        std::abort();
    }
    // The cast is unchecked: F has to repeat the member's real signature with the painter as its
    // first argument, which is where the platform's C++ calling convention passes the object.
    return reinterpret_cast<F>(f);
}

}  // namespace

// One page's calls in the order they were made. The order has to be kept, as pens, fonts and
// transforms act on the drawing calls that follow them.
class RecordedDrawing {
public:
    std::vector<Call> calls;
};

}  // namespace zarp::bench

using zarp::bench::Call;

// The painter is opaque here (declared by QPaintDevice's header): its calls
// take it as their first argument.

namespace {

// Defines, for a painter member returning void, the function pointer type and a getter. The static
// inside the getter makes the symbol lookup happen once, at the first call, and not again in the
// time measured later. The ## before __VA_ARGS__ drops the comma when a member has no arguments,
// so Save becomes void (*)(QPainter*).
#define ZARP_QT_CALL(name, mangled, ...)                                                   \
    using name##Fn = void (*)(QPainter*, ##__VA_ARGS__);                                   \
    name##Fn real##name()                                                                  \
    {                                                                                      \
        static const name##Fn f = zarp::bench::qt<name##Fn>(mangled);                      \
        return f;                                                                          \
    }

ZARP_QT_CALL(SetRenderHint, "_ZN8QPainter13setRenderHintENS_10RenderHintEb", int, bool)
ZARP_QT_CALL(SetWorldTransform, "_ZN8QPainter17setWorldTransformERK10QTransformb", const QTransform&, bool)
ZARP_QT_CALL(Save, "_ZN8QPainter4saveEv")
ZARP_QT_CALL(Restore, "_ZN8QPainter7restoreEv")
ZARP_QT_CALL(Scale, "_ZN8QPainter5scaleEdd", double, double)
ZARP_QT_CALL(Translate, "_ZN8QPainter9translateERK7QPointF", const QPointF&)
ZARP_QT_CALL(SetPenStyle, "_ZN8QPainter6setPenEN2Qt8PenStyleE", Qt::PenStyle)
ZARP_QT_CALL(SetPen, "_ZN8QPainter6setPenERK4QPen", const QPen&)
ZARP_QT_CALL(SetPenColour, "_ZN8QPainter6setPenERK6QColor", const QColor&)
ZARP_QT_CALL(SetFont, "_ZN8QPainter7setFontERK5QFont", const QFont&)
ZARP_QT_CALL(DrawPath, "_ZN8QPainter8drawPathERK12QPainterPath", const QPainterPath&)
ZARP_QT_CALL(DrawText, "_ZN8QPainter8drawTextERK7QPointFRK7QString", const QPointF&, const QString&)
ZARP_QT_CALL(SetBrushStyle, "_ZN8QPainter8setBrushEN2Qt10BrushStyleE", Qt::BrushStyle)
ZARP_QT_CALL(SetBrush, "_ZN8QPainter8setBrushERK6QBrush", const QBrush&)
ZARP_QT_CALL(DrawImage, "_ZN8QPainter9drawImageERK7QPointFRK6QImage", const QPointF&, const QImage&)
ZARP_QT_CALL(DrawLines, "_ZN8QPainter9drawLinesEPK6QLineFi", const QLineF*, int)
ZARP_QT_CALL(DrawRects, "_ZN8QPainter9drawRectsEPK6QRectFi", const QRectF*, int)
#undef ZARP_QT_CALL

using BeginFn = bool (*)(QPainter*, QPaintDevice*);
// Written out by hand, like realEnd, because begin and end return bool and the macro above fixes
// the return type to void.
BeginFn realBegin()
{
    static const BeginFn f = zarp::bench::qt<BeginFn>("_ZN8QPainter5beginEP12QPaintDevice");
    return f;
}
using EndFn = bool (*)(QPainter*);
EndFn realEnd()
{
    static const EndFn f = zarp::bench::qt<EndFn>("_ZN8QPainter3endEv");
    return f;
}

// Whether a recording runs. Every painter call of the program's PDF print
// passes through here, timed or not: while no recording runs, a call goes
// on to Qt's after this one test.
bool recording = false;

// What a recording knows: zarpBegin sets painter and writer, nextRecordedPage sets page, and a
// call is kept only while painter and page are both there. Nothing is locked, so during a
// recording the painter calls have to come from one thread.
struct Recorder {
    /// The painter drawing on the PDF writer, and the writer.
    QPainter* painter = nullptr;
    QPdfWriter* writer = nullptr;
    std::vector<zarp::bench::RecordedPage> pages;
    std::shared_ptr<zarp::bench::RecordedDrawing> page;
    /// Calls Qt makes from inside a kept call are part of it.
    int depth = 0;

    // Moves the open page to the finished ones. It is called at each page change, at the painter's
    // end and at the stop; a second call in a row adds nothing, because page is empty by then.
    void closePage()
    {
        // The layout is read now, not when the page was started, so a page has to be closed before
        // the writer's layout is changed for the next one, and while the writer still exists. A
        // page without any calls is added too, which keeps the page count right; a page that never
        // had a writer is dropped.
        if (page && writer)
            pages.push_back({writer->pageLayout(), page});
        page.reset();
    }
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}

/// Keeps the call (made only then) when it is made on the recorded
/// painter, outside any other kept call; then makes it.
template <typename Kept, typename Make>
auto keep(QPainter* p, Kept&& kept, Make&& make)
{
    // This test comes before the recorder is touched, so that a print that is only timed pays as
    // little as possible for passing through here.
    if (!recording)
        return make();
    Recorder& r = recorder();
    // The arguments are copied before Qt's function runs, so the list holds calls in the order
    // they were entered and with the values they were given.
    if (p == r.painter && r.depth == 0 && r.page)
        r.page->calls.push_back(kept());
    // Raised for a call on another painter as well, so what Qt does inside that call is not kept
    // either. If Qt's drawRects itself called save on the recorded painter, depth would be 1 there
    // and only drawRects would be in the list; replaying it makes the inner save happen again.
    ++r.depth;
    // Lowers depth after make() has returned, or when it throws, which a statement behind the
    // return could not do. Starting or stopping a recording sets depth to 0, so both belong
    // between painter calls, not inside one.
    struct Leave {
        Recorder& r;
        ~Leave() { --r.depth; }
    } leave{r};
    return make();
}

}  // namespace

// The definitions under Qt's names (see the file comment).
#define ZARP_DEFINE(ret, mangled, name, params) extern "C" ret name params __asm__(mangled);

// Each declaration ties a zarp name to a linker name, and the definitions below are then emitted
// under Qt's name. The linker names must equal those looked up above, or a call would be handed on
// to a different function. A further painter call needs a struct in Call, its lookup, its
// declaration and definition here, an entry in recordedMembers and an operator in drawRecorded.
ZARP_DEFINE(bool, "_ZN8QPainter5beginEP12QPaintDevice", zarpBegin, (QPainter * p, QPaintDevice* device))
ZARP_DEFINE(bool, "_ZN8QPainter3endEv", zarpEnd, (QPainter * p))
ZARP_DEFINE(void, "_ZN8QPainter13setRenderHintENS_10RenderHintEb", zarpSetRenderHint, (QPainter * p, int hint, bool on))
ZARP_DEFINE(void, "_ZN8QPainter17setWorldTransformERK10QTransformb", zarpSetWorldTransform, (QPainter * p, const QTransform& m, bool combine))
ZARP_DEFINE(void, "_ZN8QPainter4saveEv", zarpSave, (QPainter * p))
ZARP_DEFINE(void, "_ZN8QPainter7restoreEv", zarpRestore, (QPainter * p))
ZARP_DEFINE(void, "_ZN8QPainter5scaleEdd", zarpScale, (QPainter * p, double sx, double sy))
ZARP_DEFINE(void, "_ZN8QPainter9translateERK7QPointF", zarpTranslate, (QPainter * p, const QPointF& by))
ZARP_DEFINE(void, "_ZN8QPainter6setPenEN2Qt8PenStyleE", zarpSetPenStyle, (QPainter * p, Qt::PenStyle style))
ZARP_DEFINE(void, "_ZN8QPainter6setPenERK4QPen", zarpSetPen, (QPainter * p, const QPen& pen))
ZARP_DEFINE(void, "_ZN8QPainter6setPenERK6QColor", zarpSetPenColour, (QPainter * p, const QColor& colour))
ZARP_DEFINE(void, "_ZN8QPainter7setFontERK5QFont", zarpSetFont, (QPainter * p, const QFont& font))
ZARP_DEFINE(void, "_ZN8QPainter8drawPathERK12QPainterPath", zarpDrawPath, (QPainter * p, const QPainterPath& path))
ZARP_DEFINE(void, "_ZN8QPainter8drawTextERK7QPointFRK7QString", zarpDrawText, (QPainter * p, const QPointF& at, const QString& text))
ZARP_DEFINE(void, "_ZN8QPainter8setBrushEN2Qt10BrushStyleE", zarpSetBrushStyle, (QPainter * p, Qt::BrushStyle style))
ZARP_DEFINE(void, "_ZN8QPainter8setBrushERK6QBrush", zarpSetBrush, (QPainter * p, const QBrush& brush))
ZARP_DEFINE(void, "_ZN8QPainter9drawImageERK7QPointFRK6QImage", zarpDrawImage, (QPainter * p, const QPointF& at, const QImage& image))
ZARP_DEFINE(void, "_ZN8QPainter9drawLinesEPK6QLineFi", zarpDrawLines, (QPainter * p, const QLineF* lines, int count))
ZARP_DEFINE(void, "_ZN8QPainter9drawRectsEPK6QRectFi", zarpDrawRects, (QPainter * p, const QRectF* rects, int count))
#undef ZARP_DEFINE

bool zarpBegin(QPainter* p, QPaintDevice* device)
{
    // Qt's begin runs first, since a painter that failed to begin draws nothing worth keeping.
    // Only a begin made while recording, and outside a kept call, ties the recorder to a painter;
    // one already begun before startPdfRecording is not picked up. A later begin on another PDF
    // writer takes the earlier one's place.
    Recorder& r = recorder();
    const bool begun = realBegin()(p, device);
    if (begun && recording && r.depth == 0)
        if (auto* writer = dynamic_cast<QPdfWriter*>(device)) {
            r.painter = p;
            r.writer = writer;
        }
    return begun;
}

bool zarpEnd(QPainter* p)
{
    Recorder& r = recorder();
    // The page is closed before Qt's end, while painter and writer are still connected. The
    // painter is then forgotten, so that another one created later at the same address is not
    // mistaken for it.
    if (p == r.painter) {
        r.closePage();
        r.painter = nullptr;
        r.writer = nullptr;
    }
    return realEnd()(p);
}

void zarpSetRenderHint(QPainter* p, int hint, bool on)
{
    // Both lambdas capture by reference, which holds because keep runs them before it returns; the
    // lasting copy is made when the Call is built.
    keep(p, [&] { return Call{zarp::bench::SetHint{hint, on}}; }, [&] { realSetRenderHint()(p, hint, on); });
}
void zarpSetWorldTransform(QPainter* p, const QTransform& m, bool combine)
{
    keep(p, [&] { return Call{zarp::bench::SetTransform{m, combine}}; }, [&] { realSetWorldTransform()(p, m, combine); });
}
void zarpSave(QPainter* p) { keep(p, [&] { return Call{zarp::bench::Save{}}; }, [&] { realSave()(p); }); }
void zarpRestore(QPainter* p) { keep(p, [&] { return Call{zarp::bench::Restore{}}; }, [&] { realRestore()(p); }); }
void zarpScale(QPainter* p, double sx, double sy) { keep(p, [&] { return Call{zarp::bench::Scale{sx, sy}}; }, [&] { realScale()(p, sx, sy); }); }
void zarpTranslate(QPainter* p, const QPointF& by) { keep(p, [&] { return Call{zarp::bench::Translate{by}}; }, [&] { realTranslate()(p, by); }); }
void zarpSetPenStyle(QPainter* p, Qt::PenStyle style) { keep(p, [&] { return Call{zarp::bench::SetPenStyle{style}}; }, [&] { realSetPenStyle()(p, style); }); }
void zarpSetPen(QPainter* p, const QPen& pen) { keep(p, [&] { return Call{zarp::bench::SetPen{pen}}; }, [&] { realSetPen()(p, pen); }); }
void zarpSetPenColour(QPainter* p, const QColor& colour) { keep(p, [&] { return Call{zarp::bench::SetPenColour{colour}}; }, [&] { realSetPenColour()(p, colour); }); }
void zarpSetFont(QPainter* p, const QFont& font) { keep(p, [&] { return Call{zarp::bench::SetFont{font}}; }, [&] { realSetFont()(p, font); }); }
void zarpDrawPath(QPainter* p, const QPainterPath& path) { keep(p, [&] { return Call{zarp::bench::DrawPath{path}}; }, [&] { realDrawPath()(p, path); }); }
void zarpDrawText(QPainter* p, const QPointF& at, const QString& text)
{
    keep(p, [&] { return Call{zarp::bench::DrawText{at, text}}; }, [&] { realDrawText()(p, at, text); });
}
void zarpSetBrushStyle(QPainter* p, Qt::BrushStyle style)
{
    keep(p, [&] { return Call{zarp::bench::SetBrushStyle{style}}; }, [&] { realSetBrushStyle()(p, style); });
}
void zarpSetBrush(QPainter* p, const QBrush& brush) { keep(p, [&] { return Call{zarp::bench::SetBrush{brush}}; }, [&] { realSetBrush()(p, brush); }); }
void zarpDrawImage(QPainter* p, const QPointF& at, const QImage& image)
{
    keep(p, [&] { return Call{zarp::bench::DrawImage{at, image}}; }, [&] { realDrawImage()(p, at, image); });
}
void zarpDrawLines(QPainter* p, const QLineF* lines, int count)
{
    // The inner braces choose the vector's range constructor, copying from lines up to but not
    // including lines + count; with a count of 0 the list is empty and the call is still kept.
    keep(p, [&] { return Call{zarp::bench::DrawLines{{lines, lines + count}}}; }, [&] { realDrawLines()(p, lines, count); });
}
void zarpDrawRects(QPainter* p, const QRectF* rects, int count)
{
    keep(p, [&] { return Call{zarp::bench::DrawRects{{rects, rects + count}}}; }, [&] { realDrawRects()(p, rects, count); });
}

namespace zarp::bench {

namespace {

/// The painter's members defined above (begin and end included).
const QStringList& recordedMembers()
{
    // Has to match the definitions above: a name defined but not listed is reported as unrecorded,
    // and a name listed but not defined would hide a call that the recording lacks.
    static const QStringList names = {
        QStringLiteral("_ZN8QPainter5beginEP12QPaintDevice"),      QStringLiteral("_ZN8QPainter3endEv"),
        QStringLiteral("_ZN8QPainter13setRenderHintENS_10RenderHintEb"), QStringLiteral("_ZN8QPainter17setWorldTransformERK10QTransformb"),
        QStringLiteral("_ZN8QPainter4saveEv"),                      QStringLiteral("_ZN8QPainter7restoreEv"),
        QStringLiteral("_ZN8QPainter5scaleEdd"),                    QStringLiteral("_ZN8QPainter9translateERK7QPointF"),
        QStringLiteral("_ZN8QPainter6setPenEN2Qt8PenStyleE"),       QStringLiteral("_ZN8QPainter6setPenERK4QPen"),
        QStringLiteral("_ZN8QPainter6setPenERK6QColor"),            QStringLiteral("_ZN8QPainter7setFontERK5QFont"),
        QStringLiteral("_ZN8QPainter8drawPathERK12QPainterPath"),   QStringLiteral("_ZN8QPainter8drawTextERK7QPointFRK7QString"),
        QStringLiteral("_ZN8QPainter8setBrushEN2Qt10BrushStyleE"),  QStringLiteral("_ZN8QPainter8setBrushERK6QBrush"),
        QStringLiteral("_ZN8QPainter9drawImageERK7QPointFRK6QImage"), QStringLiteral("_ZN8QPainter9drawLinesEPK6QLineFi"),
        QStringLiteral("_ZN8QPainter9drawRectsEPK6QRectFi"),
    };
    return names;
}

}  // namespace

// Compares the painter members the library imports with those defined here. The result is empty
// when all are covered, otherwise either the uncovered linker names separated by spaces or a
// sentence saying why the check could not be made.
QString unrecordedPainterCalls(const char* library)
{
    // The library's file, as loaded into this process.
    struct Find {
        const char* name;
        QString path;
    } find{library, {}};
    // Walks the objects loaded into this process. The name is matched as a part of the path, so it
    // can be given without its folder; returning 0 continues the walk, so with several matches the
    // last one counts.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* f = static_cast<Find*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, f->name))
                f->path = QString::fromLocal8Bit(info->dlpi_name);
            return 0;
        },
        &find);
    if (find.path.isEmpty())
        return QStringLiteral("%1 is not loaded").arg(QString::fromLatin1(library));
    QProcess nm;
    // Lists the dynamic symbols the library needs from elsewhere. Calls to inline painter members
    // appear under the member they lead to: drawLine with a QLineF, for one, shows up as
    // drawLines.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--undefined-only"), find.path});
    // The wait also fails when nm could not be started, so a machine without it gets this message
    // and not an empty, seemingly good result.
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
        return QStringLiteral("nm cannot read %1").arg(find.path);
    // The painter's members that change what is drawn: every one but its
    // constant ones, its constructors and its destructor.
    static const QRegularExpression member(QStringLiteral("\\b(_ZN8QPainter[^@\\s]*)"));
    QStringList missing;
    // From an entry such as "U _ZN8QPainter4saveEv@Qt_6" the expression takes
    // "_ZN8QPainter4saveEv", stopping at the symbol version. Constant members begin with _ZNK and
    // QPainterPath's with _ZN12, so neither matches.
    for (auto it = member.globalMatch(QString::fromLatin1(nm.readAllStandardOutput())); it.hasNext();) {
        const QString name = it.next().captured(1);
        // In linker names an ordinary member's name is preceded by its length, as in 4save, so a C
        // or D directly after the class can only be a constructor or destructor.
        if (!name.startsWith(QStringLiteral("_ZN8QPainterC")) && !name.startsWith(QStringLiteral("_ZN8QPainterD")) &&
            !recordedMembers().contains(name))
            missing << name;
    }
    return missing.join(u' ');
}

// Has to come before the painter's begin, which is where the recorder learns of painter and
// writer. Anything left from an earlier recording is dropped.
void startPdfRecording()
{
    Recorder& r = recorder();
    r = Recorder{};
    recording = true;
}

// Starts a new page, closing the one before. Calls made on the painter before the first
// nextRecordedPage are drawn but not kept, as there is no page to hold them.
void nextRecordedPage()
{
    Recorder& r = recorder();
    r.closePage();
    r.page = std::make_shared<RecordedDrawing>();
}

std::vector<RecordedPage> stopPdfRecording()
{
    Recorder& r = recorder();
    // Takes in the last page when the painter has not ended yet, in which case the writer must
    // still exist; after zarpEnd there is no open page left and this does nothing.
    r.closePage();
    // Moved out before the reset below, which would otherwise discard the pages.
    std::vector<RecordedPage> pages = std::move(r.pages);
    r = Recorder{};
    recording = false;
    return pages;
}

// Replays one page by calling Qt's functions directly, not through keep, so the replayed calls are
// not recorded again. The drawing holds only what was called after its page began: a pen or font
// set on an earlier page and still in force is not in it, and the replay uses whatever state the
// given painter has.
void drawRecorded(const RecordedDrawing& drawing, QPainter& painter)
{
    QPainter* const p = &painter;
    // One operator for each kind of Call; std::visit does not compile if one is missing, so a new
    // kind cannot be left out of the replay unnoticed.
    struct Draw {
        QPainter* p;
        void operator()(const SetHint& c) const { realSetRenderHint()(p, c.hint, c.on); }
        void operator()(const SetTransform& c) const { realSetWorldTransform()(p, c.matrix, c.combine); }
        void operator()(const Save&) const { realSave()(p); }
        void operator()(const Restore&) const { realRestore()(p); }
        void operator()(const Scale& c) const { realScale()(p, c.sx, c.sy); }
        void operator()(const Translate& c) const { realTranslate()(p, c.by); }
        void operator()(const SetPenStyle& c) const { realSetPenStyle()(p, c.style); }
        void operator()(const SetPen& c) const { realSetPen()(p, c.pen); }
        void operator()(const SetPenColour& c) const { realSetPenColour()(p, c.colour); }
        void operator()(const SetFont& c) const { realSetFont()(p, c.font); }
        void operator()(const DrawPath& c) const { realDrawPath()(p, c.path); }
        void operator()(const DrawText& c) const { realDrawText()(p, c.at, c.text); }
        void operator()(const SetBrushStyle& c) const { realSetBrushStyle()(p, c.style); }
        void operator()(const SetBrush& c) const { realSetBrush()(p, c.brush); }
        void operator()(const DrawImage& c) const { realDrawImage()(p, c.at, c.image); }
        // The size fits an int because the list was built from an int count.
        void operator()(const DrawLines& c) const { realDrawLines()(p, c.lines.data(), int(c.lines.size())); }
        void operator()(const DrawRects& c) const { realDrawRects()(p, c.rects.data(), int(c.rects.size())); }
    };
    const Draw draw{p};
    for (const Call& call : drawing.calls)
        std::visit(draw, call);
}

}  // namespace zarp::bench
