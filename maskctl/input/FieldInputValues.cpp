// Header field values and the data strings the host reads and writes.
#include "maskctl/input/FieldInput.h"

#include "maskctl/mask/Platzhalter.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Rek.h"
#include "maskctl/mask/Step.h"
#include "platform/text/ResourceModule.h"

#include <QCoreApplication>

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {

// Moves header field and grid values between the mask and strings in which a caret ends each item,
// and checks that mandatory fields are filled. MakeDataString and MakeSymString walk the fields in
// the same order, so values and symbols match by position; AddData relies on that order when it
// loads. Memo texts pass through EncodeMemoText and DecodeMemoText to carry their line breaks.
// Focus requests end in SetFeldFocusIntern, which setDoNotFeldFocus can hold back and later
// release. After AddData, Work uses m_bDatenGeladen to leave the focus alone.
const QString kMemoBreak = QStringLiteral("\x0B\x0C");

}  // namespace

// --- helpers -------------------------------------------------------------------

bool FieldInput::isMemo(const Feld& f) const { return f.typ == HxModes::Memo; }

// Returns 0 when the field has no definition, which the callers treat as no limit.
int16_t FieldInput::fieldLength(const Feld& f) const
{
    const EinPosi* p = m_surface->definition(f.element);
    return p ? p->Anz : 0;
}

// Tells the host the value that was really kept after AddData or SetFeld had to shorten it.
void FieldInput::raiseSetFeld(const QString& value, const QString& sym)
{
    Args a{Variant(value), Variant(sym)};
    m_control.raise(events::SetFeld, a);
}

void FieldInput::raiseVarCommand(int16_t code)
{
    Args a{Variant(code)};
    m_control.raise(events::VarCommand, a);
}

// Carets are dropped because they separate items in the data strings. Each CR LF pair becomes the
// two characters of kMemoBreak; a lone LF stays as it is.
QString FieldInput::EncodeMemoText(const QString& sText)
{
    QString s = sText;
    s.remove(u'^');
    return s.replace(QStringLiteral("\r\n"), kMemoBreak);
}

// Restores the line breaks, but not carets that EncodeMemoText removed.
QString FieldInput::DecodeMemoText(const QString& sText)
{
    QString s = sText;
    return s.replace(kMemoBreak, QStringLiteral("\r\n"));
}

// Writes each UTF-16 unit as a slash and four upper-case hex digits, hence five characters
// reserved per unit: "A" becomes "/0041". A character outside the basic plane gives two groups.
QString FieldInput::MakeHexString(const QString& sText)
{
    QString out;
    out.reserve(sText.size() * 5);
    for (QChar c : sText)
        out += u'/' + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString FieldInput::MakePlatzhalter(const QString& sText) { return Platzhalter::toNumbers(sText); }

// --- data strings ----------------------------------------------------------------

QString FieldInput::MakeDataString()
{
    QString out;
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        step([&] {
            const Feld* f = m_surface->field(k);
            if (!f)
                return;
            QString item;
            // Tested first, so a memo keeps its own text and its outer blanks whatever its symbol
            // is.
            if (isMemo(*f)) {
                // While a copy is saved, the stored content of this field is overridden in the
                // string alone; the field itself is not changed.
                item = EncodeMemoText(f->inhalt());
            } else if (f->sym == QLatin1String("ungueltig") && m_fields.m_bSourceUngueltig && m_st.m_bCopySave) {
                item = QStringLiteral("ja");
            } else if (f->sym == QLatin1String("gr_nachbem") && m_st.m_bCopyNachbem && m_st.m_bCopySave) {
                item = QStringLiteral("ja");
            } else {
                item = f->inhalt();
                item.remove(u'^');
                // Blanks only: tabs and other white space stay part of the value.
                qsizetype from = 0, to = item.size();
                // The first loop stops at the end of a value made of blanks, so from equals to and
                // the result is empty. For "  a b " the bounds are 2 and 5, giving "a b".
                while (from < to && item[from] == u' ')
                    ++from;
                while (to > from && item[to - 1] == u' ')
                    --to;
                item = item.mid(from, to - from);
            }
            out += item;
        });
        // Stands outside the step, so a field that was never made still takes its place and later
        // values keep their positions.
        out += u'^';
    }
    return out;
}

QString FieldInput::MakeSymString() const
{
    QString out;
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        if (const Feld* f = m_surface->field(k))
            out += f->sym;
        // Written for a null field too, to keep step with MakeDataString.
        out += u'^';
    }
    return out;
}

QString FieldInput::MakeScrollSymString(int16_t nGrid) const
{
    const auto def = m_surface->gridDefinition(nGrid);
    if (!def)
        return {};
    QString out;
    // Definition columns count from 0 here, while the same columns in the grid start at 1 after
    // the row header.
    for (int16_t c = 0; c < def->AnzEin(); ++c) {
        if (const auto p = def->Posi(c))
            out += p->sym;
        out += u'^';
    }
    return out;
}

QString FieldInput::GetScrollRowString(int16_t nGrid, int32_t nRow)
{
    // One column would be the row header alone, so there is no data to hand over.
    const int32_t cols = m_surface->cols(nGrid);
    if (cols < 2)
        return {};
    const auto def = m_surface->gridDefinition(nGrid);
    const bool messWerte = m_surface->messWertErfassung();
    // Singles out row 5 of grid 1 in a "psa" report without pages; there every column is read as a
    // check picture instead of text.
    const bool psaRow = messWerte && m_fields.m_sBerichtstyp.toLower() == QLatin1String("psa") && nGrid == 1 && nRow == 5 &&
                        !m_control.mask().state().m_bHasPages;
    // The picture of a check cell, read under the busy counter so that no
    // row or column change reaches the host. A picture that cannot be read
    // counts as not ticked and goes to the start log: a "ja" made up from
    // nothing would hand over a check that nobody made.
    const auto yesNo = [&](int32_t c) {
        m_surface->beginUpdate();
        std::optional<bool> yes;
        step([&] { yes = m_surface->cellShowsYes(nGrid, nRow, c); });
        m_surface->endUpdate();
        if (!yes)
            Module1::WriteStartLog(Variant(QStringLiteral("GetScrollRowString: check picture unreadable, grid %1 row %2 column %3")
                                               .arg(nGrid)
                                               .arg(nRow)
                                               .arg(c)));
        return yes.value_or(false) ? QStringLiteral("ja^") : QStringLiteral("nein^");
    };
    QString out;
    for (int32_t c = 1; c < cols; ++c) {
        step([&] {
            QString text = m_surface->cellText(nGrid, nRow, c);
            // Removed before the placeholders are converted, so a caret typed by the user cannot
            // split the cell into two items.
            text.remove(u'^');
            text = MakePlatzhalter(text);
            // Measured-value grids are settled here and never reach the column definition or
            // m_bSendeAlle.
            if (messWerte) {
                out += psaRow ? yesNo(c) : text + u'^';
                return;
            }
            // Grid column 1 belongs to definition column 0. The limit is tested before Posi is
            // asked, and a column without a definition is sent as text.
            const auto posi = def && c - 1 < DatagridEin::kMaxColumns ? def->Posi(int16_t(c - 1)) : nullptr;
            if (m_st.m_bSendeAlle && posi && posi->HxMode == HxModes::Check)
                out += yesNo(c);
            else
                out += text + u'^';
        });
    }
    return out;
}

// More than a query: through pflichtLuecken it can ask for rights, change the page and move the
// focus to the first empty header field.
bool FieldInput::CheckPflicht() { return pflichtLuecken(true).isEmpty(); }

QStringList FieldInput::pflichtLuecken(bool bNurErste)
{
    // The first gap is the one the user is taken to: a header field gets
    // the focus, its page shown first. Rights are asked field by field, in
    // mask order, up to it. Each gap is named with the tab it is on, since
    // the field may lie on a page that is not shown.
    const auto named = [this](const QString& caption, int16_t page) {
        const QString tab = m_surface->pageCaption(page);
        return tab.isEmpty() ? caption : caption + QStringLiteral(" (") + tab + u')';
    };
    QStringList gaps;
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        Feld* f = m_surface->field(k);
        if (!f)
            continue;
        bool writable = true;
        if (m_fields.m_bRightsFlag)
            writable = askCheckRight(f->sym, QStringLiteral("write"));
        // A field the user may not write is no gap, since it could not be filled. Content made of
        // blanks counts as filled.
        if (f->inhalt().isEmpty() && writable && f->Pflicht) {
            // Runs for the first gap alone, so collecting the full list does not drag the focus
            // through every empty field.
            if (gaps.isEmpty()) {
                step([&] { m_surface->selectPage(f->Seite); });
                SetFeldFocus(f->sym);
            }
            gaps << named(f->Label.trimmed().isEmpty() ? f->sym : f->Label.trimmed(), f->Seite);
            if (bNurErste)
                return gaps;
        }
    }
    for (int16_t n = 1; n <= m_surface->gridCount(); ++n) {
        const auto def = m_surface->gridDefinition(n);
        if (!def)
            continue;
        // Finds the tab of the grid through its definition line; the search ends at the first page
        // that is not 0.
        int16_t page = 0;
        for (int16_t d = 0; d < m_surface->definitionCount() && !page; ++d)
            if (const EinPosi* p = m_surface->definition(d); p && p->HxMode == HxModes::Grid && p->ObjIndex == n)
                page = p->Seite;
        // Row 0 is the caption and an entry row at the end is not data: with 5 rows, 1 to 3 are
        // checked when there is an entry row, otherwise 1 to 4. A grid without data rows has no
        // gap.
        const int32_t last = m_surface->hasAppendRow(n) ? m_surface->rows(n) - 2 : m_surface->rows(n) - 1;
        for (int16_t c = 0; c < def->AnzEin(); ++c) {
            const auto posi = def->Posi(c);
            if (!posi || !posi->NotNull)
                continue;
            for (int32_t r = 1; r <= last; ++r)
                if (m_surface->cellText(n, r, c + 1).isEmpty()) {
                    gaps << named(posi->Bez.trimmed().isEmpty() ? posi->sym : posi->Bez.trimmed(), page);
                    if (bNurErste)
                        return gaps;
                    // One empty cell is enough to name the column, so further rows are skipped.
                    break;
                }
        }
    }
    return gaps;
}

// Joins the message, the mask library's own text or else resource 1167, with one line per gap. It
// asks for the full list, so it moves the focus just as CheckPflicht does.
QString FieldInput::PflichtMeldung()
{
    const QString text = maskLib().g_sPflichtFelder.isEmpty() ? ResText(1167) : maskLib().g_sPflichtFelder;
    QStringList gaps = pflichtLuecken(false);
    if (gaps.isEmpty())
        return text;
    // Columns with the same caption on the same tab would otherwise be listed twice.
    gaps.removeDuplicates();
    return text + QStringLiteral(":\n") + gaps.join(u'\n');
}

// --- loading and single fields -----------------------------------------------------

void FieldInput::AddData(const QString& sStr, std::optional<QString>)
{
    // Values go by position; the symbol list is not used.
    try {
        Rek rek;
        common::csvSep& list = rek.Kopfdaten();
        list.setQuellstring(sStr);
        for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
            Feld* f = m_surface->field(k);
            if (!f)
                continue;
            // Fields count from 1, values from 0. The position advances even past a missing field,
            // as in MakeDataString.
            QString v = list.varis(int16_t(k - 1));
            if (isMemo(*f)) {
                f->setInhalt(DecodeMemoText(v));
                continue;
            }
            // A length of 0 or less means no limit, as for SetFeld.
            const int16_t anz = fieldLength(*f);
            // With a limit of 3, "abcde" is cut to "abc" and the host is told before the field
            // takes the value. Memos have left the loop body above and are not cut.
            if (anz > 0 && v.size() > anz) {
                v.truncate(anz);
                raiseSetFeld(v, f->sym);
            }
            f->setInhalt(v);
            if (f->EingabeKlasse == EinModes::JaNein)
                ShowJaNeinBox(k, v, false);
        }
    } catch (...) {
    }
    // Reached even after an exception, so the load counts as done; fields set before it keep their
    // new values.
    m_st.m_bDatenGeladen = true;
    // Cleared after the fields are filled, so that loading does not count as an edit by the user.
    m_fields.m_bChange = false;
}

void FieldInput::Work()
{
    // After a load the rows are numbered and the texts refreshed as after
    // building the mask, but the focus stays where the load left it.
    const bool afterLoad = m_st.m_bDatenGeladen;
    for (int16_t n = 1; n <= m_surface->gridCount(); ++n) {
        m_surface->setCurrentGrid(n);
        step([&] { m_surface->numberRows(n); });
    }
    // No grid stays current after the numbering loop has made each one current in turn.
    m_surface->setCurrentGrid(0);
    if (!afterLoad)
        step([&] { m_surface->focusFirstField(); });
    // Used up by this call, so the next Work without a load focuses the first field again.
    m_st.m_bDatenGeladen = false;
    step([&] { m_surface->refreshTexts(); });
}

// Sets the first field whose symbol matches exactly and moves the focus to it. The content is
// passed by reference, so the caller sees a shortened value as well.
void FieldInput::SetFeld(const QString& sSym, QString& sInhalt)
{
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        Feld* f = m_surface->field(k);
        if (!f || f->sym != sSym)
            continue;
        step([&] {
            const int16_t anz = fieldLength(*f);
            if (anz > 0 && sInhalt.size() > anz) {
                sInhalt.truncate(anz);
                raiseSetFeld(sInhalt, sSym);
            }
        });
        step([&] { f->setInhalt(isMemo(*f) ? DecodeMemoText(sInhalt) : sInhalt); });
        step([&] { SetFeldFocusIntern(k); });
        // The focus just given to the field goes back to the current grid when automatic
        // comparison is available.
        if (m_surface->autoVergleich())
            step([&] { m_surface->focusCurrentGrid(); });
        return;
    }
}

// Returns an empty string for an unknown symbol, the same as for an empty field. Apart from memos
// the content comes back as it is, without the trimming of MakeDataString.
QString FieldInput::GetFeld(const QString& sSym)
{
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        const Feld* f = m_surface->field(k);
        if (f && f->sym == sSym)
            return isMemo(*f) ? EncodeMemoText(f->inhalt()) : f->inhalt();
    }
    return {};
}

// Differs from SetFeld in more than the focus: case is ignored, every matching field is set, and
// shortening raises no event, though the caller's string is still cut.
void FieldInput::SetFeldNoFocus(const QString& sSym, QString& sInhalt)
{
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        Feld* f = m_surface->field(k);
        if (!f || f->sym.compare(sSym, Qt::CaseInsensitive) != 0)
            continue;
        step([&] {
            const int16_t anz = fieldLength(*f);
            if (anz > 0 && sInhalt.size() > anz)
                sInhalt.truncate(anz);
            f->setInhalt(sInhalt);
            if (m_st.m_bJaNeinDblClick)
                ShowJaNeinBox(k, sInhalt, false);
        });
    }
}

void FieldInput::SetFeldFocus(const QString& sSym)
{
    for (int16_t k = 1; k <= m_surface->fieldCount(); ++k) {
        const Feld* f = m_surface->field(k);
        if (f && f->sym == sSym) {
            step([&] { SetFeldFocusIntern(k); });
            return;
        }
    }
}

void FieldInput::SetFeldFocusIntern(int16_t nField)
{
    // While focus changes are held back just the latest request is kept: asking for field 3 and
    // then 7 leaves 7. The value -1 means none is waiting.
    if (m_st.m_bDoNotFeldFocus) {
        m_st.m_nPendingFeld = nField;
        return;
    }
    Module1::WriteStartLog(Variant(QStringLiteral("SetFocusX ") + QString::number(nField)));
    m_surface->focusField(nField);
    m_st.m_nPendingFeld = -1;
}

void FieldInput::setDoNotFeldFocus(bool value)
{
    m_st.m_bDoNotFeldFocus = value;
    if (value)
        return;
    // Pending messages run first, so the waiting focus is set after anything they do to it.
    m_surface->processEvents();
    if (m_st.m_nPendingFeld >= 0)
        SetFeldFocusIntern(int16_t(m_st.m_nPendingFeld));
}

}  // namespace zarp::mask
