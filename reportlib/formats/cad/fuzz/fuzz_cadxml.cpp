// CAD-XML test plans: any bytes, read once as a plan file and once as the
// text the CAD control hands back. Besides crashes: failures are only the
// reader's own, every record names the head's drawing in lower case, a z of
// "0.0" never comes through, the open record stays empty, and the file an
// external entity points to is never read into a record.
#include "fuzz/FuzzEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/formats/cad/cadxml/clsCADXML.h"

#include <QFile>

namespace {

const QString kSecret = QStringLiteral("FUZZ-SECRET-7f3a");

/// The records one import added, from index `first` on.
void check(const zarp::cadimport::clsCADXML& reader, int32_t first)
{
    const zarp::cadimport::CadRecordList& list = reader.records();
    const int32_t n = list.top();
    for (int32_t i = first; i < n; ++i) {
        const zarp::cadimport::clsCADData& r = list.at(i);
        // One import names one drawing; the file and the text of the same
        // bytes may decode it apart (the file's declared encoding).
        if (r.m_strZeichnung != list.at(first).m_strZeichnung || r.m_strZeichnung != r.m_strZeichnung.toLower())
            zarp::fuzz::fail("a record names another drawing", r.m_strZeichnung);
        if (r.ZKoordinate == u"0.0")
            zarp::fuzz::fail("a z of 0.0 came through");
        const QString fields[] = {r.MerkmalBezeichnung, r.MerkmalsTyp, r.sollwert, r.ot, r.ut, r.Einheit, r.XKoordinate,
                                  r.YKoordinate, r.ZKoordinate, r.EntityNumber, r.m_strZeichnung};
        for (const QString& f : fields)
            if (f.contains(kSecret, Qt::CaseInsensitive))
                zarp::fuzz::fail("an external entity was read");
    }
    const zarp::cadimport::clsCADData& open = list.at(n);
    if (!open.sollwert.isEmpty() || !open.m_strZeichnung.isEmpty() || !open.XKoordinate.isEmpty())
        zarp::fuzz::fail("the open record holds a value");
    if (reader.CAD_FilePath.contains(kSecret, Qt::CaseInsensitive))
        zarp::fuzz::fail("an external entity named the drawing");
}

void import(zarp::cadimport::clsCADXML& reader, const QString& source, int16_t mode)
{
    const int32_t first = reader.records().top();
    try {
        reader.CADXML_Import(source, mode);
    } catch (const zarp::vb::VbError&) {
        // The reader's failures (no head, a missing position value, a bad
        // number, a plan too large) are its answer; anything else escapes.
    }
    check(reader, first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    static const bool secretWritten = [] {
        const QByteArray secret = kSecret.toUtf8() + '\n';
        zarp::fuzz::writeInput(QStringLiteral("secret.txt"), reinterpret_cast<const uint8_t*>(secret.constData()), size_t(secret.size()));
        return true;
    }();
    Q_UNUSED(secretWritten);
    const QString file = zarp::fuzz::writeInput(QStringLiteral("plan.xml"), data, size);
    zarp::cadimport::clsCADXML reader;
    import(reader, file, 0);
    import(reader, QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), 1);
    return 0;
}
