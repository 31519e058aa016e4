#pragma once

#include "reportlib/formats/cad/CadReader.h"

#include <QString>

#include <cstdint>

namespace zarp::cadimport {

/// Reads a CAD-XML test plan: the drawing the plan belongs to and one record
/// per characteristic (number, type, description, nominal value,
/// tolerances, unit, position and view object). The CAD-XML imports read
/// the records by index and, after a file import, the drawing's path.
class clsCADXML : public CadReader {
    Q_OBJECT
public:
    clsCADXML() = default;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// Mode 0: `sFile` is the path of the plan; mode 1: `sFile` is the XML
    /// text itself. Appends one record per characteristic and returns true;
    /// fails (vb::VbError) for a plan that cannot be read, one without
    /// test_plan_head/drawing_file, an incomplete drawing_position, a
    /// characteristic number that is no 16-bit number or a characteristic
    /// beyond the 32767 a list counts (overflow), keeping the records
    /// completed before the failure. Mode 0 also sets CAD_FilePath.
    bool CADXML_Import(const QString& sFile, int16_t nMode);

    /// Path of the drawing the last file import named (empty before); a
    /// relative one is taken from the plan's folder.
    QString CAD_FilePath;
    /// The plan named that drawing by an absolute path.
    bool CAD_FilePathAbsolut = false;
};

}  // namespace zarp::cadimport
