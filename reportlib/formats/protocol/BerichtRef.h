#pragma once

#include <QObject>

namespace zarp::model {
class Bericht;
}

namespace zarp::protocol {

/// The open report as an object that late-bound callers hand to the STA
/// and DFQ readers' "Bericht". It refers to the report without owning it:
/// the caller keeps the report open until the reader has imported.
class BerichtRef : public QObject {
public:
    explicit BerichtRef(const model::Bericht* bericht) : m_bericht(bericht) {}
    const model::Bericht* bericht() const { return m_bericht; }

private:
    const model::Bericht* m_bericht;
};

}  // namespace zarp::protocol
