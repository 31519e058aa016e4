#pragma once

#include "platform/cad/formats/FormatLimits.h"
#include "platform/vb/Variant.h"
#include "reportlib/formats/cad/CadReader.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::cadimport {

/// What the IGES reader takes from the report control's settings. The
/// control holds the settings; its caller copies them in when it creates a
/// reader for an import. The defaults are those of the settings.
struct IgesImportOptions {
    /// Every general note of the drawing is a characteristic, not only the
    /// one after a dimension, line or label (setting "CADAlleTexte").
    bool alleTexte = false;
};

/// The IGES drawing reader: one characteristic per general note (entity
/// 212) that follows a dimension, line or label entity, with nominal value,
/// tolerances, unit, position, rotation, font and the note's directory
/// entry. Callers use one reader per file; a second import appends.
class clsIGES : public CadReader {
    Q_OBJECT
public:
    /// prompter: where a drawing without a unit and a temporary file it cannot
    /// remove are reported.
    explicit clsIGES(platform::Prompter& prompter, IgesImportOptions options = {});
    ~clsIGES() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const IgesImportOptions& options() const { return m_options; }

    /// The parameters of the global section, item k = parameter k+1;
    /// Empty until a directory record was read.
    vb::Variant Headerarray() const;
    void letHeaderarray(const vb::Variant& value);
    /// Both directory lines of every general note, in file order, with one
    /// spare empty item at the top.
    vb::Variant Zeilenarray() const;
    void letZeilenarray(const vb::Variant& value);

    QString KoordinatenSystemTyp() const { return QStringLiteral("IGES"); }
    /// The unit of the whole drawing from the units flag (parameter 14):
    /// "INCH", "mm", "m", "cm" or empty; type mismatch before any
    /// directory record was read.
    QString GesamtEinheit() const;
    /// The version flag (parameter 23) as written; empty with fewer
    /// parameters; type mismatch before any directory record was read.
    QString IgesVersion() const;

    /// Reads the drawing and adds a record per taken general note; true
    /// when the reading has ended. Fails (vb::VbError) on an unreadable,
    /// truncated or oversized file; records taken before stay.
    bool IGES_Import(const vb::Variant& File);
    bool importFile(const QString& path);
    /// The same over bytes already read; `name` names the drawing in messages.
    bool importBytes(const QByteArray& bytes, const QString& name = {});

    /// Kept for callers of the interface; nothing in the system calls them.
    bool OpenTempFiles();
    int16_t Stempeln(int16_t MerkmalNr);
    bool WriteEnd() { return true; }

private:
    class Import;

    QString unitOf(const QString& flag) const;
    const QStringList& header() const;
    void TempDateienLoeschen();

    platform::Prompter& m_prompter;
    IgesImportOptions m_options;
    std::optional<QStringList> m_header;
    QStringList m_zeilen{QString()};
    bool m_bNotizErwartet = false;
    vb::Variant m_vDateiNr1;
    vb::Variant m_vDateiNr2;
};

}  // namespace zarp::cadimport
