#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace zarp::model {
class IReportPages;
class TeilBericht;
class Zarp;
}  // namespace zarp::model

namespace zarp::printform {

/// The pagination of one report on a sheet's definition: the part report
/// placed, the grid geometry it is placed in, the pages it takes (with the
/// continuation sheet and the offsets of the report's numbering) and where
/// each page begins.
struct FormPagination {
    std::shared_ptr<model::Zarp> m_zrpAktZarp;
    int16_t m_nTeilNr = 0;             ///< part report shown; 0 = cover sheet only
    model::TeilBericht* m_tbTeilBericht = nullptr;  ///< part report m_nTeilNr (owned by the report object)
    bool m_bNurToleranzFail = false;   ///< only defective lines are paginated and drawn
    bool m_bDruckMerkmalAuswahl = false;  ///< only lines selected for printing
    int16_t m_nAktPage = 1;
    int16_t m_nAnzPage = 1;
    int16_t m_nMerkGes = 0;

    int32_t m_lngScrollLeft = 0;       ///< active grid geometry ...
    int32_t m_lngScrollHeight = 0;
    int32_t m_lngScrollTop = 0;
    int32_t m_lngScrollwidth = 0;
    int32_t m_lngDeltaY = 0;
    int16_t m_nAnzLines = 0;
    int32_t m_lngDeltaYBem = 0;
    int32_t m_lngDeltaYNest = 0;       ///< ... up to here
    double m_dblSaveScrollTop = 0, m_dblSaveScrollHeight = 0;

    int16_t m_nFirstOffsetPages = 0;
    /// Print picture of the page being printed: the definition's print
    /// picture, ZUSATZFORM= while the continuation grid is in place and FORM=
    /// after it; its ".xml" twin is the PDF background.
    QString m_sPrintForm;
    bool m_bZusatzFormGeladen = false;
    int16_t m_iMerkmalZweiteSeite = 0;
    int16_t m_iDiff = 0;
    bool m_bRelPage = true;
    int16_t m_nGesamtSeiten = 0;
    int16_t m_nOffsetSeite = 0;

    /// Where each page of the part report paginated last begins, so that a
    /// page output starts at its page instead of walking every earlier line.
    struct PageStarts {
        const model::TeilBericht* part = nullptr;
        int16_t lines = 0;                 ///< line count when they were noted
        std::vector<int16_t> firstLine;    ///< entry p - 1: first line of page p
    };
    PageStarts m_pageStarts;
    uint64_t m_paginationCount = 0;
    /// The report that numbers the sheet's pages; asked before the sheet
    /// uses its pages, which the report may not have numbered yet.
    model::IReportPages* m_reportPages = nullptr;

    /// What a pagination from the first line depended on.
    struct PaginationInputs {
        double zoom = 0;
        const model::TeilBericht* part = nullptr;
        int16_t teilNr = 0;
        int16_t lines = 0;
        uint64_t linesFingerprint = 0;   ///< the lines' data revisions
        QString symbols;
        bool onlyDefective = false, onlySelected = false;
        int16_t linesPerPage = 0;
        int32_t rowHeight = 0, gridHeight = 0;
        int16_t columns = 0;
        bool continuation = false;
        QString font;
        double screenSize = 0;
        QString reportType;
        bool noPageBreaks = false, continuationSheets = false, pagePer1 = false, pagePer2 = false;
        bool operator==(const PaginationInputs&) const = default;
    };
    std::optional<PaginationInputs> m_paginatedFor;
};

}  // namespace zarp::printform
