#pragma once

#include "reportlib/foundation/TreeNodes.h"

#include <QString>

#include <cstdint>

namespace zarp::mask::defects {

/// The article tree of the defect history, headless: one root article and
/// the articles below it, each known by its tag. In the article mode the
/// tags carry a letter before the number ("Y" the root, "X" the others),
/// so that a click can tell the root from the articles.
class ArticleTree {
public:
    /// Adds one article line "number^name^parent number". A line without a
    /// parent replaces the whole tree by a new root; a line whose parent is
    /// not in the tree adds nothing. Throws vb::VbError 9, changing nothing,
    /// for a line of fewer than three items.
    void addLine(const QString& line, bool articleMode);

    /// The word of the command that asks the host for an article's data in
    /// a display mode other than the article mode.
    static QString commandWord(int16_t mode);

    foundation::TreeNodes& nodes() { return m_nodes; }
    const foundation::TreeNodes& nodes() const { return m_nodes; }

private:
    foundation::TreeNodes m_nodes;
};

}  // namespace zarp::mask::defects
