// Tolerances of a standard for the selected rows (the host computes them
// from request lines and answers with tolerance lines), and the automatic
// comparison of the two measurement columns against the tolerance.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MaskBuilderState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "maskctl/mask/dialogs/IMaskDialogs.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/MessModuleValues.h"
#include "common/csvSep.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QStringList>

#include <cmath>

namespace zarp::mask {

using platform::ResourceModule::ResText;

using com::Args;
using vb::Variant;

namespace {
/// Shortest text of a number with "." as the decimal sign.
QString pointText(double v) { return vb::formatNumber(v, QLocale::c()); }

/// The largest and smallest value of a ";" list; nullopt without any value.
std::optional<std::pair<double, double>> valueRange(const QString& cell)
{
    common::csvSep list;
    list.setTrenner(QStringLiteral(";"));
    // The added ";" terminates the last value, so a cell with a single number is a list too.
    list.setQuellstring(cell + QLatin1Char(';'));
    const QString max = Module1::MaxWert(list), min = Module1::MinWert(list);
    if (max.isEmpty() || min.isEmpty())
        return std::nullopt;
    // The maximum comes first: "1.2;1.5;1.1" gives (1.5, 1.1). MesswertVergleich relies on this
    // order when it compares first with first and second with second.
    return std::make_pair(vb::Val(max), vb::Val(min));
}
}  // namespace

IMaskDialogs* GridEditor::dialogs() const { return m_control.fieldInput().dialogs(); }

void GridEditor::message(const QString& text, int icon) const
{
    m_control.prompter().message(text, m_control.maskState().m_sDialogTitel, platform::Prompter::Buttons::OkOnly,
                                 platform::Prompter::Icon(icon));
}

void GridEditor::setChanged() { m_control.fieldInput().setChangeMode(true); }

// --- request lines ------------------------------------------------------------------

void GridEditor::processHostMessages()
{
    // The host may answer a request later, through a posted event or a
    // timer. Its answers run now; the user's input waits, so that no second
    // command starts in the middle of this one.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Sends the host one request per selected row that has a nominal value, then an empty request that
// closes the series. c1 to c5 are the codes of the chosen menu path, with empty strings for unused
// places. The grid is m_nAktGrid as it stood on entry; both tolerance columns must exist before
// anything is sent.
void GridEditor::NormToleranzSetzen(const QString& c1, const QString& c2, const QString& c3, const QString& c4, const QString& c5)
{
    // A host message handled between two requests may start another
    // command; this one finishes first.
    if (m_st.m_bNormRequestRunning)
        return;
    m_st.m_bNormRequestRunning = true;
    // The destructor clears the flag on each way out, including the early returns below and an
    // exception from a dialog or the host. A flag left set would turn every later call into a
    // silent return.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_st.m_bNormRequestRunning};
    const int16_t n = m_st.m_nAktGrid;
    const int16_t otCol = askGridSpalteSym(0, n, QStringLiteral("ot"), 2);
    if (otCol == -1) {
        message(QStringLiteral("OT ") + ResText(1222), int(platform::Prompter::Icon::Critical));
        return;
    }
    const int16_t utCol = askGridSpalteSym(0, n, QStringLiteral("ut"), 2);
    if (utCol == -1) {
        message(QStringLiteral("UT ") + ResText(1222), int(platform::Prompter::Icon::Critical));
        return;
    }
    platform::FlexGrid* g = grid(n);
    if (!g)
        return;
    // A selection made upwards covers the same rows as one made downwards.
    const int first = std::min(g->row(), g->rowSel()), last = std::max(g->row(), g->rowSel());
    for (int r = std::max(first, 1); r <= last && r < g->rows(); ++r) {
        // One filled cell in either tolerance column is enough to ask before overwriting. The
        // question comes once: a yes covers the whole selection and ends the search, a no ends the
        // command before any request is sent.
        if (!g->textMatrix(r, utCol).isEmpty() || !g->textMatrix(r, otCol).isEmpty()) {
            const auto answer = m_control.prompter().message(ResText(1224) + QStringLiteral("\r\n") + ResText(1225),
                                                             m_control.maskState().m_sDialogTitel, platform::Prompter::Buttons::YesNo,
                                                             platform::Prompter::Icon::Information);
            if (answer == platform::Prompter::No)
                return;
            break;
        }
    }
    // The trailing entry row is never requested; a grid without one has its
    // last data row requested like any other.
    const int lastRequested = std::min(last, lastDataRow(n));
    const int16_t nominalCol = m_st.m_nEnterCol;
    bool requested = false;
    for (int r = std::max(first, 1); r <= lastRequested; ++r) {
        // A host message may have cleared the mask or removed rows.
        g = grid(n);
        if (!g || r > lastDataRow(n))
            break;
        QString nominal;
        // For angles the nominal value comes from a dialog for each row instead of from the
        // nominal column. Result 1 supplies it, -1 or a missing dialog provider ends the whole
        // command, and any other result leaves it empty, so that just this row is skipped.
        if (m_st.m_bWinkelNorm) {
            IMaskDialogs* d = dialogs();
            const IMaskDialogs::WinkelmassResult answer = d ? d->showWinkelmass(QString::number(r)) : IMaskDialogs::WinkelmassResult{-1, {}};
            if (answer.result == -1) {
                // The answers to the rows asked so far would be written by the
                // next command's closing request, into whatever it selects.
                m_st.m_aTolZeilen.assign(1, QString());
                return;
            }
            if (answer.result == 1)
                nominal = answer.bereich;
        } else {
            nominal = g->textMatrix(r, nominalCol);
        }
        if (nominal.isEmpty())
            continue;
        // The row number travels with the request, which lets a tolerance line name its row. Codes
        // 1300, 1249 and 1244 with nominal value 30 in row 7 give "1300^30^1249^1244^^7^^"; the
        // empty c4 and c5 keep their places.
        m_fields.m_sNormTrans = c1 + QLatin1Char('^') + nominal + QLatin1Char('^') + c2 + QLatin1Char('^') + c3 + QLatin1Char('^') + c4 +
                                QLatin1Char('^') + QString::number(r) + QLatin1Char('^') + c5 + QLatin1Char('^');
        Args a{Variant(int16_t(100))};
        m_control.raise(events::VarCommand, a);
        requested = true;
        processHostMessages();
    }
    // An empty m_sNormTrans marks the end of the series. If each row was skipped for lack of a
    // nominal value, no closing request goes out either.
    if (requested) {
        m_fields.m_sNormTrans.clear();
        Args a{Variant(int16_t(100))};
        m_control.raise(events::VarCommand, a);
        processHostMessages();
    }
}

// Index 1 to 4 selects code 1244 to 1247, so Index 2 sends "1245"; other values are ignored.
// m_bWinkelNorm is set around the call because NormToleranzSetzen takes no parameter for it and
// reads it in its row loop.
void GridEditor::mnuNormDinWinkelMasseKlasse2_Click(int16_t Index)
{
    if (Index < 1 || Index > 4)
        return;
    m_st.m_bWinkelNorm = true;
    try {
        NormToleranzSetzen(QStringLiteral("1300"), QStringLiteral("1249"), QString::number(1243 + Index), QString(), QString());
    } catch (...) {
        // Cleared before the exception travels on; otherwise a later direct call of
        // NormToleranzSetzen would ask for angles.
        m_st.m_bWinkelNorm = false;
        throw;
    }
    m_st.m_bWinkelNorm = false;
}

// Works like the class 2 handler, with 1301 as the first code and the same mapping of Index to
// 1244 to 1247.
void GridEditor::mnuNormDinWinkelMasseKlasse3_Click(int16_t Index)
{
    if (Index < 1 || Index > 4)
        return;
    m_st.m_bWinkelNorm = true;
    try {
        NormToleranzSetzen(QStringLiteral("1301"), QStringLiteral("1249"), QString::number(1243 + Index), QString(), QString());
    } catch (...) {
        m_st.m_bWinkelNorm = false;
        throw;
    }
    m_st.m_bWinkelNorm = false;
}

// --- tolerance lines -------------------------------------------------------------------

void GridEditor::Toleranzen_Sichern(const QString& sStr)
{
    // A non-empty text is only collected; an empty one closes the series and writes all collected
    // lines to the grid. The list keeps one empty entry at its end as the slot for the next line,
    // so three collected lines make four entries.
    if (m_st.m_aTolZeilen.empty())
        m_st.m_aTolZeilen.assign(1, QString());
    if (!sStr.isEmpty()) {
        m_st.m_aTolZeilen.back() = sStr + QLatin1Char('^');
        m_st.m_aTolZeilen.emplace_back();
        return;
    }
    // The closing call answers the lines collected so far, also when one of
    // them fails: left behind, that line would fail every later answer too.
    const auto answered = qScopeGuard([this] { m_st.m_aTolZeilen.assign(1, QString()); });
    // The current grid is read at the closing call, not when the lines were collected.
    const int16_t n = m_st.m_nAktGrid;
    const int16_t otCol = askGridSpalteSym(0, n, QStringLiteral("ot"), 2);
    // A miss is passed down the chain: once one column is missing, the later ones count as missing
    // without a search. The message below therefore tests in the same order and names the first
    // column that was not found.
    const int16_t utCol = otCol == -1 ? int16_t(-1) : askGridSpalteSym(0, n, QStringLiteral("ut"), 2);
    const int16_t unitCol = utCol == -1 ? int16_t(-1) : askGridSpalteSym(0, n, QStringLiteral("mass"), 2);
    if (otCol == -1 || utCol == -1 || unitCol == -1) {
        const QString what = otCol == -1 ? QStringLiteral("OT ") : utCol == -1 ? QStringLiteral("UT ") : ResText(1223) + QLatin1Char(' ');
        message(what + ResText(1222), int(platform::Prompter::Icon::Critical));
        return;
    }
    platform::FlexGrid& g = gridOrThrow(n);
    const QLocale locale;
    // Scales one tolerance from mm to the unit of the row: 25 divided by 10 gives 2.5 for cm. The
    // result is written with "." again, whatever the user's locale. Text that is no number raises
    // a type mismatch, which ends the closing call.
    auto convert = [&](const QString& value, double factor, bool divide) {
        // The value travels with "." and is read in the user's notation.
        QString local = value;
        local.replace(QLatin1Char('.'), vb::numberSigns(locale).decimal);
        const std::optional<double> v = vb::parseLocaleNumber(local, locale);
        if (!v)
            throw vb::VbError::typeMismatch();
        return pointText(divide ? *v / factor : *v * factor);
    };
    // Stops before the last entry, the empty slot. Lines are written one by one, so those ahead of
    // a failing line stay in the grid.
    for (size_t i = 0; i + 1 < m_st.m_aTolZeilen.size(); ++i) {
        const QStringList f = m_st.m_aTolZeilen[i].split(QLatin1Char('^'));
        // The fields are upper tolerance, lower tolerance, row and an optional unit:
        // "0.2^-0.2^5^mm^" is for row 5. The first three are required.
        if (f.size() < 3)
            throw vb::VbError(9, QStringLiteral("Tolerance line without a row: %1").arg(m_st.m_aTolZeilen[i]));
        bool okRow = false;
        const int row = f[2].toInt(&okRow);
        // Row 0 holds the headings and is refused, as is a row that no longer exists.
        if (!okRow || row < 1 || row >= g.rows())
            throw vb::VbError(381, QStringLiteral("Tolerance line for a row the grid does not have: %1").arg(m_st.m_aTolZeilen[i]));
        QString ot = f[0], ut = f[1];
        const QString unit = f.size() > 3 ? f[3] : QString();
        // A row in cm, m or µm keeps its unit and the values are converted: 0.2 mm becomes 200 in
        // a µm row. With any other cell text the unit becomes "mm" and the values go in as
        // received. A line with neither "mm" nor "°" leaves the unit cell alone.
        if (unit == QLatin1String("mm")) {
            const QString cell = g.textMatrix(row, unitCol);
            if (cell == QLatin1String("cm")) {
                ot = convert(ot, 10, true);
                ut = convert(ut, 10, true);
            } else if (cell == QLatin1String("m")) {
                ot = convert(ot, 1000, true);
                ut = convert(ut, 1000, true);
            } else if (cell == QStringLiteral("µm")) {
                ot = convert(ot, 1000, false);
                ut = convert(ut, 1000, false);
            } else {
                g.setTextMatrix(row, unitCol, QStringLiteral("mm"));
            }
        } else if (unit == QStringLiteral("°")) {
            g.setTextMatrix(row, unitCol, QStringLiteral("°"));
        }
        g.setTextMatrix(row, otCol, ot);
        g.setTextMatrix(row, utCol, ut);
        setChanged();
        // Moves the current row along, so that the step after the loop starts from the last row
        // written.
        g.setRow(row);
    }
    // Selects the row below the last one written. When that was the grid's last row, the error is
    // raised with the tolerances already in place, and the scope guard still empties the list.
    if (g.row() + 1 >= g.rows())
        throw vb::VbError(30009, QStringLiteral("Invalid Row value"));
    g.setRow(g.row() + 1);
}

// --- automatic comparison -----------------------------------------------------------------

void GridEditor::MessWert_AutoVergleich(const QString& strSchwellWert)
{
    // Only arms the comparison. The right-button popup of grid 1 tests m_bAutoVergleich, and
    // MesswertVergleich reads the threshold later and refuses to run while it is empty.
    m_st.m_bAutoVergleichMenu = true;
    m_st.m_bAutoVergleich = true;
    m_st.m_sSchwellWert = strSchwellWert;
}

// Compares the value ranges of the two measurement columns in each selected row, writes the
// largest deviation and marks the row as ok or not ok. Afterwards the whole grid is summed up in
// two mask fields. All seven columns and a threshold are required before anything is written.
void GridEditor::MesswertVergleich()
{
    const int16_t n = m_st.m_nAktGrid;
    static const char* const syms[] = {"ist1", "ist2", "ot", "ut", "maxdiff", "ok", "nok"};
    static const char* const names[] = {"ist1 ", "ist2 ", "OT ", "UT ", "MaxDiff ", "OK ", "NOK "};
    int16_t col[7];
    // syms, names and col share one order, which the unpacking after the loop repeats; a new
    // column has to be added at the same place in each.
    for (int i = 0; i < 7; ++i) {
        col[i] = askGridSpalteSym(0, n, QLatin1String(syms[i]), 2);
        if (col[i] == -1) {
            message(QLatin1String(names[i]) + ResText(1222), int(platform::Prompter::Icon::Critical));
            return;
        }
    }
    const int16_t ist1 = col[0], ist2 = col[1], otCol = col[2], utCol = col[3], maxCol = col[4], okCol = col[5], nokCol = col[6];
    if (m_st.m_sSchwellWert.isEmpty()) {
        message(ResText(1297), int(platform::Prompter::Icon::Critical));
        return;
    }
    const double threshold = vb::Val(m_st.m_sSchwellWert);
    platform::FlexGrid& g = gridOrThrow(n);
    // Every cell change goes through here, so that the host is told of it through SetScrollValue
    // with grid, row, column and text.
    auto write = [&](int row, int16_t c, const QString& text) {
        g.setTextMatrix(row, c, text);
        Args a{Variant(n), Variant(int16_t(row)), Variant(c), Variant(text)};
        m_control.raise(events::SetScrollValue, a);
    };
    const int first = std::max(std::min(g.row(), g.rowSel()), 1);
    // lastDataRow keeps the trailing entry row out. If only that row is selected, last is below
    // first and the loop does not run.
    const int last = std::min(std::max(g.row(), g.rowSel()), lastDataRow(n));
    for (int r = first; r <= last; ++r) {
        // A row without a value in either measurement column is skipped before the first write, so
        // its earlier results stay.
        const auto a = valueRange(g.textMatrix(r, ist1));
        if (!a)
            continue;
        const auto b = valueRange(g.textMatrix(r, ist2));
        if (!b)
            continue;
        // Maximum is compared with maximum and minimum with minimum. Ranges 10.1 to 10.3 and 9.8
        // to 10.4 differ by 0.1 at the top and 0.3 at the bottom, so d is 0.3.
        const double d = std::max(std::abs(b->first - a->first), std::abs(b->second - a->second));
        // Only the displayed value is rounded to five places; the decision below uses the
        // unrounded d.
        write(r, maxCol, pointText(common::MessModule::Runden(d, 5)));
        const QString otText = g.textMatrix(r, otCol), utText = g.textMatrix(r, utCol);
        if (otText.isEmpty() && utText.isEmpty()) {
            // Marks from an earlier comparison would still judge values that
            // no longer have a tolerance to be judged by.
            if (!g.textMatrix(r, okCol).isEmpty() || !g.textMatrix(r, nokCol).isEmpty()) {
                write(r, okCol, QString());
                write(r, nokCol, QString());
            }
            continue;
        }
        // A single missing tolerance counts as 0: an upper one of 0.2 alone gives a width of 0.2.
        const double ot = otText.isEmpty() ? 0.0 : vb::Val(otText);
        const double ut = utText.isEmpty() ? 0.0 : vb::Val(utText);
        // The threshold is a percentage of the tolerance width. With 10 and tolerances of 0.2 and
        // -0.2 the limit is 10 * 0.4 / 100 = 0.04, so a deviation of 0.03 passes.
        const double limit = threshold * std::abs(ot - ut) / 100.0;
        // A deviation equal to the limit fails. With equal tolerances the limit is 0 and no
        // deviation can pass.
        const bool ok = d < limit;
        write(r, okCol, ok ? QStringLiteral("x") : QString());
        write(r, nokCol, ok ? QString() : QStringLiteral("x"));
    }
    // Looks at all rows, not just the selection, so an "x" left by an earlier comparison still
    // counts. A grid without any such mark is reported as ok, even if no row was compared this
    // time.
    bool anyNok = false;
    for (int r = 1; r < g.rows() && !anyNok; ++r)
        anyNok = g.textMatrix(r, nokCol) == QLatin1String("x");
    QString nokValue = anyNok ? QStringLiteral("ja") : QStringLiteral("nein");
    QString okValue = anyNok ? QStringLiteral("nein") : QStringLiteral("ja");
    step([&] { m_control.fieldInput().SetFeld(QStringLiteral("Mass_nok"), nokValue); });
    step([&] { m_control.fieldInput().SetFeld(QStringLiteral("Mass_ok"), okValue); });
}

}  // namespace zarp::mask

namespace zarp::mask {

namespace {
using platform::ResourceModule::ResText;

// Makes a leaf of the menu. Its codes, in order, become c1 to c5 of NormToleranzSetzen; angle
// decides whether the nominal value is asked for in a dialog.
NormMenuEntry command(const QString& caption, QStringList codes, bool angle = false)
{
    NormMenuEntry e;
    e.caption = caption;
    e.codes = std::move(codes);
    e.angle = angle;
    return e;
}

// Makes a branch. It carries no codes, and normMenuChosen does nothing for an entry without codes.
NormMenuEntry submenu(const QString& caption, std::vector<NormMenuEntry> children)
{
    NormMenuEntry e;
    e.caption = caption;
    e.children = std::move(children);
    return e;
}

/// Fine, medium, coarse, very coarse: codes 1244-1247 after the given ones.
std::vector<NormMenuEntry> classes(const QStringList& before, bool angle = false)
{
    // Each class number is both caption text and last code: {1242, 1243} leads to {1242, 1243,
    // 1244} for the first entry and ends in 1247 for the fourth.
    std::vector<NormMenuEntry> out;
    for (int k = 1244; k <= 1247; ++k)
        out.push_back(command(ResText(k), before + QStringList{QString::number(k)}, angle));
    return out;
}

/// The two DIN 16901 rows A (1325) and B (1326) of a group.
NormMenuEntry abGroup(const QString& caption, const QStringList& before)
{
    return submenu(caption, {command(ResText(1252), before + QStringList{QStringLiteral("1325")}),
                             command(ResText(1253), before + QStringList{QStringLiteral("1326")})});
}

/// DIN 6930 classes, each with its five thickness ranges 1304-1308.
std::vector<NormMenuEntry> thicknessClasses(const QStringList& before)
{
    // Adds two codes, so before may hold at most three: {1301, 1243, 1302} grows to {1301, 1243,
    // 1302, 1244, 1304}, which fills all five places.
    std::vector<NormMenuEntry> out;
    for (int k = 1244; k <= 1247; ++k) {
        std::vector<NormMenuEntry> ranges;
        for (int t = 1304; t <= 1308; ++t)
            ranges.push_back(command(ResText(t), before + QStringList{QString::number(k), QString::number(t)}));
        out.push_back(submenu(ResText(k), std::move(ranges)));
    }
    return out;
}

/// ISO 4759 class lists: caption text number and the code sent.
std::vector<NormMenuEntry> isoClasses(const QStringList& before, std::initializer_list<std::pair<int, int>> list)
{
    // Unlike in the class lists above, caption and code differ: the pair {1333, 1431} shows text
    // 1333 and sends 1431.
    std::vector<NormMenuEntry> out;
    for (const auto& [text, code] : list)
        out.push_back(command(ResText(text), before + QStringList{QString::number(code)}));
    return out;
}
}  // namespace

// Builds the whole menu as a tree on each call. Only leaves carry codes, and each leaf holds its
// complete path, so a choice can be sent without knowing its parents.
std::vector<NormMenuEntry> GridEditor::normMenu()
{
    const auto s = [](int n) { return QString::number(n); };
    std::vector<NormMenuEntry> menu;
    menu.push_back(command(ResText(1240), {s(1240)}));
    menu.push_back(command(ResText(1241), {s(1241)}));
    // The angle flag is set just for the 1249 branches, here and under 1300 and 1301; their leaves
    // take the nominal value from the dialog.
    menu.push_back(submenu(ResText(1242), {submenu(ResText(1243), classes({s(1242), s(1243)})),
                                           submenu(ResText(1248), classes({s(1242), s(1248)})),
                                           submenu(ResText(1249), classes({s(1242), s(1249)}, true))}));
    std::vector<NormMenuEntry> general, entered;
    // The captions are calculated from the code: 1321 shows 130 and 1324 shows 160. The loop
    // further down starts at 1319 with 110, so a shared code has the same caption in both.
    for (int g = 1321; g <= 1324; ++g)
        general.push_back(abGroup(QString::number(130 + (g - 1321) * 10), {s(1250), s(1251), s(g)}));
    entered.push_back(abGroup(ResText(1255), {s(1250), s(1254), s(1255)}));
    for (int g = 1319; g <= 1324; ++g)
        entered.push_back(abGroup(QString::number(110 + (g - 1319) * 10), {s(1250), s(1254), s(g)}));
    menu.push_back(submenu(ResText(1250), {submenu(ResText(1251), std::move(general)), submenu(ResText(1254), std::move(entered))}));
    menu.push_back(submenu(ResText(1300), {submenu(ResText(1243), classes({s(1300), s(1243)})),
                                           submenu(ResText(1248), classes({s(1300), s(1248)})),
                                           submenu(ResText(1249), classes({s(1300), s(1249)}, true))}));
    menu.push_back(submenu(ResText(1301),
                           {submenu(ResText(1243), {submenu(ResText(1302), thicknessClasses({s(1301), s(1243), s(1302)})),
                                                    submenu(ResText(1303), thicknessClasses({s(1301), s(1243), s(1303)}))}),
                            submenu(ResText(1248), {submenu(ResText(1302), thicknessClasses({s(1301), s(1248), s(1302)})),
                                                    submenu(ResText(1303), thicknessClasses({s(1301), s(1248), s(1303)}))}),
                            submenu(ResText(1249), classes({s(1301), s(1249)}, true))}));
    // Pairs of caption text and code, used for both 1774 and 1775. As named lists they keep their
    // elements alive until the function ends, which the loop below needs.
    const std::initializer_list<std::pair<int, int>> shafts = {{1333, 1431}, {1334, 1436}, {1335, 1437}, {1336, 1438}, {1337, 1439},
                                                               {1338, 1454}, {1339, 1455}, {1340, 1456}, {1341, 1457}};
    const std::initializer_list<std::pair<int, int>> holes = {{1342, 1570}, {1343, 1771}, {1344, 1581}, {1345, 1582}, {1346, 1583},
                                                              {1347, 1584}, {1348, 1597}, {1349, 1772}, {1350, 1773}, {1351, 1635},
                                                              {1352, 1636}, {1353, 1652}, {1354, 1668}};
    for (int norm : {1774, 1775}) {
        // The second code is not the number of the submenu's caption: entries below 1331 send
        // 1337, those below 1332 send 1336.
        menu.push_back(submenu(ResText(norm), {submenu(ResText(1331), isoClasses({s(norm), s(1337)}, shafts)),
                                               submenu(ResText(1332), isoClasses({s(norm), s(1336)}, holes))}));
    }
    // 1776 offers three entries on each side, with lists of its own instead of the shared ones.
    menu.push_back(submenu(ResText(1776), {submenu(ResText(1331), isoClasses({s(1776), s(1337)}, {{1334, 1436}, {1335, 1437}, {1336, 1438}})),
                                           submenu(ResText(1332), isoClasses({s(1776), s(1336)}, {{1777, 1634}, {1351, 1635}, {1352, 1636}}))}));
    return menu;
}

// Sends a chosen leaf to NormToleranzSetzen, with the codes padded by empty strings to five:
// {1240} becomes 1240 and four empty ones. An angle leaf with {1300, 1249, 1245} has the same
// effect as mnuNormDinWinkelMasseKlasse2_Click(2).
void GridEditor::normMenuChosen(const NormMenuEntry& entry)
{
    if (entry.codes.isEmpty())
        return;
    QStringList c = entry.codes;
    while (c.size() < 5)
        c << QString();
    // Has to be set before the call, which reads it for each row, and is cleared on both ways out.
    m_st.m_bWinkelNorm = entry.angle;
    try {
        NormToleranzSetzen(c[0], c[1], c[2], c[3], c[4]);
    } catch (...) {
        m_st.m_bWinkelNorm = false;
        throw;
    }
    m_st.m_bWinkelNorm = false;
}

}  // namespace zarp::mask
