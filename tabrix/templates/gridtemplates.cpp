/*
 * Builds caption lists for grid columns, each entry a name followed by "~" and a width in twips.
 * twipsFromPixels converts pixel widths, and gridWidth rounds half to even into the qint16 range
 * or refuses. captionList joins the entries with "," and stops at the first width that does not
 * fit. AssignGridText and ModDgCaptionText wrap that list in their own surrounding text. Both
 * return a failure rather than partial text when there are no columns or a width overflows.
 */
#include "templates/gridtemplates.h"

#include <cmath>
#include <limits>

#include "formcode/fields.h"

namespace tabrix::templates {

namespace {

constexpr double kTwipsPerInch = 1440.0;

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

double roundHalfToEven(double value) {
    const double nearest = std::round(value);
    // Only an exact .5 fraction takes the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives
    // -2. Other values round to nearest, so 2.4 gives 2.
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return nearest;
}

TemplateFailure widthOverflow(const GridColumn& column) {
    return {kOverflow, QStringLiteral("Overflow: the column \"") + column.name +
                           QStringLiteral("\" is ") + QString::number(column.width, 'f', 1) +
                           QStringLiteral(" twips wide; a width must stay below 32767.5 twips.")};
}

TemplateFailure noColumns() {
    return {kSubscriptOutOfRange,
            QStringLiteral("Subscript out of range: the grid has no columns.")};
}

// One entry per column, made by `entry` from the column's name and its "~width" part, joined
// by ",".
template <typename Entry>
BuiltText captionList(const GridColumns& columns, Entry entry) {
    BuiltText list;
    for (const GridColumn& column : columns) {
        const std::optional<qint16> width = gridWidth(column.width);
        if (!width) {
            // An overflow drops everything built so far, so the caller gets no partial list.
            return {{}, widthOverflow(column)};
        }
        if (!list.text.isEmpty()) {
            list.text += QLatin1Char(',');
        }
        list.text += entry(column.name, QLatin1Char('~') + QString::number(*width));
    }
    return list;
}

}  // namespace

float twipsFromPixels(int pixels, int dotsPerInch) {
    // pixels * 1440 / dpi, in double, then narrowed: 100 px at 96 dpi gives 1500.
    return static_cast<float>(pixels * kTwipsPerInch / dotsPerInch);
}

std::optional<qint16> gridWidth(float twips) {
    const double rounded = roundHalfToEven(twips);
    // The negated range test also refuses NaN. 32767.5 rounds to the even 32768 and is refused,
    // while 32767.4 gives 32767.
    if (!(rounded >= std::numeric_limits<qint16>::min() &&
          rounded <= std::numeric_limits<qint16>::max())) {
        return std::nullopt;
    }
    return static_cast<qint16>(rounded);
}

BuiltText AssignGridText(const GridColumns& columns, const QString& gridQuery) {
    // Without a grid query the result is only CR LF and this fragment, whatever the columns.
    QString text = QStringLiteral(" AXN.AssignCaptions ");
    if (!gridQuery.isEmpty()) {
        if (columns.isEmpty()) {
            return {{}, noColumns()};
        }
        const BuiltText list = captionList(
            columns,
            [](const QString& name, const QString& widthPart) { return quoted(name + widthPart); });
        if (!list.ok()) {
            return list;
        }
        text += list.text;
        const QString first = columns.first().name;
        text += kCrLf + QStringLiteral("strsql  = ") + quoted(gridQuery) + kCrLf +
                QStringLiteral("AXN.InitForm gsConnstring, strSql,") + quoted(first) +
                QLatin1Char(',') + quoted(first) + QStringLiteral(",csModname");
    }
    return {kCrLf + text, std::nullopt};
}

BuiltText ModDgCaptionText(const GridColumns& columns, const QString& gridQuery,
                           bool withoutPrefix) {
    if (gridQuery.isEmpty()) {
        // Without a grid query the template gives two line breaks and no caption list.
        return {kCrLf + kCrLf, std::nullopt};
    }
    if (columns.isEmpty()) {
        return {{}, noColumns()};
    }
    BuiltText list =
        captionList(columns, [withoutPrefix](const QString& name, const QString& widthPart) {
            // Unlike AssignGridText, entries here are not quoted. The name is passed through
            // ControlBaseName when withoutPrefix is set.
            return (withoutPrefix ? formcode::ControlBaseName(name) : name) + widthPart;
        });
    if (list.ok()) {
        // The line breaks are added only on success, so a failure's text stays empty.
        list.text.prepend(kCrLf + kCrLf);
    }
    return list;
}

}  // namespace tabrix::templates
