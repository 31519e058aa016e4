#pragma once

#include "reportlib/printform/layout/SheetText.h"

#include <QHash>
#include <QImage>

namespace zarp::printform {

/// The report control's picture list of the form pages (g_imlToleranz),
/// shown on screen, on paper and in PDF: the tolerance-use bars by the
/// numbers ToleranceBarIndex gives (4 to 72) and the process-step pictures
/// 90 to 94 of the process flow columns. The pictures are drawn here, once
/// each, at four times their size on screen (bars 1550 x 230 twips, steps
/// 400 x 350 twips at zoom 1), and scaled when painted.
class ToleranceImageList {
public:
    /// Process-step pictures: storage, inspection, no step, transport,
    /// operation.
    static constexpr int kLager = stepPicture::kLager, kPruef = stepPicture::kPruef, kLeer = stepPicture::kLeer,
                         kTrans = stepPicture::kTrans, kVorgang = stepPicture::kVorgang;

    /// The picture of that number; a null image for a number without one.
    const QImage& ListImages(int index) const;

    /// The deviation in percent of the tolerance that bar picture n shows
    /// (the middle of its range; beyond the limits ±101) and its limit kind
    /// (0 both limits, 1 upper only, 2 lower only); false for no bar.
    static bool barOf(int index, double& percent, int& kind);

private:
    QImage draw(int index) const;
    mutable QHash<int, QImage> m_images;
};

}  // namespace zarp::printform
