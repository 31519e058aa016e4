#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

/// Code lists (origins, history actions, report languages), reordering of
/// characteristic data strings, field-rights lookup and the sorts of
/// parallel arrays. They read the library-wide state bags (LibraryState.h).
namespace zarp::foundation::MessModule {

/// Fills lib<ReportTypeSettings>().HerkunftNamen with the origin names of codes 0..4
/// (texts 1643, 1644, 1645, 1646, 2291) in the current language.
void FillHerkunftNamen();

/// Origin code of an origin name: "FPART" 6, "FMEA" 5, then the names of
/// codes 1, 4, 2, 3; every other text 0.
int16_t BerichtsTypNr(const QString& sName);
/// Origin name of a code 0..6 (5 reads "FPART" while FpartModus is on); the
/// empty text for other codes.
QString BerichtsTypName(int32_t nCode);

/// Text of a change-history action code in the current language ("unknown"
/// for codes outside 1..12).
QString HistAktion(int16_t nCode);

/// Primary language number ("7", "9", "12", "10", "16") of a language name
/// in the current language; "7" when none matches.
QString SpracheId(const QString& sName);
/// Language name of one of those numbers; the empty text for others.
QString SpracheName(const QString& sId);

/// Reorders a "^"-terminated characteristic data string from the host's
/// column order (lib<FieldRights>().MerkSym) into the symbol list sSymbole.
/// Unchanged while the host has set no list; values whose symbol the list
/// lacks are dropped.
QString DatenUmsetzen(const QString& sDaten, const QString& sSymbole);
/// DatenUmsetzen of a line read as part of a larger text, written into
/// sZiel: a reader that passes the same string for every line reuses its
/// room.
void DatenUmsetzen(QStringView sDaten, const QString& sSymbole, QString& sZiel);
/// DatenUmsetzen of a line given as Latin-1 bytes, written into sZiel as
/// Latin-1 bytes: the same line the text's way makes, without widening it.
/// False, with sZiel undefined, when the line must go the text's way (a
/// value that changes on the way, or a line too long for a list).
bool DatenUmsetzen(QLatin1StringView sDaten, const QString& sSymbole, QByteArray& sZiel);

/// The right sRecht ("read" or "write") of field sFeld in
/// lib<FieldRights>().FeldRechte; field names compare without case, the last
/// matching entry decides, false without one.
bool FeldRecht(const QString& sFeld, const QString& sRecht);

/// Sorts dWerte[nVon..nBis] ascending and moves the companions sBegleit with
/// their values (nVon 0 = first, nBis 0 = last index); equal values keep
/// their order. An index outside either array leaves both unchanged.
void SortiereZahlen(QList<double>& dWerte, QStringList& sBegleit, int32_t nVon = 0, int32_t nBis = 0);
/// The same for texts, compared by character codes (a range of exactly two
/// without case); an index outside either array throws vb::VbError 9.
void SortiereText(QStringList& sWerte, QStringList& sBegleit, int32_t nVon = 0, int32_t nBis = 0);

/// Swaps two values.
template <typename T>
void Tausche(T& a, T& b)
{
    using std::swap;
    swap(a, b);
}

}  // namespace zarp::foundation::MessModule
