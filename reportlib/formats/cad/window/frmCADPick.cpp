// The drawing window's view events: clicks and pick rectangles take over the
// characteristics of the reader, "New origin" chooses the zero point, and a
// pick without a new characteristic offers a free balloon.
#include "reportlib/formats/cad/window/frmCAD.h"

#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/cad/window/NominalText.h"
#include "reportlib/formats/cad/window/WindowConstants.h"
#include "reportlib/formats/cad/window/frmCADFreiStempeln.h"
#include "reportlib/formats/cad/window/frmListView.h"

namespace zarp::cadimport {

using com::MemberKind;
using platform::ResourceModule::ResText;
using vb::Variant;

namespace {

// Half the size of the box a point pick looks in, drawing units.
constexpr double kPickTolerance = 1.2;
// The view's fractions of the page.
constexpr double kPageUnits = 100000;
// The picture of the view's pointer in the toolbar's image list.
constexpr int16_t kPickPointer = 29;

Variant int16(int v) { return Variant(int16_t(v)); }

QString userNumber(double v) { return vb::formatNumber(v); }

/// The characteristic line of a nominal text taken from the drawing; "^" and
/// "#" are removed from every text, since they separate the line's fields and
/// the tag's parts.
QString pickLine(const QString& S, const QString& font, const QString& ot, const QString& ut, const QString& U, const QString& N)
{
    using nominal::isNumber;
    using nominal::pointDecimal;
    // Every text that ends up in a field passes through clean, except those whose remaining form
    // already did; one stray "^" would shift all later fields of the line by one.
    auto clean = [](const QString& t) { return nominal::withoutSeparators(t); };
    auto without = [](QString t, const QString& what) { return t.remove(what); };
    auto replaced = [](QString t, const QString& what, const QString& by) { return t.replace(what, by); };
    const QString OT = pointDecimal(ot), UT = pointDecimal(ut);
    // Judged on the texts as the record gave them. The flag decides further down whether a text
    // that is no number still gets its tolerance and unit fields filled.
    const bool tolerances = !ot.isEmpty() || !ut.isEmpty();
    const QString tol = OT + u'^' + UT + u'^';
    auto line = [&](const QString& description, const QString& nominal, const QString& rest) {
        return N + u'^' + description + u'^' + nominal + u'^' + rest;
    };
    // Lines with values: tolerances and unit, then four empty fields.
    auto valued = [&](const QString& description, const QString& nominal, const QString& unit) {
        // Gives ten fields: with N "7", description "ø", nominal "12", empty tolerances and unit
        // "mm" the line reads "7^ø^12^^^mm^^^^".
        return line(description, nominal, tol + unit + QStringLiteral("^^^^"));
    };
    // Tolerances, unit and the four spare fields all stay empty, but the six separators keep the
    // count at ten, so readers of the line find the same field positions as in a valued one.
    auto bare = [&](const QString& description, const QString& nominal) { return line(description, nominal, QStringLiteral("^^^^^^")); };
    const QString degree = QStringLiteral("°");

    // The order of the tests matters: a plain number must leave here before the symbol tests,
    // while a number in brackets is held back for the branch that strips them.
    if (isNumber(S) && !S.contains(u'('))
        return valued(QString(), clean(pointDecimal(S)), U);
    // In these fonts the letter "n" stands for the diameter sign: "n12" becomes description "ø"
    // with nominal 12. In any other font an "n" is ordinary text.
    if ((font == u"1" || font == u"1001" || font == u"1003") && S.contains(u'n')) {
        const QString t = clean(without(S, QStringLiteral("n")).trimmed());
        if (isNumber(t))
            return valued(QStringLiteral("ø"), pointDecimal(t), U);
        // Not a number even without the "n", so the whole text is kept as the description, "n"
        // included; only "~" is turned into the degree sign.
        const QString d = clean(replaced(S, QStringLiteral("~"), degree).trimmed());
        return tolerances ? valued(d, QString(), U) : bare(d, QString());
    }
    // Here "~" is the degree sign: "45~" becomes nominal 45 with "°" as its unit in place of U.
    // Font 1001 is not among these, so its "~" texts go on to the tests below.
    if ((font == u"1" || font == u"1003") && S.contains(u'~')) {
        const QString t = clean(without(S, QStringLiteral("~")).trimmed());
        if (isNumber(t))
            return valued(QString(), pointDecimal(t), degree);
        const QString d = pointDecimal(clean(replaced(S, QStringLiteral("~"), degree).trimmed()));
        return tolerances ? valued(d, QString(), U) : bare(d, QString());
    }
    // "%%d" is the degree code of DXF texts and is recognised in any font. The result is built as
    // for "~": a number gets the unit "°", anything else keeps its text with the sign put in.
    if (S.contains(QStringLiteral("%%d"))) {
        const QString t = clean(without(S, QStringLiteral("%%d")).trimmed());
        if (isNumber(t))
            return valued(QString(), pointDecimal(t), degree);
        const QString d = clean(replaced(S, QStringLiteral("%%d"), degree).trimmed());
        return tolerances ? valued(d, QString(), U) : bare(d, QString());
    }
    // Bracketed numbers, which the first test let pass: "(25)" becomes nominal 25, and the
    // brackets are not kept in the line.
    if (S.contains(u'(') && S.contains(u')') && isNumber(S)) {
        QString t = S;
        t.remove(u'(').remove(u')');
        return valued(QString(), pointDecimal(clean(t.trimmed())), U);
    }
    const QString t = clean(S);
    // A thread or radius: "M 10" is description M with nominal 10.
    const QStringList words = (t + u' ').split(u' ');
    // The space is required: "M 10" splits into "M" and "10", whereas "M10" has no separate first
    // word and stays whole as a description.
    if ((words[0] == u"M" || words[0] == u"R") && t.contains(u' '))
        return tolerances ? valued(words[0], words.value(1), U) : bare(words[0], words.value(1));
    return tolerances ? valued(t, QString(), U) : bare(t, QString());
}

}  // namespace

// Reads a value of the drawing's reader as a whole, such as its record count or overall unit, as
// opposed to a field of one record. Without a reader object it raises error 91 rather than
// returning an empty value.
Variant frmCAD::readerValue(const char16_t* name)
{
    auto* r = com::comObject(Variant(clsCAD));
    if (!r)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return r->invoke(QStringView(name), MemberKind::Method | MemberKind::PropertyGet);
}

// Turns a mouse position into drawing coordinates by way of page fractions from 0 to 100000. x1,
// y1, x2, y2 are the drawing's extents. The y axis is turned over: with y from 0 to 297, a
// fraction of 25000 gives 297 * 75000 / 100000 = 222.75.
QPointF frmCAD::toDrawing(int32_t px, int32_t py, double x1, double y1, double x2, double y2)
{
    const double cx = method(SpicerView, u"ConvertMousePointX", {Variant(px), Variant(py), int16(0)}).toDouble();
    const double cy = method(SpicerView, u"ConvertMousePointY", {Variant(px), Variant(py), int16(0)}).toDouble();
    return {x1 + (x2 - x1) * cx / kPageUnits, y1 + (y2 - y1) * (kPageUnits - cy) / kPageUnits};
}

// --- view events -----------------------------------------------------------------------------

void frmCAD::SpicerView_ObjectEvent(const QString& name, const com::Args& values)
{
    // While this flag is set no event is handled, and the tree is not given the focus either.
    if (bCADVollBild)
        return;
    // An event that brings fewer arguments than expected yields an empty Variant here instead of
    // an access past the end.
    auto value = [&](size_t k) { return k < values.size() ? values[k] : Variant(); };
    const bool left = value(0).toLong() == 1;
    if (name == u"MouseDown") {
        // -1 marks a press with another button. clickRead and areaPick both test for it, so the
        // mark must stay outside the range of real positions.
        m_lStartX = left ? value(2).toLong() : -1;
        m_lStartY = left ? value(3).toLong() : -1;
    } else if (name == u"MouseUp") {
        m_lMausX = left ? value(2).toLong() : -1;
        m_lMausY = left ? value(3).toLong() : -1;
        // Both flags are needed: the read mode must be on, and a UserZoom event must already have
        // reported the rectangle before the button is released.
        if (m_bBereichLesen && m_bBereichGezogen)
            areaPick();
    } else if (name == u"Click") {
        // False means the focus must stay where it is, so the request at the end is skipped.
        if (!clickRead())
            return;
    } else if (name == u"MouseMove") {
        m_iMausZeiger = kPickPointer;
        if (m_bNullpunktWahl) {
            // While the zero point is being chosen, the mouse position follows every move and the
            // labels show the drawing coordinates under the pointer.
            m_lMausX = value(2).toLong();
            m_lMausY = value(3).toLong();
            const QPointF p = toDrawing(m_lMausX, m_lMausY, m_dExtentX1, m_dExtentY1, m_dExtentX2, m_dExtentY2);
            lblX = userNumber(common::MessModule::Runden(p.x(), 5));
            lblY = userNumber(common::MessModule::Runden(p.y(), 5));
            emit stateChanged();
        }
    } else if (name == u"UserZoom") {
        // Only noted here; the picking waits for the MouseUp, which supplies the second corner.
        m_bBereichGezogen = true;
    }
    emit treeFocusRequested();
}

// The result tells the event handler whether to move the focus to the tree, not whether something
// was picked.
bool frmCAD::clickRead()
{
    // Press and release at different X: a drag, not a click.
    if (m_lStartX != m_lMausX)
        return false;
    // A click of another button picks nothing, yet counts as handled.
    if (m_lMausX <= -1)
        return true;
    const QPointF p = toDrawing(m_lMausX, m_lMausY, m_dExtentX1, m_dExtentY1, m_dExtentX2, m_dExtentY2);
    if (m_bNullpunktWahl)
        return chooseZeroPoint();
    // Record coordinates are measured from the chosen zero point, so it is subtracted first. The
    // two zeros mark a point pick, for which LeseCADBereich puts in its tolerance.
    LeseCADBereich(p.x() - m_dBotLeftXKoordinate, p.y() - m_dBotLeftYKoordinate, 0, 0);
    return true;
}

void frmCAD::areaPick()
{
    // A point of another button (-1, -1) is no corner the user dragged to:
    // such a rectangle picks nothing.
    const bool corners = !(m_lStartX == -1 && m_lStartY == -1) && !(m_lMausX == -1 && m_lMausY == -1);
    if (corners) {
        const QPointF s = toDrawing(m_lStartX, m_lStartY, m_dExtentX1, m_dExtentY1, m_dExtentX2, m_dExtentY2);
        const QPointF e = toDrawing(m_lMausX, m_lMausY, m_dExtentX1, m_dExtentY1, m_dExtentX2, m_dExtentY2);
        const double xs = s.x(), ys = s.y(), xe = e.x(), ye = e.y();
        // Only a rectangle with extent in both directions; "top" is the larger y.
        if (xs != xe && ys != ye) {
            // Sorting the corners makes the direction of the drag irrelevant: LeseCADBereich
            // expects the upper left corner first and the lower right one second.
            const double left = std::min(xs, xe), right = std::max(xs, xe);
            const double top = std::max(ys, ye), bottom = std::min(ys, ye);
            LeseCADBereich(left - m_dBotLeftXKoordinate, top - m_dBotLeftYKoordinate, right - m_dBotLeftXKoordinate,
                           bottom - m_dBotLeftYKoordinate);
        }
    }
    // From here on the steps run for a rectangle that picked nothing too, so each use of the
    // command reads one rectangle.
    let(SpicerView, u"ZoomLevel", {int16(0), int16(3)});
    command(QStringLiteral("read_select")).value = 0;
    // The flags may fall only after LeseCADBereich has returned, because LiegtImBereich reads them
    // to tell a rectangle from a point.
    m_bBereichLesen = false;
    m_bBereichGezogen = false;
    emit stateChanged();
}

// Lets the user name the characteristic that was clicked and derives the zero point from its known
// coordinates. Returns false only when the list was cancelled.
bool frmCAD::chooseZeroPoint()
{
    // The markers stay away while the list is open.
    activate(3);
    method(SpicerMarkup, u"SelectAllObjectsOnLayer");
    method(SpicerMarkup, u"DeleteSelectedObjects");
    method(SpicerView, u"Refresh");
    // Read anew and taken as whole numbers, as the viewer reports them.
    const QRectF e = pageExtents();
    const double X1 = double(vb::CLng(e.left())), Y1 = double(vb::CLng(e.top()));
    const double X2 = double(vb::CLng(e.right())), Y2 = double(vb::CLng(e.bottom()));
    const QPointF clicked = toDrawing(m_lMausX, m_lMausY, X1, Y1, X2, Y2);

    frmListView list;
    list.ListView1.reportView = true;
    list.ListView1.columns = {{QString(), 350, Qt::AlignLeft},
                              {ResText(2366), 1850, Qt::AlignHCenter},
                              {ResText(2367), 1850, Qt::AlignHCenter},
                              {ResText(2368), 1850, Qt::AlignHCenter}};
    const int count = int(readerValue(u"Count").toLong());
    for (int i = 0; i < count; ++i) {
        const auto idx = int16_t(i);
        const double x = vb::Val(reader(u"XKoordinate", idx).toString());
        const double y = vb::Val(reader(u"YKoordinate", idx).toString());
        list.AddValues(reader(u"sollwert", idx).toString() + QStringLiteral("^§") + userNumber(common::MessModule::Runden(x, 4))
                       + QStringLiteral("^§") + userNumber(common::MessModule::Runden(y, 4)));
    }
    list.SortCol(1);
    list.showModal();
    if (list.m_iResult == 1 && list.m_iSelected > 0 && list.m_iSelected <= int(list.ListView1.rows.size())) {
        // m_iSelected counts from 1. The coordinates are taken from the row itself, since after
        // sorting its position no longer tells the record's index.
        const frmListView::Row& row = list.ListView1.rows[size_t(list.m_iSelected - 1)];
        auto number = [](const QString& text) {
            const auto v = vb::parseLocaleNumber(text);
            if (!v)
                throw vb::VbError(13, QStringLiteral("Type mismatch"));
            return *v;
        };
        // The zero point is the clicked place less the characteristic's own coordinate: a click at
        // x = 150 on a characteristic listed at 40 puts it at 110, and later picks subtract that
        // 110.
        m_dBotLeftXKoordinate = clicked.x() - number(row.subItem(2));
        m_dBotLeftYKoordinate = clicked.y() - number(row.subItem(3));
        lblX = userNumber(common::MessModule::Runden(m_dBotLeftXKoordinate, 5));
        lblY = userNumber(common::MessModule::Runden(m_dBotLeftYKoordinate, 5));
    }
    m_bNullpunktWahl = false;
    // Every way out, Cancel too, brings the markers back (at the zero point
    // in force); only Cancel leaves the focus where it is.
    ZeigeCADMarken(1);
    emit stateChanged();
    return list.m_iResult != -1;
}

// --- reading picked characteristics ----------------------------------------------------------

bool frmCAD::LiegtImBereich(double x, double y, double x1, double y1, double yb, double xr, int16_t index)
{
    // Records of a reader of any other kind are never hit, so every pick there ends in the offer
    // of a free balloon.
    const QString kind = readerValue(u"KoordinatenSystemTyp").toString();
    if (kind != u"IGES" && kind != u"DXF")
        return false;
    // For a rectangle xr and yb are its right and lower edges, and the edges belong to it. In the
    // tests below the same two parameters are distances from the record's point.
    if (m_bBereichLesen && m_bBereichGezogen)
        return x1 <= x && x <= xr && yb <= y && y <= y1;
    const bool upright = reader(u"Rotation", index).toDouble() == window::kUpright;
    // The box lies to the upper left of the point: for a text at (10, 10) and a tolerance of 1.2
    // the click must fall between 8.8 and 10 in x and between 10 and 11.2 in y.
    if (upright && kind == u"IGES")
        return x - xr < x1 && x1 < x && y < y1 && y1 < y + yb;
    if (upright)
        return false;
    return x - xr < x1 && x1 < x + xr && y - yb < y1 && y1 < y + yb;
}

// Proposes the next balloon number. maximum goes in and out, so a caller that passes the same
// variable again keeps the highest number seen so far.
int16_t frmCAD::naechsteStempelNr(int16_t& maximum) const
{
    int n = 1;
    for (int i = 2; i <= m_tree->Count(); ++i) {
        const foundation::TreeNode* node = m_tree->Item(i);
        if (!isCharacteristicNode(node))
            continue;
        ++n;
        const QString text = node->Text();
        if (!vb::IsNumeric(text))
            continue;
        const double v = vb::parseLocaleNumber(text).value_or(0);
        if (v > maximum)
            maximum = vb::CInt(v);
    }
    // n is one more than the count of characteristic nodes. Nodes "1", "2" and "7" give n = 4 and
    // maximum = 7, so the next is 8; nodes "A" and "B" leave maximum at 0 and give 3.
    return maximum < n ? int16_t(n) : int16_t(maximum + 1);
}

void frmCAD::LeseCADBereich(double x1, double y1, double x2, double y2)
{
    const double xr = x2 > 0 ? x2 : kPickTolerance;
    const double yb = y2 > 0 ? y2 : kPickTolerance;
    int16_t maximum = 0;
    bool taken = false;
    const int count = int(readerValue(u"Count").toLong());
    for (int i = 0; i < count; ++i) {
        const auto idx = int16_t(i);
        const double x = vb::Val(reader(u"XKoordinate", idx).toString());
        const double y = vb::Val(reader(u"YKoordinate", idx).toString());
        if (!LiegtImBereich(x, y, x1, y1, yb, xr, idx))
            continue;
        // A record's own unit goes before the one that holds for the whole drawing.
        const QString own = reader(u"Einheit", idx).toString();
        const QString unit = own.isEmpty() ? readerValue(u"GesamtEinheit").toString() : own;
        // Asked anew for each record, because the node added for the one before has already used
        // up a number.
        const QString number = QString::number(naechsteStempelNr(maximum));
        const QString line = pickLine(reader(u"sollwert", idx).toString(), reader(u"Fontcode", idx).toString(), reader(u"ot", idx).toString(),
                                      reader(u"ut", idx).toString(), unit, number);
        // Where no node is created there is no balloon and no count, and taken stays false. A pick
        // that meets only such records therefore ends in the free balloon as well.
        if (!MerkmalKnotenAnlegen(line + u'#' + reader(u"EntityNumber", idx).toString(), idx, number))
            continue;
        const QPointF balloon = balloonPoint(idx);
        ZeichneStempel(balloon.x(), balloon.y(), number);
        ++lblAnzahl;
        // One-by-one picks show the new node as if it had been clicked, with m_bNodeZoom off for
        // just that call.
        if (!m_bAlleLesen) {
            m_bNodeZoom = false;
            treeMerkmale_NodeClick(m_tree->SelectedItem());
            m_bNodeZoom = true;
        }
        method(SpicerView, u"Refresh");
        taken = true;
    }
    if (taken) {
        emit stateChanged();
        return;
    }
    freeBalloon(x1, y1, maximum);
}

void frmCAD::freeBalloon(double x1, double y1, int16_t& maximum)
{
    const int16_t number = naechsteStempelNr(maximum);
    frmCADFreiStempeln dialog;
    dialog.m_strStempelNr = QString::number(number);
    dialog.showModal();
    if (dialog.m_iResult != 1)
        return;
    // The typed texts lose "^" and "#", which would shift the line's fields
    // and the tag's parts. A number that is no number stays the balloon's text.
    auto typed = [](const QString& t) { return nominal::withoutSeparators(t); };
    const QString point = QStringLiteral("^");
    // Ten fields like a picked line, but the last four hold the drawing file, x, y and an empty
    // one. The coordinates are written in the C locale, so their decimal sign does not depend on
    // the user's settings.
    const QString line = typed(dialog.m_strStempelNr) + point + typed(dialog.m_strMerkBez) + point + typed(dialog.m_strSollwert) + point
                         + typed(dialog.m_strOT) + point + typed(dialog.m_strUT) + point + typed(dialog.m_strEinheit) + point + m_strCADDatei
                         + point + vb::formatNumber(x1, QLocale::c()) + point + vb::formatNumber(y1, QLocale::c()) + point;
    MerkmalStempeln(line, number);
}

}  // namespace zarp::cadimport
