#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::model {
class Bericht;
}
namespace zarp::foundation {
class ClsDialog;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// The attachments dialog: the attachments of the open report as a page of
/// tiles (one per attached file, in up to 24 places), with adding from the
/// folder lists, by dropping or through an open-file dialog, deleting one or
/// all, and opening one. Only Accept writes the shown files back into the
/// report's attachment list.
///
/// The page is headless; Show hands it to the dialog layer (the library's Qt
/// window, or a test's fake), which ends it with accept() or cancel().
class frmOLE_Objekte {
public:
    using Shower = std::function<void(frmOLE_Objekte&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// Most tiles on the page.
    static constexpr int kMaxObjekte = 24;
    /// Sizes in twips: a tile, the page frame and the "?" marker.
    static constexpr int kTileWidth = 1215, kTileHeight = 765;
    static constexpr int kFrameWidth = 9975, kFrameHeight = 5655;
    static constexpr int kMarkerWidth = 255, kMarkerHeight = 495;

    /// One place of the page. A freed place (deleted in the middle) is
    /// hidden and has an empty path.
    struct Tile {
        QString path;
        int left = 0, top = 0;
        int width = kTileWidth, height = kTileHeight;
        bool visible = false;
        /// "delete" when its file could not be linked.
        QString tag;
        /// The red "?" marker (its tool tip is the path) and its place.
        bool marker = false;
        int markerLeft = 0, markerTop = 0;
        /// A drawing file: it opens in the drawing window.
        bool drawing = false;
    };

    /// prompter: what the form asks the user through.

    explicit frmOLE_Objekte(platform::Prompter& prompter);
    ~frmOLE_Objekte();
    frmOLE_Objekte(const frmOLE_Objekte&) = delete;
    frmOLE_Objekte& operator=(const frmOLE_Objekte&) = delete;

    // --- set by the caller before Work ---
    model::Bericht* berBericht = nullptr;
    QString m_sArbeitsPfad;
    bool m_bGespert = false;
    /// The drawing viewer is there: a double click opens drawings in it.
    bool cadViewerDa = false;
    /// Opens the drawing window view-only on a file (modal).
    std::function<void(const QString&)> drawingOpener;

    /// 1 after Accept, 0 otherwise.
    int16_t m_iResult = 0;

    /// Builds the page from the report's attachment list.
    void Work();
    /// Shows the page modally; without a dialog layer it ends as cancelled.
    void Show();

    // --- the page as the dialog layer works it ---
    const std::vector<Tile>& tiles() const { return m_tiles; }
    int16_t anzahlObjekte() const { return int16_t(m_tiles.size()); }
    /// Paths of the places, one empty entry after the last.
    const QStringList& pfade() const { return m_sPfade; }
    /// Stand-alone desktop mode: only Cancel reacts.
    static bool standAlone();
    /// Adding, deleting and Accept are offered.
    bool editable() const { return !m_bGespert && !standAlone(); }
    /// A file was added from the file list or a tile deleted (the report
    /// control then marks the mask as changed, also after Cancel).
    bool anhangGeaendert() const { return m_bAnhangGeaendert; }

    /// Adds one file (every adding route goes through here); true when added.
    bool AddObjekt(const QString& path);
    /// Double click in the file list: the folder joined with the file name.
    bool addFromFileList(const QString& folder, const QString& name);
    /// Files dropped on the page, in order; stops at the first not added.
    void addDropped(const QStringList& paths);
    /// "Network...": the open-file dialog, then the chosen file is added.
    void addNetwork();
    /// Delete key on tile k (from 1), or its context menu's "Delete".
    void deleteTile(int k);
    /// "Delete all", after a question.
    void deleteAll();
    /// Double click (view = false) or the context menu's "View" on tile k.
    void openTile(int k, bool view);
    void accept();
    void cancel() { m_iResult = 0; }

    /// A path as it is stored: a separator doubled by joining a root folder
    /// (which ends in one) with a name becomes one; a network path keeps its
    /// two leading backslashes.
    static QString normalised(const QString& path);

private:
    platform::Prompter& m_prompter;
    bool place(size_t index);
    void linkFailed(Tile& tile, const QString& path);
    bool addChecked(const QString& path);


    std::vector<Tile> m_tiles;
    QStringList m_sPfade{QString()};
    int m_iZeileOben = 0;
    bool m_bAnhangGeaendert = false;
    // Entries the page could not show (beyond its places), with their
    // aliases: Accept keeps them after the shown ones, in their order.
    QStringList m_unshownPaths, m_unshownAliases;
    std::unique_ptr<foundation::ClsDialog> m_dlgNetz;
};

}  // namespace zarp::dialogs
