#pragma once

#include <QString>

namespace zarp::cadimport {

/// What the drawing window reads from the report control that opened it:
/// the values the control keeps once for the whole library. The window
/// keeps no copy; it asks each time it needs one.
class CadWindowHost {
public:
    virtual ~CadWindowHost() = default;
    /// The folder for stamped drawings (the user's "CADStempelPath"); empty
    /// means the drawing's own folder.
    virtual QString stampFolder() const { return {}; }
    /// Show the drawing inverted.
    virtual bool viewInverse() const { return false; }
    /// The window unloads: a view-only window of the control is no longer open.
    virtual void viewerClosed() {}

    // --- CAD options ---
    // The options dialog changes the control's CAD settings through these:
    // the host keeps the one copy the readers and the window read, and
    // stores each change in the user's settings at once.
    /// Stores the folder for stamped drawings.
    virtual void setStampFolder(const QString&) {}
    /// The IGES reader takes every general note ("CADAlleTexte").
    virtual bool allTexts() const { return false; }
    virtual void setAllTexts(bool) {}
    /// The DXF reader follows block references ("CADBlockRef").
    virtual bool blockRefs() const { return true; }
    virtual void setBlockRefs(bool) {}
    /// Every text of a DXF block is a characteristic of its own ("CADStempelBlockAlleTexte").
    virtual bool blockAllTexts() const { return false; }
    virtual void setBlockAllTexts(bool) {}
    /// The folder file dialogs start in (the control's working folder).
    virtual QString workingFolder() const { return {}; }
};

}  // namespace zarp::cadimport
