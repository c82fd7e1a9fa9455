#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "templates/builttext.h"

namespace tabrix::templates {

// One column of the result grid as the templates read it.
struct GridColumn {
    QString name;     // the field the column shows
    float width = 0;  // in twips
    int adoType = 0;  // ADO DataTypeEnum code of the field
};

using GridColumns = QList<GridColumn>;

// Twips are 1/1440 inch; a pixel is as many twips as the screen's resolution makes it.
float twipsFromPixels(int pixels, int dotsPerInch);
// A width in twips as a 16-bit whole number, rounded to the nearest, a half to the even
// neighbour; nothing when it does not fit.
std::optional<qint16> gridWidth(float twips);

// The caption/width call, the query and the form initialisation of a grid form for the grid's
// columns and the statement that filled it. Before any statement only the bare call.
BuiltText AssignGridText(const GridColumns& columns, const QString& gridQuery);
// The grid's columns as "name~width" joined by ",", on a line after an empty one; with
// withoutPrefix each name loses everything up to its first "_".
BuiltText ModDgCaptionText(const GridColumns& columns, const QString& gridQuery,
                           bool withoutPrefix);

}  // namespace tabrix::templates
