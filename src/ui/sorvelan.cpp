#include "ui/sorvelan.h"

QString VersionText;
