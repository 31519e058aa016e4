#pragma once

#include <QWidget>

namespace zarp::host {

/// The start window: product name, version of this build and the maker's
/// details, borderless and centred. It gives way for good to any modal
/// window (a message, a question, a file dialog) shown while it is up.
class frmSplashNew : public QWidget {
    Q_OBJECT
public:
    explicit frmSplashNew(QWidget* parent = nullptr);
    /// "Version " and the program's major, minor and revision numbers.
    static QString versionText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zarp::host
