/*
 * Runs each dialog as a local form: forget the hook's focus, create the form, hand over the
 * inputs, run it modally and copy the results out before the form is destroyed on return. Inputs
 * go partly into the form's model and partly into its widgets, and the order of these steps
 * differs by form.
 */
#include "maskctl/mask/dialogs/QtMaskDialogs.h"

#include "maskctl/mask/MaskHook.h"

#include "maskctl/mask/dialogs/frmExtraCharInput.h"
#include "maskctl/mask/dialogs/frmKalender.h"
#include "maskctl/mask/dialogs/frmLagetoleranz.h"
#include "maskctl/mask/dialogs/frmSort.h"
#include "maskctl/mask/dialogs/frmVor.h"
#include "maskctl/mask/dialogs/frmWinkelmass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zarp::mask {

// Each dialog starts with no text box taking the characters typed in it.

IMaskDialogs::SonderzeichenResult QtMaskDialogs::showSonderzeichen(const SonderzeichenRequest& request)
{
    menueHook().ForgetHookFocus();
    frmExtraCharInput form(m_prompter, m_owner);
    ExtraCharInputModel& m = form.model();
    m.m_bMultiLine = request.multiLine;
    m.m_strText = request.text;
    m.m_bFormLage = request.formLage;
    m.m_nMaxLength = request.maxLength;
    // For this form the model is filled before Form_Load; the preset and sort forms are loaded
    // first and filled afterwards.
    form.Form_Load();
    if (request.at)
        form.move(*request.at);
    form.exec();
    // The model's text is the one being edited, so on cancel the caller gets the request's text
    // instead.
    return {m.m_bWasCancel, m.m_bWasCancel ? request.text : m.m_strText};
}

QString QtMaskDialogs::showLagetoleranz()
{
    menueHook().ForgetHookFocus();
    frmLagetoleranz form(m_owner);
    form.showModal();
    return form.model().m_strResult;
}

IMaskDialogs::PresetResult QtMaskDialogs::showPreset(const PresetRequest& request)
{
    menueHook().ForgetHookFocus();
    frmVor form(m_owner);
    form.Form_Load();
    form.comList->clear();
    // Set before the to-lines, because VorModel::bisChanged compares a to-line with this limit.
    form.model().m_nBisMax = request.bisMax;
    for (int tab = 0; tab < 2; ++tab) {
        form.txtVon[size_t(tab)]->setText(QString::number(request.von));
        form.txtBis[size_t(tab)]->setText(QString::number(request.bis));
    }
    form.comList->addItems(request.columns);
    form.comList->setCurrentIndex(request.columns.isEmpty() ? -1 : 0);
    // While m_bAllowAdd is false, bisChanged leaves the blank-lines box alone.
    form.model().m_bAllowAdd = request.allowAdd;
    form.exec();
    // Must precede the reads from the model below. It runs after a cancel as well, so callers go
    // by r.ok.
    form.collect();
    const VorModel& m = form.model();
    PresetResult r;
    r.ok = m.m_bOK;
    r.mode = m.m_nMode;
    r.column = form.comList->currentText();
    r.von = m.txtVon;
    r.bis = m.txtBis;
    r.leer = m.chkLeer;
    r.vor = m.txtVor;
    r.start = m.txtStart;
    r.inc = m.txtInc;
    return r;
}

IMaskDialogs::SortResult QtMaskDialogs::showSort(const SortRequest& request)
{
    menueHook().ForgetHookFocus();
    frmSort form(m_owner);
    form.Form_Load();
    form.comList->clear();
    form.comList->addItems(request.columns);
    // The model needs its own copy of the captions, since chosenColumn indexes this list and not
    // the combo box.
    form.model().columns = request.columns;
    form.comList->setCurrentIndex(request.columns.isEmpty() ? -1 : 0);
    // The column counts from 1 within the passed captions: 2 selects index 1. With 0 the first
    // entry set above stays.
    if (request.column > 0)
        form.SelectList(request.column);
    form.exec();
    const SortModel& m = form.model();
    return {m.m_bOK, form.comList->currentText(), m.m_nArt, m.m_nMode};
}

IMaskDialogs::WinkelmassResult QtMaskDialogs::showWinkelmass(const QString& merkmalsNr)
{
    menueHook().ForgetHookFocus();
    frmWinkelmass form(m_owner);
    form.model().m_strMerkmalsNr = merkmalsNr;
    form.showModal();
    // The typed size is returned after cancel too; result tells whether it counts.
    return {form.model().m_iResult, form.txtBereich->text()};
}

QString QtMaskDialogs::showKalender(const QString& datum, std::optional<QPoint> at)
{
    menueHook().ForgetHookFocus();
    frmKalender form(m_owner);
    if (at)
        form.move(*at);
    form.setDatum(datum);
    form.exec();
    return form.Datum();
}

}  // namespace zarp::mask
