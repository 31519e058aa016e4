/*
 * Keeps a list of form types with the languages released for each, and converts between that list
 * and the "^"-separated release string. The types and their languages must be added before
 * SetValues, which only marks what it finds. One row is current at a time; zeigen sets it together
 * with a flag that says whether its lists may change, and the list buttons reach their row through
 * aktiveListen, which checks that flag.
 */
#include "reportlib/dialogs/frmFormular.h"

namespace zarp::dialogs {

namespace {

frmFormular::Shower& formularShower()
{
    static frmFormular::Shower s;
    return s;
}

}  // namespace

void frmFormular::setShower(Shower s) { formularShower() = std::move(s); }

int frmFormular::AddFormular(const QString& nr, const QString& name, const QString& beschreibung)
{
    m_formulare.append(Formular{nr, name, beschreibung, false, {}, {}});
    return int(m_formulare.size() - 1);
}

void frmFormular::AddSprache(int row, const QString& name, const QString& code)
{
    // The row is the one AddFormular returned; a row outside the list is ignored.
    if (row >= 0 && row < m_formulare.size())
        m_formulare[row].vorhanden.append(Sprache{name, code});
}

// Reads "12:de:en:^" as number "12" with codes "de" and "en": the part behind the last ":" is
// dropped just like the one behind the last "^". Languages are appended to those already released,
// so the released lists should be empty at the call.
void frmFormular::SetValues(const QString& sStr)
{
    if (sStr.isEmpty())
        return;
    // Every item ends with its separator; what follows the last one is no item.
    QStringList entries = sStr.split(u'^');
    entries.removeLast();
    for (const QString& entry : entries) {
        QStringList fields = entry.split(u':');
        const QString nr = fields.takeFirst();
        // An entry without any ":" has nothing left after its number, and removeLast needs a
        // non-empty list.
        if (!fields.isEmpty())
            fields.removeLast();
        for (Formular& f : m_formulare) {
            if (f.nr != nr)
                continue;
            f.checked = true;
            for (const QString& code : fields) {
                for (const Sprache& s : f.vorhanden) {
                    if (s.code == code) {
                        f.freigegeben.append(s);
                        break;
                    }
                }
            }
        }
    }
}

void frmFormular::Work()
{
    if (m_formulare.isEmpty())
        return;
    zeigen(0);
}

void frmFormular::Show()
{
    if (formularShower())
        formularShower()(*this);
    else
        cancel();
}

// The order of the rows and of their released languages carries over. A checked type without
// languages still gets an entry, as in "7:^", which SetValues reads back as checked.
QString frmFormular::GetResult() const
{
    QString result;
    for (const Formular& f : m_formulare) {
        if (!f.checked)
            continue;
        result += f.nr + u':';
        for (const Sprache& s : f.freigegeben)
            result += s.code + u':';
        result += u'^';
    }
    return result;
}

// Needs a valid row; the callers check it. The flag is a copy of the check mark, so it has to be
// taken again whenever that mark changes.
void frmFormular::zeigen(int row)
{
    m_iAktuell = int16_t(row);
    m_bListenAktiv = m_formulare[row].checked;
    m_sLabel5 = m_formulare[row].name;
}

void frmFormular::zeileKlick(int row)
{
    if (row < 0 || row >= m_formulare.size())
        return;
    // The lists of the current type keep the state they were shown in.
    if (row != m_iAktuell)
        zeigen(row);
    m_sLabel5 = m_formulare[row].name;
}

void frmFormular::zeileHaken(int row, bool checked)
{
    if (row < 0 || row >= m_formulare.size())
        return;
    // Unchecking keeps the released languages in the row: GetResult skips them, and checking the
    // row again brings them back.
    m_formulare[row].checked = checked;
    zeigen(row);
}

// Gives the current row, or null when its lists are locked. The pointer leads into m_formulare, so
// it must not be kept across an AddFormular.
frmFormular::Formular* frmFormular::aktiveListen()
{
    if (m_iAktuell < 0 || m_iAktuell >= m_formulare.size() || !m_bListenAktiv)
        return nullptr;
    return &m_formulare[m_iAktuell];
}

void frmFormular::uebernehmen(int vorhandenRow)
{
    Formular* f = aktiveListen();
    if (!f || vorhandenRow < 0 || vorhandenRow >= f->vorhanden.size())
        return;
    const Sprache s = f->vorhanden.at(vorhandenRow);
    // One language once: rows of the same name are the same language.
    for (const Sprache& r : f->freigegeben)
        if (r.name == s.name)
            return;
    f->freigegeben.append(s);
}

void frmFormular::entfernen(int freigegebenRow)
{
    Formular* f = aktiveListen();
    if (f && freigegebenRow >= 0 && freigegebenRow < f->freigegeben.size())
        f->freigegeben.removeAt(freigegebenRow);
}

void frmFormular::alle()
{
    Formular* f = aktiveListen();
    if (!f)
        return;
    // uebernehmen skips names already released, so existing entries keep their order and the
    // missing ones follow in the order of the available list.
    for (int i = 0; i < f->vorhanden.size(); ++i)
        uebernehmen(i);
}

void frmFormular::neu()
{
    if (Formular* f = aktiveListen())
        f->freigegeben.clear();
}

void frmFormular::accept()
{
    m_iResult = 1;
}

// The edits to the lists are not undone here.
void frmFormular::cancel()
{
    m_iResult = 0;
}

}  // namespace zarp::dialogs
