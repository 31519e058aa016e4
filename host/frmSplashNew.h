#pragma once

#include <QWidget>

namespace zarp::host {

/// The start window: product name, version of this build, the company of
/// the program and the maker's details, borderless and centred.
class frmSplashNew : public QWidget {
    Q_OBJECT
public:
    explicit frmSplashNew(QWidget* parent = nullptr);
    /// "Version " and the program's major, minor and revision numbers.
    static QString versionText();
};

}  // namespace zarp::host
