#pragma once
// The text of the driver view: the connection report and the build facts.
#include <QString>

QString Texto_Vista_Drivers();
