#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace zarp::mask {

/// The small modal dialogs of the mask control as its field input and grid
/// editor call them: each call creates the dialog, sets its inputs, shows it
/// modally, reads its results and releases it. The widget layer supplies
/// QtMaskDialogs; tests supply FakeMaskDialogs.
class IMaskDialogs {
public:
    /// Special characters and text blocks (F8, toolbar SONDER).
    struct SonderzeichenRequest {
        QString text;               ///< the field's text
        int16_t maxLength = 0;      ///< the field's maximum length, 0 = none
        bool formLage = false;      ///< the mask uses the tolerance symbol font
        bool multiLine = false;     ///< memo field or grid cell
        std::optional<QPoint> at;   ///< screen position of the edited control
    };
    struct SonderzeichenResult {
        bool wasCancel = true;
        QString text;               ///< the edited text after OK
    };

    /// Preset a range of grid lines (grid context menu).
    struct PresetRequest {
        QStringList columns;        ///< column captions for the list
        int16_t von = 1;            ///< first line of the selection
        int16_t bis = 1;            ///< last line of the selection
        int16_t bisMax = 0;         ///< the grid's last data line
        bool allowAdd = false;      ///< the grid may get more lines
    };
    struct PresetResult {
        bool ok = false;
        int16_t mode = 1;           ///< 1 preset a text, 2 number the lines
        QString column;             ///< the column box's text
        /// The from- and to-lines of both tabs as typed: [0] "Preset", [1] "Number".
        std::array<QString, 2> von, bis;
        bool leer = false;          ///< "Generate additional blank lines"
        QString vor;                ///< mode 1: the text
        QString start, inc;         ///< mode 2: start value and increment, as typed
    };

    /// Sort a grid (grid context menu, double-click on a column caption).
    struct SortRequest {
        QStringList columns;        ///< the non-empty column captions
        int16_t column = 0;         ///< column to preselect (1-based), 0 = the first
    };
    struct SortResult {
        bool ok = false;
        QString column;             ///< the chosen caption
        int16_t art = 1;            ///< 1 alphabetical, 2 by value, 3 by date
        int16_t mode = 1;           ///< 1 ascending, 2 descending
    };

    /// Angle classes: the nominal size of the shorter leg for one line.
    struct WinkelmassResult {
        int16_t result = 0;         ///< 1 OK, -1 Cancel, 0 close box
        QString bereich;            ///< the size as typed
    };

    virtual ~IMaskDialogs() = default;

    virtual SonderzeichenResult showSonderzeichen(const SonderzeichenRequest& request) = 0;
    /// The tolerance picker on its own: the callout, "" when cancelled.
    virtual QString showLagetoleranz() = 0;
    virtual PresetResult showPreset(const PresetRequest& request) = 0;
    virtual SortResult showSort(const SortRequest& request) = 0;
    virtual WinkelmassResult showWinkelmass(const QString& merkmalsNr) = 0;
    /// The calendar for a date text: the text it gives back (the picked day
    /// as "DD.MM.YY", or what the window kept when it was closed).
    virtual QString showKalender(const QString& datum, std::optional<QPoint> at) = 0;
};

}  // namespace zarp::mask
