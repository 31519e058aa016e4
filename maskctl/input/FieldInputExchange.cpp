// The hand-over of the whole mask to the host, the exchange file and the
// previous-entry file.
#include "maskctl/input/FieldInput.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/FilePass.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "common/modTextFile.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {

constexpr int32_t kTextSaveFirst = 1021;
/// "The exchange file cannot be read:" followed by its name.
constexpr int32_t kTextExchangeUnreadable = 1850;

void traceSent(const char* what, const QString& s)
{
    Module1::WriteStartLog(Variant(QStringLiteral("SendeAlleDaten: ") + QLatin1String(what) + s + QStringLiteral("\r\n") +
                                   FieldInput::MakeHexString(s) + QStringLiteral("\r\n")));
}

}  // namespace

int32_t FieldInput::lastDataRow(int16_t grid, bool forHost) const
{
    // The host gets every row of a grid with a row limit; the trailing entry
    // row of a grid that keeps one is never data otherwise.
    if (forHost && !m_surface->gridMaxRows(grid).isEmpty())
        return m_surface->rows(grid) - 1;
    return m_surface->hasAppendRow(grid) ? m_surface->rows(grid) - 2 : m_surface->rows(grid) - 1;
}

void FieldInput::message(const QString& text)
{
    m_control.prompter().message(text, m_st.m_sMsgTitel, platform::Prompter::Buttons::OkOnly);
}

void FieldInput::SendeAlleDaten()
{
    step([&] {
        QString s = MakeDataString();
        traceSent("SendData:", s);
        Args a{Variant(s)};
        m_control.raise(events::SendData, a);
    });
    m_st.m_bSendeAlle = true;
    for (int16_t n = 1; n <= m_surface->gridCount(); ++n) {
        int32_t last = 0;
        step([&] { last = lastDataRow(n, true); });
        for (int32_t r = 1; r <= last; ++r) {
            QString row;
            step([&] { row = GetScrollRowString(n, r).replace(QStringLiteral("\r\n"), QStringLiteral("\x0B\x0C")); });
            step([&] { traceSent("SendScrollData:", row); });
            step([&] {
                Args a{Variant(n), Variant(row)};
                m_control.raise(events::SendScrollData, a);
            });
            step([&] {
                Args a{Variant(n), Variant(int16_t(r)), Variant(row)};
                m_control.raise(events::SendScrollStr, a);
            });
        }
    }
    m_st.m_bSendeAlle = false;
    if (m_st.m_bBerichtModus)
        step([&] {
            Args a{Variant(QStringLiteral("HXMENUE_ENDE"))};
            m_control.raise(events::SendData, a);
        });
}

void FieldInput::MerkSave()
{
    if (m_st.m_bBerichtModus) {
        Args a{Variant(MakeDataString()), Variant(QString())};
        m_control.raise(events::SaveMerk, a);
        return;
    }
    if (m_surface->currentGrid() != m_st.m_nSaveGridNr)
        return;
    Args a{Variant(MakeDataString()), Variant(GetScrollRowString(m_surface->lastRowGrid(), m_surface->lastRow()))};
    m_control.raise(events::SaveMerk, a);
}

ExchangeFile::Content FieldInput::exchangeContent() const
{
    ExchangeFile::Content c;
    c.headerSymbols = MakeSymString();
    c.headerData = const_cast<FieldInput*>(this)->MakeDataString();
    for (int16_t n = 1; n <= m_surface->gridCount(); ++n) {
        ExchangeFile::Grid g;
        g.symbols = MakeScrollSymString(n);
        const int32_t cols = m_surface->cols(n);
        const int32_t last = lastDataRow(n, false);
        for (int32_t r = 1; r <= last; ++r) {
            QString line;
            for (int32_t col = 1; col < cols; ++col)
                line += ExchangeFile::storeCell(m_surface->cellText(n, r, col)) + u'^';
            g.rows << line;
        }
        c.grids.push_back(std::move(g));
    }
    return c;
}

void FieldInput::SaveDataToFile(const QString& sFile)
{
    // The whole file is made first and then put in place of the old one, so
    // that a failure leaves the old file as it was.
    QString error;
    try {
        const QByteArray bytes = ExchangeFile::write(exchangeContent());
        if (platform::AtomicFile::write(common::modTextFile::nativePath(sFile), bytes, &error))
            return;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    message(error);
}

void FieldInput::ReadDataFromFile(const QString& sFile)
{
    // The file is read before the mask is cleared: a missing or unreadable
    // file leaves the mask as it was.
    QString error;
    const auto text = platform::TextFile::read(common::modTextFile::nativePath(sFile), &error);
    if (!text) {
        message(platform::ResourceModule::ResText(kTextExchangeUnreadable) + u' ' + sFile);
        return;
    }
    try {
        Clear();
        for (const ExchangeFile::Entry& e : ExchangeFile::read(*text)) {
            if (e.kind == ExchangeFile::Entry::Kind::Header)
                AddData(e.text, e.symbols);
            else
                m_surface->addScroll(int16_t(e.grid), e.text, e.symbols);
        }
        Work();
    } catch (...) {
        message(platform::ResourceModule::ResText(kTextSaveFirst));
    }
}

void FieldInput::SetF2Feld()
{
    // Only a plain report-type key names a file, and only inside the tmp folder.
    const auto path = Module1::PreviousEntryFile(m_fields.m_sF2pfad, m_fields.m_sBerichtstyp);
    struct stat st;
    if (!path || platform::FilePass::stat(*path, &st) != 0)
        return;
    const auto lines = platform::TextFile::readLines(*path);
    if (!lines)
        return;
    for (qsizetype k = 0; k < lines->size(); ++k) {
        const QString& line = lines->at(k);
        if (k == 0 && line != m_fields.m_sBerichtstyp)
            return;
        if (k > 32767)
            return;
        if (!line.isEmpty())
            previousEntries().setVaris(int16_t(k), line);
    }
}

}  // namespace zarp::mask
