/*
 * Drives a header text block that draws onto a shared picture, converting the width from twips to
 * pixels, never below zero.
 */
#include "maskctl/defects/KopfBlock.h"

#include "maskctl/mask/HeaderTextBlock.h"

namespace zarp::mask::defects {

BoxedKopfBlock::BoxedKopfBlock() : m_text(newHeaderTextBlock()), m_picture(std::make_shared<foundation::DisplayPicture>())
{
    m_text->SetPicBox(m_picture);
}

void BoxedKopfBlock::setWidth(int32_t twips) { m_picture->setWidth(std::max(0, twips / foundation::DisplayPicture::kTwipsPerPixel)); }

}  // namespace zarp::mask::defects
