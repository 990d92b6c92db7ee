// Web links, the version label and the about window.
#include "platform/open_link.h"
#include "platform/version_resource.h"
#include "ui/aboutZinpod.h"
#include "ui/click_label.h"
#include "ui/muZinpod.h"
#include "ui/qt_text.h"
#include "ui/sorvelan.h"

#include <QCoreApplication>
#include <QLabel>

QString GetFileVersionText()
{
    const std::string path = QCoreApplication::applicationFilePath().toStdString();
    return toQString(version_data::fileVersionText(path, programFileOperations()));
}

void TfrmZinpod::connectLinks()
{
    using link_targets::Role;
    const std::pair<const char*, Role> links[] = {{"lbADLine", Role::MakerHome},
                                                  {"lbUpdate", Role::ProductPage},
                                                  {"lbGoGIF", Role::EmoticonPost},
                                                  {"lbEmoticonsLinks", Role::EmoticonPost}};
    for (auto [name, role] : links) {
        connect(findChild<ClickLabel*>(QLatin1String(name)), &ClickLabel::clicked, this,
                [this, role] { OpenLink(link_targets::linkTarget(role)); });
    }
}

void TfrmZinpod::OpenLink(std::u16string_view address)
{
    openLink(toQString(address));
}

void TfrmZinpod::pmAboutZinpodClick()
{
    VersionText = lbVer->text();
    if (frmAboutZinpod && !frmAboutZinpod->isVisible())
        frmAboutZinpod->exec();
}
