// Web links: the four link labels, which light up under the mouse, and the tray's
// site items.
#include "core/link_targets.h"
#include "platform/desktop/open_link.h"
#include "platform/qt_text.h"
#include "ui/colours.h"
#include "ui/muZinpod.h"
#include "ui/widgets/click_label.h"

using link_targets::linkTarget;
using link_targets::Role;

void TfrmZinpod::connectLinkLabel(ClickLabel* label, void (TfrmZinpod::*click)(),
                                  void (TfrmZinpod::*enter)(), void (TfrmZinpod::*leave)())
{
    connect(label, &ClickLabel::clicked, this, click);
    connect(label, &ClickLabel::mouseEntered, this, enter);
    connect(label, &ClickLabel::mouseLeft, this, leave);
}

void TfrmZinpod::OpenLink(std::u16string_view address)
{
    openLink(toQString(address));
}

void TfrmZinpod::lbADLineClick()
{
    OpenLink(linkTarget(Role::MakerHome));
}

void TfrmZinpod::lbUpdateClick()
{
    OpenLink(linkTarget(Role::ProductPage));
}

void TfrmZinpod::lbGoGIFClick()
{
    OpenLink(linkTarget(Role::EmoticonPost));
}

void TfrmZinpod::lbEmoticonsLinksClick()
{
    OpenLink(linkTarget(Role::EmoticonPost));
}

void TfrmZinpod::pmGIFEmoticonsClick()
{
    OpenLink(linkTarget(Role::EmoticonPost));
}

void TfrmZinpod::pmPandadogClick()
{
    OpenLink(linkTarget(Role::PandadogEmoticons));
}

void TfrmZinpod::pmOnionClick()
{
    OpenLink(linkTarget(Role::OnionEmoticons));
}

void TfrmZinpod::pmRabbitClick()
{
    OpenLink(linkTarget(Role::RabbitEmoticons));
}

void TfrmZinpod::pmYojoClick()
{
    OpenLink(linkTarget(Role::YojoEmoticons));
}

void TfrmZinpod::lbADLineMouseEnter()
{
    lbADLine->setTextColour(kFrameBlue);
}

void TfrmZinpod::lbADLineMouseLeave()
{
    lbADLine->setTextColour(kSilver);
}

void TfrmZinpod::lbUpdateMouseEnter()
{
    lbUpdate->setTextColour(kFrameBlue);
}

void TfrmZinpod::lbUpdateMouseLeave()
{
    lbUpdate->setTextColour(kSilver);
}

void TfrmZinpod::lbGoGIFMouseEnter()
{
    lbGoGIF->setTextColour(kFrameBlue);
}

void TfrmZinpod::lbGoGIFMouseLeave()
{
    lbGoGIF->setTextColour(Qt::black);
}

void TfrmZinpod::lbEmoticonsLinksMouseEnter()
{
    lbEmoticonsLinks->setTextColour(kFrameBlue);
}

void TfrmZinpod::lbEmoticonsLinksMouseLeave()
{
    lbEmoticonsLinks->setTextColour(Qt::black);
}
