// The version label's text and the about window it is carried to.
#include "platform/process/version_resource.h"
#include "platform/qt_text.h"
#include "ui/aboutZinpod.h"
#include "ui/muZinpod.h"
#include "ui/sorvelan.h"

#include <QLabel>

QString GetFileVersionText()
{
    return toQString(version_data::fileVersionText(programFilePath(), programFileOperations()));
}

void TfrmZinpod::pmAboutZinpodClick()
{
    VersionText = lbVer->text();
    if (frmAboutZinpod)
        frmAboutZinpod->ShowModal();
}
