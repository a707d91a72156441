#pragma once

#include <QString>

// A 3D picture of a room handed to the report: its HTML caption, its season (1 summer, 2 winter) and
// the temporary image file.
struct TScreenshot
{
    QString FDescription;
    int FSaison = 1;
    QString FFichier;
};
