/*
 * Declares what the control can tell or ask its host, as Qt signals that also work as questions,
 * since a handler answers by changing the arguments. Menue owns one MenueEvents object, and its
 * raise functions name an event by dispatch id; the row for that id leads to the signal here.
 * Answers need a direct connection: a queued handler would run after the signal has returned, and
 * Qt can't queue non-const references. With several direct handlers, each sees what the earlier
 * ones wrote, and the last write stands.
 */
#pragma once

#include "platform/com/ComObject.h"
#include "platform/vb/Variant.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::mask {

/// The events of the mask control as typed signals, one per event of its
/// events interface, with the arguments in the declared order. Every
/// argument is passed by reference: a handler connected directly may write
/// it, and the control reads what was written once the signal returns.
class MenueEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The events interface: one row per event, for the control's table.
    static std::vector<com::EventInfo> eventRows();

signals:
    void SendData(QString& sStr);
    void SendMerk(QString& sStr);
    void SendMess(QString& sStr);
    void ende();
    void KataAufruf(QString& sKat, QString& sSym, QString& sStr);
    void KataDB(QString& sKat, QString& sSym, QString& sStr);
    void PrintData();
    void SetRud();
    void SetQde();
    void GetMerkMal(QString& sStr);
    void TabClick(int16_t& nIndex);
    void SendScrollData(int16_t& nBereich, QString& sStr);
    void KataFest(QString& sKat, QString& sSym, QString& sStr);
    void ButClick(int16_t& nnr, int16_t& nRow, int16_t& nCol, QString& sText, QString& sBwTyp, QString& sKatName);
    // Positions are 16-bit here and in the other grid events, so a row above 32767 can't be passed
    // on.
    void CellClick(int16_t& nPage, int16_t& nGrid, int16_t& nRow, int16_t& nCol);
    void VarCommand(int16_t& nnr);
    void ChangeFeld(QString& sStr, QString& sSym);
    void SendScrollStr(int16_t& nBereich, int16_t& nRow, QString& sStr);
    void ReBind(int16_t& nBereich);
    void EnterRow(int16_t& nRow);
    void GetHelp(QString& sSym, int16_t& nGrid);
    void CommClick(QString& sName, QString& sArg, int16_t& nGrid, QString& sArg2);
    void SharedGrid(QString& sName);
    void CheckFeld(QString& sInhalt, QString& sSym, int16_t& nTyp);
    // Unlike CheckFeld, which passes its type as the number nTyp, this signal passes it as the
    // string sTyp.
    void CheckScrollFeld(int16_t& nTab, int16_t& nRow, int16_t& nCol, QString& sInhalt, QString& sSym, QString& sTyp);
    void SaveMerk(QString& sKopf, QString& sMerk);
    void KataAdd(QString& sKat, QString& sSym, QString& sStr, int16_t& nTyp);
    void FocusCell(int16_t& Index, int16_t& nRow, int16_t& nCol);
    void KataDBTeileSuch(QString& sKat, QString& sSym, QString& sStr);
    void AktCol(int16_t& nAktCol);
    void zarpwinappquit();
    void DisplayPropertys();
    void Sperren();
    void Assistent();
    void CheckModeAlleArray(QString& sText);
    void MerkmalArray(QString& sText);
    void CheckModeAlle(int16_t& Grid, int16_t& row, int16_t& col);
    void rowcolmove(int16_t& nRow, int16_t& nCol);
    void IqsImportExport();
    void ReklamationAnlegen();
    void OLEClear();
    // Despite its prefix, m_nAktGrid is an ordinary parameter; the event table publishes the
    // argument under the same spelling.
    void Bewertung(int16_t& m_nAktGrid, int16_t& nCol);
    void doculinking();
    void GridSpalteSym(int16_t& col, int16_t& aktgrid, QString& sym, int16_t& Mode);
    void ChangeLbnr(QString& sStr);
    void ZoomAktRow(int16_t& row);
    // The signal returns nothing, so a handler's answer can only come back through these two
    // strings.
    void CheckRight(QString& strField, QString& strRight);
    void Block(int16_t& iIndex, int16_t& iMode);
    void GetSperrMode(int16_t& iIndex);
    void SetFeld(QString& sStr, QString& sSym);
    void KataAufrufMemo(QString& sKat, QString& sSym, QString& sStr);
    void SetScrollValue(int16_t& iIndex, int16_t& nRow, int16_t& nCol, QString& sStr);
    // nMode is the one bool among the arguments; the others are int16_t or QString.
    void DeleteRow(int16_t& nRow, bool& nMode, QString& strPosNr);
    void MandantenUmbuchen();
    void ClearTeilbericht(int16_t& nIndex);
};

}  // namespace zarp::mask
