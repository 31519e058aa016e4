#pragma once

#include "reportlib/model/clsFormular.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zarp::settings {

/// What a caller hands the title-line and selection-list dialog and reads
/// back from it. Lists of variables and labels are "$"-separated with a
/// final "$"; the mandatory symbols "^"-separated with a final "^".
struct TitelDialogCall {
    QString m_sQuellVaris;
    QString m_sQuellLbls;
    QString m_sDefVaris;
    QString m_sZielVaris;   ///< in: the current list; out: the accepted list
    QString m_sPflichtSyms;
    QString strReturn;      ///< "-1" when the user gave up (Cancel or the close box)
};

/// The form-type release dialog: the list it offers, the release it shows
/// at first, and the release and result code it ends with.
struct FormularDialogCall {
    QList<std::shared_ptr<model::clsFormular>> formulare;
    QString release;        ///< SetValues before the dialog opens
    QString result;         ///< GetResult after it closed, whichever button closed it
    int16_t m_iResult = 0;  ///< 1 after Accept
};

/// The report-type update notice.
struct UpdateNoticeCall {
    QString reportName;
    QString clientVersion;
    QString serverVersion;
    bool Update = false;    ///< true: warning form with "Update Now" and "Transfer later"
    bool m_bNeu = false;    ///< out: transfer the new version now
};

/// The modal dialogs that the settings members open. Each is empty until
/// the library's dialogs install themselves; a caller treats an empty one
/// as "not available". Tests put fakes here.
struct SettingsDialogs {
    std::function<void(TitelDialogCall&)> titel;
    std::function<void(FormularDialogCall&)> formular;
    std::function<void(UpdateNoticeCall&)> update;
    /// The library's about box; `system` shows the system information too.
    std::function<void(bool system)> about;
};

/// The one set of dialog seams of the report library.
SettingsDialogs& settingsDialogs();

}  // namespace zarp::settings
