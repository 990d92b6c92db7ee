// The window's fixed frame: header band, clear pictures, the picture and tips
// pages, and the status bar.
#include "ui/colours.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/muZinpod.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/shape.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

void TfrmZinpod::createHeaderBand()
{
    shape(this, "Shape1", Shape::Kind::Rectangle, Qt::white, Qt::white, QRect(0, 0, 494, 149));
    shape(this, "Shape2", Shape::Kind::RoundRectangle, Qt::white, kFrameBlue,
          QRect(18, 32, 458, 106));
    label(this, "Label1", QRect(18, 9, 43, 14), QStringLiteral("진포드 "))
        ->setFont(tahoma(12, true));
    lbVer = label(this, "lbVer", QRect(68, 9, 19, 14), QStringLiteral("Ver"));
    lbADLine = linkLabel(this, "lbADLine", QRect(341, 8, 72, 14), QStringLiteral("소르벨란닷컴"),
                         QStringLiteral("개발자 홈페이지 방문하기"), kSilver, Qt::AlignRight);
    connectLinkLabel(lbADLine, &TfrmZinpod::lbADLineClick, &TfrmZinpod::lbADLineMouseEnter,
                     &TfrmZinpod::lbADLineMouseLeave);
    shape(this, "Shape3", Shape::Kind::DottedLine, Qt::transparent, kSilver, QRect(422, 9, 1, 14));
    lbUpdate = linkLabel(this, "lbUpdate", QRect(433, 8, 40, 14), QStringLiteral("Update"),
                         QStringLiteral("새 버전 확인하기"), kSilver, Qt::AlignRight);
    connectLinkLabel(lbUpdate, &TfrmZinpod::lbUpdateClick, &TfrmZinpod::lbUpdateMouseEnter,
                     &TfrmZinpod::lbUpdateMouseLeave);
    etchedLine(this, "Bevel2", QRect(0, 149, 494, 2));
}

void TfrmZinpod::createClearPictures()
{
    const QPixmap broom(QStringLiteral(":/assets/broom.png"));
    for (auto [name, at] :
         {std::pair{"Image2", QPoint(12, 161)}, std::pair{"Image1", QPoint(466, 161)},
          std::pair{"Image3", QPoint(239, 406)}}) {
        connect(clickPicture(this, name, QRect(at, QSize(14, 14)), broom,
                             QStringLiteral("입력상자 비우기")),
                &ClickLabel::clicked, this, &TfrmZinpod::Image1Click);
    }
    etchedLine(this, "Bevel1", QRect(-12, 187, 517, 2));
    etchedLine(this, "Bevel3", QRect(-6, 431, 517, 2));
}

void TfrmZinpod::createPictureAndTipsPages(QWidget* gifPage, QWidget* tipsPage)
{
    QLabel* gifs = label(gifPage, "imgGIFs", QRect(34, 23, 400, 100), QString());
    gifs->setAlignment(Qt::AlignCenter);
    // Decoded, the picture holds 160 KiB that a window never shown has no use for.
    whenShown(gifs, [gifs] { gifs->setPixmap(QPixmap(QStringLiteral(":/assets/emoticons.gif"))); });
    lbGoGIF = linkLabel(gifPage, "lbGoGIF", QRect(127, 140, 214, 14),
                        QStringLiteral("움직이는 GIF 애니메이션 모음 바로가기"),
                        QStringLiteral("Click now!"), Qt::black, Qt::AlignHCenter);
    connectLinkLabel(lbGoGIF, &TfrmZinpod::lbGoGIFClick, &TfrmZinpod::lbGoGIFMouseEnter,
                     &TfrmZinpod::lbGoGIFMouseLeave);

    QLabel* first = label(tipsPage, "Label5", QRect(22, 20, 404, 28),
                          QStringLiteral("① 한글 윈도에서 우리말 [자음 + 오른 CTRL] 또는 [자음 + "
                                         "한자]를 누르면 트레이 부분에 특수 문자가 나옵니다."));
    QLabel* second = label(tipsPage, "Label6", QRect(19, 68, 420, 28),
                           QStringLiteral(" ② 아이폰에서 특수 문자를 입력하려면 키보드 설정에서 "
                                          "[일본어 Ten Key]를 추가하세요. "));
    // Two lines of a substitute font need more than the 28 px the layout gives them:
    // the tips grow downward, into the free space above the link.
    for (QLabel* tip : {first, second}) {
        tip->setWordWrap(true);
        tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        whenShown(tip, [tip] {
            tip->resize(tip->width(), std::max(tip->height(), tip->heightForWidth(tip->width())));
        });
    }
    lbEmoticonsLinks = linkLabel(tipsPage, "lbEmoticonsLinks", QRect(182, 140, 104, 14),
                                 QStringLiteral("이모티콘 관련 링크"), QStringLiteral("Click now!"),
                                 Qt::black, Qt::AlignHCenter);
    connectLinkLabel(lbEmoticonsLinks, &TfrmZinpod::lbEmoticonsLinksClick,
                     &TfrmZinpod::lbEmoticonsLinksMouseEnter,
                     &TfrmZinpod::lbEmoticonsLinksMouseLeave);
}

void TfrmZinpod::createStatusBar()
{
    auto* bar = named(new QStatusBar(this), "StatusBar1");
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, 469, 494, 19);
    auto* first = new QLabel(bar);
    first->setFixedWidth(25);
    bar->addWidget(first);
    // The last panel runs to the bar's end, so the text is never cut at its declared width.
    bar->addWidget(new QLabel(QStringLiteral("내용을 입력하거나 문자를 선택하면, 입력상자 안의 "
                                             "내용을 자동으로 복사합니다."),
                              bar),
                   1);
}
