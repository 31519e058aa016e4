#pragma once

#include "reportlib/model/IndexedTable.h"

#include <QString>

#include <cstdint>

namespace zarp::model {

/// One named schema of the Excel exchange files (one NAME= block): its
/// settings and seven tables describing its rows and mappings. The caller
/// sets the index field of a table before reading or writing it and grows
/// the table itself (redim...).
class SchemaSyntax {
public:
    int16_t rowindex = 0;
    int16_t mapindex = 0;
    int16_t anzeigeindex = 1;
    int16_t uebernahmeindex = 1;
    int16_t artindex = 0;
    int16_t wertartindex = 0;
    int16_t wertartfeldindex = 0;
    QString m_sType;           ///< "import" or "export"
    QString m_sVorlageDatei;   ///< template workbook (VORLAGE=)
    QString m_sName;           ///< schema name (NAME=)
    QString m_sArt;            ///< schema kind (ART=)
    int16_t m_iAnfangsZeile = 0;  ///< first worksheet row (STARTZEILE=)
    QString m_sHauptSpalte;    ///< main column (STARTSPALTE=)
    bool m_bExcelSperre = true;   ///< protect the written sheet (SPERRE=)

    QString TransArrayWertArt() const { return m_wertArt.get(wertartindex); }
    void setTransArrayWertArt(const QString& v) { m_wertArt.set(wertartindex, v); }
    QString TransArrayWertArtFeld() const { return m_wertArtFeld.get(wertartfeldindex); }
    void setTransArrayWertArtFeld(const QString& v) { m_wertArtFeld.set(wertartfeldindex, v); }
    QString TransArrayArt() const { return m_art.get(artindex); }
    void setTransArrayArt(const QString& v) { m_art.set(artindex, v); }
    QString TransArrayRow() const { return m_row.get(rowindex); }
    void setTransArrayRow(const QString& v) { m_row.set(rowindex, v); }
    QString TransArrayMap() const { return m_map.get(mapindex); }
    void setTransArrayMap(const QString& v) { m_map.set(mapindex, v); }
    int16_t TransArrayAnzeige() const { return m_anzeige.get(anzeigeindex); }
    void setTransArrayAnzeige(int16_t v) { m_anzeige.set(anzeigeindex, v); }
    int16_t TransArrayUebernahme() const { return m_uebernahme.get(uebernahmeindex); }
    void setTransArrayUebernahme(int16_t v) { m_uebernahme.set(uebernahmeindex, v); }

    int16_t uboundTransArrayRow() const { return m_row.ubound(); }
    int16_t uboundTransArrayMap() const { return m_map.ubound(); }
    int16_t uboundTransArrayAnzeige() const { return m_anzeige.ubound(); }
    int16_t uboundTransArrayUebernahme() const { return m_uebernahme.ubound(); }
    int16_t uboundTransArrayArt() const { return m_art.ubound(); }
    int16_t uboundTransArrayWertArt() const { return m_wertArt.ubound(); }
    int16_t uboundTransArrayWertArtFeld() const { return m_wertArtFeld.ubound(); }

    void redimTransArrayRow() { m_row.redim(rowindex); }
    void redimTransArrayMap() { m_map.redim(mapindex); }
    void redimTransArrayAnzeige() { m_anzeige.redim(anzeigeindex); }
    void redimTransArrayUebernahme() { m_uebernahme.redim(uebernahmeindex); }
    void redimTransArrayArt() { m_art.redim(artindex); }
    void redimTransArrayWertArt() { m_wertArt.redim(wertartindex); }
    void redimTransArrayWertArtFeld() { m_wertArtFeld.redim(wertartfeldindex); }

private:
    IndexedTable<QString> m_row;
    IndexedTable<QString> m_map;
    IndexedTable<int16_t> m_anzeige;
    IndexedTable<int16_t> m_uebernahme;
    IndexedTable<QString> m_art;
    IndexedTable<QString> m_wertArt;
    IndexedTable<QString> m_wertArtFeld;
};

}  // namespace zarp::model
