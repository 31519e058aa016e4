/*
 * Keeps the state of a modal entry form for a self-defined balloon and leaves its display to one
 * presenter callback shared by all instances. Edits sit in the txt fields until OK copies them to
 * the m_str results; Cancel leaves those results as they were.
 */
#include "reportlib/formats/cad/window/frmCADFreiStempeln.h"

#include "common/MessModuleValues.h"

namespace zarp::cadimport {

QString frmCADFreiStempeln::caption() { return QString::fromUtf8("Selbstdefinierter Stempel"); }

namespace {
frmCADFreiStempeln::Presenter& freeBalloonPresenter()
{
    static frmCADFreiStempeln::Presenter p;
    return p;
}
}  // namespace

frmCADFreiStempeln::frmCADFreiStempeln(QObject* parent) : QObject(parent) {}

frmCADFreiStempeln::~frmCADFreiStempeln() = default;

void frmCADFreiStempeln::setPresenter(Presenter presenter) { freeBalloonPresenter() = std::move(presenter); }
const frmCADFreiStempeln::Presenter& frmCADFreiStempeln::presenter() { return freeBalloonPresenter(); }

void frmCADFreiStempeln::Form_Load() { txtStempelNr = m_strStempelNr; }

void frmCADFreiStempeln::btnOK_Click()
{
    // Results are complete before hideRequested goes out, so a directly connected slot can already
    // read them.
    m_strStempelNr = txtStempelNr;
    m_strSollwert = txtSollwert;
    m_strOT = txtOT;
    m_strUT = txtUT;
    m_strEinheit = txtEinheit;
    m_strMerkBez = txtMerkBez;
    m_iResult = 1;
    m_visible = false;
    emit hideRequested();
}

void frmCADFreiStempeln::btnCancel_Click()
{
    m_iResult = -1;
    m_visible = false;
    emit hideRequested();
}

void frmCADFreiStempeln::decimalKey(int16_t& KeyAscii)
{
    // Zeroing the by-reference key code tells the caller to drop the keystroke.
    if (!common::MessModule::TasteDezimal(KeyAscii))
        KeyAscii = 0;
}

void frmCADFreiStempeln::showModal()
{
    Form_Load();
    m_visible = true;
    // With no presenter set, the form counts as cancelled and m_iResult becomes -1.
    if (const Presenter& p = presenter()) {
        p(*this);
        m_visible = false;
        return;
    }
    btnCancel_Click();
}

}  // namespace zarp::cadimport
