#pragma once

#include <QString>
#include <QStringList>

namespace zarp::foundation {

/// One control of a headless dialog as its window shows it: the model
/// changes these fields, the window draws them and hands every action back.
struct DialogControl {
    QString text;            ///< caption or box text
    bool enabled = true;
    bool visible = true;
    bool value = false;      ///< option selected, box ticked
    bool bold = false;       ///< option caption in bold
    QStringList items;       ///< entries of a list or combo
    int index = -1;          ///< selected entry (0-based), -1 none
};

}  // namespace zarp::foundation
