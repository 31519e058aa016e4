#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::printform {

class FrmPosi;
class PrintForm;

/// One thing a head field puts on the page. Positions are form units (twips
/// of the form at zoom 1), font sizes points at zoom 1; each target maps
/// them to its own units.
struct HeadFieldItem {
    enum class Kind {
        Text,       ///< one line of text with its top left at (x, y)
        Fitted,     ///< a box or remark field that FitFieldText shrinks, wraps and draws into its box
        Signature,  ///< the signer's picture of a signature or date field, placed from (x, y)
    };
    Kind kind = Kind::Text;
    const FrmPosi* field = nullptr;  ///< the POS entry the item belongs to
    QString text;
    double x = 0, y = 0;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool red = false;    ///< the invalid stamp, red on the screen
    bool stamp = false;  ///< the invalid stamp or a qs9000te stamp (their own size and boldness)
};

/// What the head fields of the current page show: text, place, font and
/// stamps of every POS entry, decided once for the screen, the printer and
/// the PDF page so that all three show the same fields at the same places.
class HeadFieldLayout {
public:
    /// What really differs between the targets.
    struct Options {
        /// Printed pages set a plain field's text FONTSIZE= − SCREENSIZE=
        /// larger than the size it was fitted at (the screen shows the
        /// fitted size itself).
        bool printSizes = false;
        /// Pages the print run takes off the page count ("anzb") on
        /// continuation sheets, because the cover went out separately.
        int16_t pageCountShift = 0;
    };

    /// The items of the current page in the order of the POS entries. The
    /// sheet's measuring font is left at the last size tried.
    static std::vector<HeadFieldItem> layout(PrintForm& sheet, bool buyer, const Options& options);
};

}  // namespace zarp::printform
